// A message of the settings library for people: a text marked for the catalogue in
// SETTINGS_TEXT_CONTEXT (settings/setting_table.h), and the plain words that fill its %1, %2, ...
// Each face translates it in its own way.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cardsetup {

struct SettingsText {
  const char* source = nullptr;
  std::vector<std::string> args;

  bool empty() const { return source == nullptr; }
};

// `text` with %1 to %9 replaced by the arguments in one pass: a '%' that an argument brings in
// stays as it is, and so does a %N that has no argument. Every face fills its messages this way,
// after translating the text.
std::string FillArguments(std::string_view text, std::span<const std::string_view> args);
std::string FillArguments(std::string_view text, std::span<const std::string> args);

}  // namespace cardsetup

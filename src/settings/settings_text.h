// A message of the settings library for people: a text marked for the catalogue in
// SETTINGS_TEXT_CONTEXT (settings/setting_table.h), and the plain words that fill its %1, %2, ...
// Each face translates it in its own way.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cardsetup {

struct SettingsText {
  const char* source = nullptr;
  std::vector<std::string> args;
  // The arguments, by index into `args`, that are texts marked in SETTINGS_TEXT_CONTEXT themselves
  // (what a setting takes): they are translated too before they fill the message.
  std::vector<std::size_t> markedArgs = {};

  bool empty() const { return source == nullptr; }
};

// Words that have no entry in the catalogue (the settings file reader's reasons), as a message
// that every face shows as they are.
SettingsText UntranslatedWords(std::string words);

// `text` with %1 to %9 replaced by the arguments in one pass: a '%' that an argument brings in
// stays as it is, and so does a %N that has no argument. Every face fills its messages this way,
// after translating the text.
std::string FillArguments(std::string_view text, std::span<const std::string_view> args);
std::string FillArguments(std::string_view text, std::span<const std::string> args);

// The message in a face's language: `translate` gives a text marked in SETTINGS_TEXT_CONTEXT in
// that language (or as written when it has none). The message and its marked arguments go through
// it, then the arguments fill the message.
std::string FilledText(const SettingsText& text, const std::function<std::string(const char*)>& translate);

}  // namespace cardsetup

// A message of the settings library for people: a text marked for the catalogue in
// SETTINGS_TEXT_CONTEXT (settings/setting_table.h), and the plain words that fill its %1, %2, ...
// Each face translates it in its own way.
#pragma once

#include <string>
#include <vector>

namespace cardsetup {

struct SettingsText {
  const char* source = nullptr;
  std::vector<std::string> args;

  bool empty() const { return source == nullptr; }
};

}  // namespace cardsetup

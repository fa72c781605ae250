// Reading back a settings file written by the tool, checking everything it can.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_file.h"
#include "settings/settings_record.h"

namespace cardsetup {

// The longest text taken as a settings file: one with a CR LF an editor added.
inline constexpr std::size_t LONGEST_SETTINGS_FILE = SETTINGS_FILE_SIZE + 2;

struct SettingsFileContents {
  std::optional<SettingsRecord> record;  // the (sealed) record when the file is sound
  std::string error;                     // what is wrong otherwise, in words for the user
};

// Checks the header, the length, the hex digits, the reserved bytes and the check byte. One trailing
// line end (LF or CR LF), as an editor may add, is accepted; nothing else is.
SettingsFileContents ParseSettingsFile(std::string_view text);

// Reads the file at path (at most a few bytes more than a settings file) and parses it.
SettingsFileContents ReadSettingsFile(const std::string& path);

}  // namespace cardsetup

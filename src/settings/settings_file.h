// The settings file "Card setup.txt": "CARD SETUP" and 29 bytes in hexadecimal, 68 bytes in all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/atomic_file.h"
#include "settings/settings_record.h"

namespace cardsetup {

inline constexpr const char* SETTINGS_FILE_NAME = "Card setup.txt";
inline constexpr std::string_view SETTINGS_FILE_HEADER = "CARD SETUP";
// The bytes after the header: the record, two reserved zero bytes and a check byte, the
// exclusive-or of the 28 before it.
inline constexpr std::size_t SETTINGS_FILE_BYTES = RECORD_SIZE + 3;
inline constexpr std::size_t SETTINGS_FILE_SIZE = SETTINGS_FILE_HEADER.size() + 2 * SETTINGS_FILE_BYTES;  // 68

// The exact 68 bytes of the file for a (sealed) record.
std::string SettingsFileText(const SettingsRecord& record);

// Replaces the file at path atomically (temporary file in the same folder, flushed, renamed over),
// on the terms of WriteFileAtomically: a link only where no one else can have put it, only a
// regular file replaced.
SaveResult WriteSettingsFile(const SettingsRecord& record, const std::string& path = SETTINGS_FILE_NAME);

}  // namespace cardsetup

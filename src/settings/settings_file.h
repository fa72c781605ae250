// The settings file "Card setup.txt": "CARD SETUP" and 29 bytes in hexadecimal, 68 bytes in all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/atomic_file.h"
#include "settings/settings_record.h"

namespace cardsetup {

inline constexpr const char* SETTINGS_FILE_NAME = "Card setup.txt";
inline constexpr std::size_t SETTINGS_FILE_SIZE = 68;

// Writes 2*count capital hex digits and a terminating zero into text (room for 2*count+1); returns count.
std::size_t BytesToHex(const std::uint8_t* bytes, std::size_t count, char* text);

// The exact 68 bytes of the file for a (sealed) record.
std::string SettingsFileText(const SettingsRecord& record);

// Replaces the file at path atomically (temporary file in the same folder, flushed, renamed over).
SaveResult WriteSettingsFile(const SettingsRecord& record, const std::string& path = SETTINGS_FILE_NAME);

}  // namespace cardsetup

// The files `write`, `show` and `watch` take: a profile (JSON, written by `read --save`) or a
// "Card setup.txt" saved by the setup form, told apart by their content.
#pragma once

#include <optional>
#include <string>

#include "settings/settings_record.h"

namespace cardsetup {

inline constexpr int PROFILE_VERSION = 1;
inline constexpr const char* PROFILE_VERSION_KEY = "profileVersion";

enum class SourceKind { Profile, SettingsFile };

struct SettingsSource {
  std::optional<SettingsRecord> record;  // set when the file is sound
  SourceKind kind = SourceKind::SettingsFile;
  std::string error;  // what is wrong otherwise, with the system's reason where there is one
};

// Reads and checks the file. A profile's fields must all be there and agree with its hex.
SettingsSource LoadSettingsSource(const std::string& path);

// A profile's text: the record's hex and every named field (password sealed), with the version.
std::string ProfileText(const SettingsRecord& record);

// Writes a profile atomically (a temporary file renamed over the old one): empty on success,
// otherwise why not, and any earlier file is left as it was.
std::string SaveProfile(const SettingsRecord& record, const std::string& path);

// The record to send for a "Card setup.txt": the file's record with the settings such a file
// cannot carry (output length and the flags named by KeptSettingsText) taken from the reader's.
SettingsRecord WithReaderOnlySettings(const SettingsRecord& fromFile, const SettingsRecord& reader);

// Those settings and their values in `record`, e.g. "Out Length 32, Encrypted no, ...".
std::string KeptSettingsText(const SettingsRecord& record);

}  // namespace cardsetup

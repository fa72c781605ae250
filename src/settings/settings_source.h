// The files the settings are sent or shown from: a profile (JSON, written by `read --save`) or a
// "Card setup.txt" saved by the setup form, told apart by their content.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "settings/setting_table.h"
#include "settings/settings_file_kind.h"
#include "settings/settings_record.h"
#include "settings/settings_text.h"

namespace cardsetup {

struct SettingsSource {
  std::optional<SettingsRecord> record;  // set when the file is sound: as the record rules correct it
  std::optional<SettingsRecord> exact;   // ... and byte for byte as the file holds it
  std::vector<SettingId> corrected;      // the settings the rules corrected
  SettingsFileKind kind = SettingsFileKind::CardSetup;
  SettingsText error;  // what is wrong otherwise, with the system's reason where there is one
};

// Reads and checks the file; reading stops once it holds more than MOST_SETTINGS_FILE_BYTES.
SettingsSource LoadSettingsSource(const std::string& path);

// The record to send for a "Card setup.txt": the file's record with what such a file cannot carry
// (the settings the table marks so, and the spare bits) taken from the reader's, then kept to
// the record rules; `corrected` gets the settings the rules corrected.
SettingsRecord WithReaderOnlySettings(const SettingsRecord& fromFile, const SettingsRecord& reader,
                                      std::vector<SettingId>* corrected = nullptr);

}  // namespace cardsetup

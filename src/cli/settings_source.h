// The files `write`, `show` and `watch` take: a profile (JSON, written by `read --save`) or a
// "Card setup.txt" saved by the setup form, told apart by their content.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "settings/setting_table.h"
#include "settings/settings_file_kind.h"
#include "settings/settings_record.h"

namespace cardsetup {

struct SettingsSource {
  std::optional<SettingsRecord> record;  // set when the file is sound: as the record rules correct it
  std::vector<SettingId> corrected;      // the settings the rules corrected
  SettingsFileKind kind = SettingsFileKind::CardSetup;
  std::string error;  // what is wrong otherwise, with the system's reason where there is one
};

// Reads and checks the file.
SettingsSource LoadSettingsSource(const std::string& path);

// A file that breaks the record rules is taken as the rules correct it; this says on `err` which
// settings they changed, if any.
void ReportCorrections(std::ostream& err, const std::string& path, const SettingsSource& source);

// The record to send for a "Card setup.txt": the file's record with what such a file cannot carry
// (the settings the table marks so, and the spare bits) taken from the reader's, then kept to
// the record rules; `corrected` gets the settings the rules corrected.
SettingsRecord WithReaderOnlySettings(const SettingsRecord& fromFile, const SettingsRecord& reader,
                                      std::vector<SettingId>* corrected = nullptr);

// The settings a "Card setup.txt" cannot carry and their values in `record`, e.g.
// "Key Diversify no, ..., Out Length 32".
std::string KeptSettingsText(const SettingsRecord& record);

}  // namespace cardsetup

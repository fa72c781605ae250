// Which settings two records hold differently, by the names NAME=VALUE and profiles use, with both
// values: what a comparison with the reader's record names, and what a failed read-back after a
// write names.
#pragma once

#include <string>
#include <vector>

#include "settings/settings_record.h"

namespace cardsetup {

// One setting that differs: its name ("soundOn"; "rfidCrByte" for an RFID carriage-return byte that
// "rfidCrOn" does not tell, "spare" for the bits no setting owns) and its
// value in each record, as a profile or NAME=VALUE spells it ("true", "12", "0x25", hex digits).
struct SettingDifference {
  std::string name;
  std::string wanted;
  std::string found;
};

// Every setting whose value differs, in record order; then the RFID carriage-return byte and the
// spare bits. Empty exactly when the records are equal.
std::vector<SettingDifference> DifferingSettings(const SettingsRecord& wanted, const SettingsRecord& found);

}  // namespace cardsetup

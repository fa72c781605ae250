#include "settings/record_differences.h"

#include "settings/hex_text.h"
#include "settings/profile.h"
#include "settings/setting_assignment.h"
#include "settings/setting_table.h"

namespace cardsetup {

std::vector<SettingDifference> DifferingSettings(const SettingsRecord& wanted, const SettingsRecord& found) {
  std::vector<SettingDifference> differences;
  for (const Setting& setting : SettingTable()) {
    if (OwnedBitsDiffer(wanted, found, setting)) {
      differences.push_back({setting.name, AssignableValue(wanted, setting), AssignableValue(found, setting)});
    }
  }
  const SettingsRecord wantedSpare = SpareBits(wanted);
  const SettingsRecord foundSpare = SpareBits(found);
  if (wantedSpare != foundSpare) {
    differences.push_back({PROFILE_SPARE_KEY, BytesToHex(wantedSpare.bytes), BytesToHex(foundSpare.bytes)});
  }
  return differences;
}

}  // namespace cardsetup

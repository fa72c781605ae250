/*
 * Lists how two settings records differ, under the names a profile uses. Each table setting whose
 * value differs comes first, then the RFID carriage-return byte when its flag does not account for
 * it, then the unowned spare bits as hex.
 */
#include "settings/record_differences.h"

#include "settings/hex_text.h"
#include "settings/profile.h"
#include "settings/setting_assignment.h"
#include "settings/setting_table.h"

namespace cardsetup {

namespace {

// Whether the RFID carriage-return byte is what "rfidCrOn" makes it.
bool RfidCrByteFollowsFlag(const SettingsRecord& record) {
  return record[offset::RFID_CR] == (IsOn(record, SettingId::RfidCrOn) ? 1 : 0);
}

}  // namespace

std::vector<SettingDifference> DifferingSettings(const SettingsRecord& wanted, const SettingsRecord& found) {
  std::vector<SettingDifference> differences;
  for (const Setting& setting : SettingTable()) {
    // A flag alike whose following byte differs: that byte is named below.
    if (OwnedBitsDiffer(wanted, found, setting) && !SameValue(wanted, found, setting)) {
      differences.push_back({setting.name, AssignableValue(wanted, setting), AssignableValue(found, setting)});
    }
  }
  // The byte is named only when a record holds it apart from its flag. With wanted flag on and
  // byte 1, and found flag off and byte 0, both follow their flags, so only "rfidCrOn" appears.
  if (wanted[offset::RFID_CR] != found[offset::RFID_CR] && !(RfidCrByteFollowsFlag(wanted) && RfidCrByteFollowsFlag(found))) {
    differences.push_back({PROFILE_RFID_CR_BYTE_KEY, std::to_string(wanted[offset::RFID_CR]), std::to_string(found[offset::RFID_CR])});
  }
  // These records keep only the bits no setting owns, so one comparison and one hex spelling cover
  // them all.
  const SettingsRecord wantedSpare = SpareBits(wanted);
  const SettingsRecord foundSpare = SpareBits(found);
  if (wantedSpare != foundSpare) {
    differences.push_back({PROFILE_SPARE_KEY, BytesToHex(wantedSpare.bytes), BytesToHex(foundSpare.bytes)});
  }
  return differences;
}

}  // namespace cardsetup

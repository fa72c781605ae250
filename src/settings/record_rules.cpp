#include "settings/record_rules.h"

namespace cardsetup {

bool RulesAllow(const SettingsRecord& record, SettingId id) {
  const Setting& setting = SettingOf(id);
  if (setting.rival && IsOn(record, *setting.rival) && RulesAllow(record, *setting.rival)) return false;
  if (!setting.master) return true;
  return IsOn(record, *setting.master) && RulesAllow(record, *setting.master);
}

std::vector<SettingId> ApplyRecordRules(SettingsRecord& record) {
  // Decide everything on the record as it came, then clear: a master that the rules switch off
  // (memory mode beside UID mode) takes what depends on it along, as RulesAllow follows the chain.
  const SettingsRecord given = record;
  for (const Setting& setting : SettingTable()) {
    if (setting.kind == SettingKind::Sealed) continue;
    const bool allowed = RulesAllow(given, setting.id);
    const std::uint8_t value = allowed ? ValueOf(given, setting) : 0;
    SetValue(record, setting, value);  // a flag's following byte (RFID CR) is set from the flag
  }
  std::vector<SettingId> changed;
  for (const Setting& setting : SettingTable()) {
    if (OwnedBitsDiffer(given, record, setting)) changed.push_back(setting.id);
  }
  return changed;
}

bool KeepsRecordRules(const SettingsRecord& record) {
  SettingsRecord corrected = record;
  return ApplyRecordRules(corrected).empty();
}

}  // namespace cardsetup

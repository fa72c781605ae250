// The record rules: what a record the form could have sent always holds. A setting whose master is
// off, or whose rival is on, is 0; the RFID carriage-return byte is 1 exactly when "RFID CR" is on;
// of the two RFID modes at most one is set, UID reading winning. The sealed password and the spare
// bits are never touched. Every builder of a record that is sent applies them.
#pragma once

#include <vector>

#include "settings/setting_table.h"
#include "settings/settings_record.h"

namespace cardsetup {

// Corrects the record where it breaks the rules; returns the settings it changed, in table order
// (none when the record already keeps them). Applying them twice changes nothing.
std::vector<SettingId> ApplyRecordRules(SettingsRecord& record);

// Whether the record keeps the rules, that is whether the form could have sent it.
bool KeepsRecordRules(const SettingsRecord& record);

// Whether the rules allow the setting to be other than 0 in this record: its master is on and
// its rival off (the master's own master counts too).
bool RulesAllow(const SettingsRecord& record, SettingId id);

}  // namespace cardsetup

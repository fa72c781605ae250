// Which controls of the settings form may be used, from what its check boxes and radio buttons
// show. A control is enabled only while the record rules keep what it sets (its master checked,
// its rival not) and the control of its master is enabled itself, so that nothing the user can
// tick is left out of the record that goes to the reader. Beyond the rules the form greys the two
// RFID modes while "RFID Auto-Read" is off (and with them what depends on them), the password
// while memory reading is not selected, and "Output_Char" from a click on "UID Auto-Read" until a
// click on "Memory Auto-Read(Hex Data Values)".
#pragma once

#include <map>

#include "settings/setting_table.h"
#include "settings/settings_record.h"

namespace cardsetup {

class DialogControls;

// The check boxes and radio buttons as a record: each on/off setting as its control shows it,
// every other byte 0.
SettingsRecord ChecksShown(const DialogControls& controls);

// Whether the record the form collects keeps the setting on: its control checked and the record
// rules allowing it.
bool KeptOn(const DialogControls& controls, SettingId id);

// Every control that shows a setting, with whether it is enabled for the checks the controls show
// now; `outputCharHeld` after a click on "UID Auto-Read" that no click on memory reading followed.
std::map<int, bool> EnabledByRules(const DialogControls& controls, bool outputCharHeld);

}  // namespace cardsetup

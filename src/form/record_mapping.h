// Between the settings form and the working settings record.
#pragma once

#include "settings/seal_keys.h"
#include "settings/settings_record.h"

namespace cardsetup {

class SetupForm;

// Both collectors expect the caller to have just read the controls into the members. They rebuild
// `record` from zero as the record rules leave what the controls show, write the members back to
// the controls, and seal the password.

// The record "Set Device" sends: every option the form shows, and the output length.
void CollectForDevice(SetupForm& form, SettingsRecord& record, const SealKeys& keys);

// The record "Save Settings to file" writes. It leaves out "Output_Char", "Encrypted",
// "Reverse output", "Dec Output enable", "Key Diversify" and the output length (byte 24 stays 0).
void CollectForFile(SetupForm& form, SettingsRecord& record, const SealKeys& keys);

// What a shown record did with the password field.
enum class PasswordShown {
  NotInRecord,  // the record does not read card memory: the field keeps its text
  Shown,        // the sealed password opened under our keys and is in the (masked) field
  NotOpened,    // the record reads card memory, but another key sealed its password: the field keeps its text
};

// What ShowRecord does with the password field for this record.
PasswordShown PasswordShownFor(const SettingsRecord& record, const SealKeys& keys);

// Puts a record read from the reader on the form: every setting it holds, also where the record
// rules would clear it (greyed then), with the enabled states the rules give for the checks it now
// shows.
// A record with both RFID modes shows UID reading only, as the rules keep it. With memory reading
// shown, the password is opened with `keys` and shown in the masked field when it opens.
PasswordShown ShowRecord(SetupForm& form, const SettingsRecord& record, const SealKeys& keys);

}  // namespace cardsetup

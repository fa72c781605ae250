// Between the settings form and the working settings record.
#pragma once

#include "settings/seal_keys.h"
#include "settings/settings_record.h"

namespace cardsetup {

class SetupForm;

// Both collectors expect the caller to have just read the controls into the members. They rebuild
// `record` from zero, write the members back to the controls, and seal the password.

// The record "Set Device" sends: every option the form shows, and the output length.
void CollectForDevice(SetupForm& form, SettingsRecord& record, const SealKeys& keys);

// The record "Save Settings to file" writes. It leaves out "Output_Char", "Encrypted",
// "Reverse output", "Dec Output enable", "Key Diversify" and the output length (byte 24 stays 0).
void CollectForFile(SetupForm& form, SettingsRecord& record, const SealKeys& keys);

// Puts a record read from the reader on the form. The password field keeps its text: the record
// holds only the sealed password.
void ShowRecord(SetupForm& form, const SettingsRecord& record);

}  // namespace cardsetup

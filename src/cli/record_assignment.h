// `set NAME=VALUE`: single settings changed by the names of the settings table, kept to the
// record rules.
#pragma once

#include <ostream>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "settings/seal_keys.h"
#include "settings/setting_table.h"
#include "settings/settings_record.h"

namespace cardsetup {

// The plain reading password: `password=` and 12 hex digits. It is sealed before it reaches a record.
inline constexpr const char* PLAIN_PASSWORD_NAME = "password";

struct Assignment {
  const Setting* setting = nullptr;    // none for the plain password
  std::array<std::uint8_t, 8> bytes{};  // the value: one byte (a flag 0 or 1), or the password's 6 plain or 8 sealed bytes
};

struct ParsedAssignments {
  std::vector<Assignment> assignments;  // in the order given
  std::string error;                    // names the setting at fault; empty when all are sound
  bool needsKeys = false;               // a plain password is among them
};

// Checks every NAME=VALUE, and that no two of them switch on settings the record rules keep apart.
// Values: flags true/false (yes/no, on/off, 1/0); numbers 0 to 255, decimal or 0x and hex;
// sentinels one printable character or 0x and hex; passwordSealed 16 hex digits; password 12 hex
// digits, or "-" for one line of standard input, or no value to be asked for on the terminal
// (password_input.h). A password's value never appears in an error.
ParsedAssignments ParseAssignments(std::span<const std::string> texts);

struct AppliedAssignments {
  std::string error;                 // a setting the rules would not keep, and what it depends on
  std::vector<SettingId> alsoChanged;  // settings changed besides those assigned (the rules', the other mode), in table order
};

// Applies them in order to the reader's record (a plain password sealed under `keys`, which must
// then be given), then the record rules. An RFID mode switched on switches the other off, as on the
// form. Refused, leaving the record unusable, when an assigned value is one the rules would not
// keep: its master is off or its rival on.
AppliedAssignments ApplyAssignments(SettingsRecord& record, std::span<const Assignment> assignments, const SealKeys* keys);

// A setting's value as `set NAME=VALUE` takes it: "true" or "false", a number in decimal, a
// sentinel by its code ("0x25", which shows every byte), the sealed password as 16 hex digits.
std::string AssignableValue(const SettingsRecord& record, const Setting& setting);

// For the shell completion: "settings NAME:KIND ..." with every name `set` takes, KIND being "flag"
// for a setting that takes true or false and "value" for any other.
void PrintSettingWords(std::ostream& out);

}  // namespace cardsetup

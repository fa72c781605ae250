// Single settings changed by NAME=VALUE, by the names of the settings table, kept to the record
// rules: what `set` takes. A plain password may be left to come from elsewhere (standard input, a
// terminal); the face that can read it fills it in before the assignments are applied.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/seal_keys.h"
#include "settings/setting_table.h"
#include "settings/settings_record.h"
#include "settings/settings_text.h"

namespace cardsetup {

// The plain reading password: `password=` and 12 hex digits. It is sealed before it reaches a record.
inline constexpr const char* PLAIN_PASSWORD_NAME = "password";

// Where a plain password not given on the line itself is to be read.
enum class PasswordFrom : std::uint8_t {
  Given,          // its value is in the assignment
  StandardInput,  // "password=-": one line of standard input
  Terminal,       // a bare "password": asked for on the terminal
};

struct Assignment {
  const Setting* setting = nullptr;     // none for the plain password
  std::array<std::uint8_t, 8> bytes{};  // the value: one byte (a flag 0 or 1), or the password's 6 plain or 8 sealed bytes
  PasswordFrom password = PasswordFrom::Given;  // a plain password still to be read: `bytes` hold nothing yet
};

struct ParsedAssignments {
  std::vector<Assignment> assignments;  // in the order given; none when refused
  SettingsText error;                   // names the setting at fault
  std::string unknownName;              // or: the name given is no setting's (the face says where they are listed)
  bool needsKeys = false;               // a plain password is among them

  bool Refused() const { return !error.empty() || !unknownName.empty(); }
};

// Checks every NAME=VALUE, and that no two of them switch on settings the record rules keep apart.
// Values: flags true/false (yes/no, on/off, 1/0); numbers 0 to 255, decimal or 0x and hex;
// sentinels one printable character or 0x and hex; passwordSealed 16 hex digits; password 12 hex
// digits, or "-" for standard input, or no value to be asked for on a terminal (left for the face
// to read: see PasswordFrom). A password's value never appears in an error.
ParsedAssignments ParseAssignments(std::span<const std::string> texts);

// Every name ParseAssignments takes: the plain password's, then the table's in record order.
std::vector<std::string_view> AssignableNames();

// Puts the plain password read for an assignment that waited for it (12 hex digits, blanks around
// them already dropped) into it; what it takes otherwise, without repeating the value given.
SettingsText FillPlainPassword(Assignment& assignment, std::string_view digits);

// Seals each plain password among them under `keys` at once, wiping its plain bytes: it becomes
// the passwordSealed assignment that puts the same sealed bytes into a record, so that the plain
// password is not kept while the readers are worked on. None may still wait to be read.
void SealPlainPasswords(std::span<Assignment> assignments, const SealKeys& keys);

struct AppliedAssignments {
  SettingsText error;                  // a setting the rules would not keep, and what it depends on
  std::vector<SettingId> alsoChanged;  // settings changed besides those assigned (the rules', the other mode), in table order
};

// Applies them in order to the reader's record (a plain password sealed under `keys`, which must
// then be given; none may still wait to be read), then the record rules. An RFID mode switched on
// switches the other off, as on the form. Refused, leaving the record unusable, when an assigned
// value is one the rules would not keep: its master is off or its rival on.
AppliedAssignments ApplyAssignments(SettingsRecord& record, std::span<const Assignment> assignments, const SealKeys* keys);

// A setting's value as NAME=VALUE takes it: "true" or "false", a number in decimal, a sentinel by
// its code ("0x25", which shows every byte), the sealed password as 16 hex digits.
std::string AssignableValue(const SettingsRecord& record, const Setting& setting);

}  // namespace cardsetup

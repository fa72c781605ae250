// Profiles: a record kept as JSON that a person can read and edit. Every setting of the table by
// its name and nothing redundant; the password only sealed; the spare bits the reader held in one
// member, so that a profile sends back exactly what was read.
//
//   {
//       "$schema": "file:///usr/share/card-setup/card-setup-profile.schema.json",
//       "profileVersion": 2,
//       "magCardAutoRead": true,
//       ...
//       "passwordSealed": "31425364758697A8",
//       ...
//       "rfidCrByte": 52,   (left out while the byte is what "rfidCrOn" makes it: 1 when on, else 0)
//       "spare": "...52 hex digits, left out when all zero..."
//   }
//
// So every byte a reader can hold comes back from a profile as it was read.
//
// Version 1 profiles (every setting, the raw bytes beside them and "hex", all in agreement) are
// still read.
#pragma once

#include <QJsonObject>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/atomic_file.h"
#include "settings/setting_table.h"
#include "settings/settings_record.h"
#include "settings/settings_text.h"

namespace cardsetup {

inline constexpr int PROFILE_VERSION = 2;
inline constexpr char PROFILE_VERSION_KEY[] = "profileVersion";
inline constexpr char PROFILE_SCHEMA_KEY[] = "$schema";
inline constexpr char PROFILE_SPARE_KEY[] = "spare";
inline constexpr char PROFILE_HEX_KEY[] = "hex";
// The RFID carriage-return byte (byte 4) where it is not what "rfidCrOn" makes it (1 when on, 0
// when off): a record another tool wrote may hold anything there.
inline constexpr char PROFILE_RFID_CR_BYTE_KEY[] = "rfidCrByte";
// Where the package installs the profile's JSON Schema; profiles name it so that editors check them.
inline constexpr char PROFILE_SCHEMA_URI[] = "file:///usr/share/card-setup/card-setup-profile.schema.json";

// The profile of a record as a JSON object.
QJsonObject ProfileJson(const SettingsRecord& record);

// The same as the text `read --save` writes: indented, members in record order.
std::string ProfileText(const SettingsRecord& record);

// Writes ProfileText atomically.
FileWriteResult SaveProfile(const SettingsRecord& record, const std::string& path);

// Whether a text is meant as a profile (a JSON object, perhaps after a UTF-8 byte order mark).
bool LooksLikeProfile(std::string_view text);

struct ProfileContents {
  std::optional<SettingsRecord> record;  // when sound: the record as the record rules correct it
  std::optional<SettingsRecord> exact;   // when sound: the record byte for byte as the profile holds it
  std::vector<SettingId> corrected;      // the settings the rules corrected
  SettingsText error;                    // otherwise: what is wrong, naming the member
};

// Reads a profile. Refused, naming the member: a member written twice, one of the wrong type or out
// of range, an unknown member, a missing setting, a "hex" that disagrees with the settings. A
// history entry (history_entry.h) is read as the profile of the record it kept from before its send.
ProfileContents ParseProfile(std::string_view text);

}  // namespace cardsetup

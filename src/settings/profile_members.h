// The members of a profile one by one: a setting's value as JSON and back, checked. Shared by the
// profile's writer and reader.
#pragma once

#include <QJsonValue>
#include <string>
#include <string_view>

#include "settings/setting_table.h"
#include "settings/settings_record.h"
#include "settings/settings_text.h"

namespace cardsetup {

// Flags and choices as booleans, numbers as numbers, sentinels as a one-character string whose
// code point is the byte ("" for 0), the sealed password as 16 capital hex digits.
QJsonValue SettingJson(const SettingsRecord& record, const Setting& setting);

// Stores a member's value in the record, or says what the member takes instead (nothing stored).
SettingsText ReadSettingMember(const QJsonValue& value, const Setting& setting, SettingsRecord& record);

// Exactly 2*size hex digits, either case.
bool ParseHex(const QJsonValue& value, std::uint8_t* bytes, std::size_t size);

// A JSON integer from 0 to `most`, not a fraction, not out of range, not a string.
std::optional<int> SmallInteger(const QJsonValue& value, int most);

// A value as a message shows it: as written in JSON, shortened when long.
std::string FoundText(const QJsonValue& value);

std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace cardsetup

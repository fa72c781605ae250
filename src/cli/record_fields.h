// The settings record's named fields: the names `read --json` shows, `set` takes and profiles keep.
#pragma once

#include <QJsonObject>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "settings/settings_record.h"

namespace cardsetup {

enum class FieldKind {
  Byte,       // a whole flag byte; the flags after it are its bits
  Flag,       // one bit of the byte before
  Character,  // a sentinel character
  Number,     // one byte as a decimal number
  Sealed      // the sealed password: bytes 5-10, 22 and 23
};

struct RecordField {
  FieldKind kind;
  std::size_t at;
  std::uint8_t mask;
  const char* key;    // JSON member name
  const char* label;  // for people; the form's captions where there is one (a catalogue entry: see Tr)
};

// Every field in record order.
std::span<const RecordField> RecordFields();

// The field of that JSON name, or none.
const RecordField* FindRecordField(std::string_view key);

// Capital hex digits of the bytes.
std::string HexText(const std::uint8_t* bytes, std::size_t count);
std::string RecordHex(const SettingsRecord& record);

// The eight sealed password bytes in hex.
std::string SealedPasswordHex(const SettingsRecord& record);

// "hex" and one member per field: bytes and numbers as numbers, flags as booleans, sentinels as
// one-character strings (the code point equals the byte), the sealed password as hex.
QJsonObject RecordJson(const SettingsRecord& record);

}  // namespace cardsetup

/*
 * Describes the settings record field by field, for display and for JSON. kFields is one static
 * table giving each field its kind, byte offset, bit mask, key and translatable label.
 * RecordFields exposes the table, FindRecordField looks an entry up by key, and RecordJson walks
 * it to build an object under the same keys, next to the whole record as hex. Several entries
 * share an offset: a Byte entry for the whole byte, followed by one Flag entry for each bit of it.
 */
#include "cli/record_fields.h"

#include <QString>
#include <algorithm>

#include "settings/settings_file.h"

namespace cardsetup {
namespace {

// The mask is used only by Flag entries, which test bits of the byte at their offset; every other
// entry has 0. Keys must stay unique: FindRecordField returns the first match, and RecordJson
// would overwrite an earlier value under a repeated key.
constexpr RecordField kFields[] = {
    {FieldKind::Byte, offset::FLAGS_A, 0, "flagsA", QT_TRANSLATE_NOOP("cardsetup::cli", "Mode flags (byte 0)")},
    {FieldKind::Flag, offset::FLAGS_A, flags_a::MAG_AUTO_READ, "magCardAutoRead", QT_TRANSLATE_NOOP("cardsetup::cli", "Mag Card Auto-read")},
    {FieldKind::Flag, offset::FLAGS_A, flags_a::RFID_AUTO_READ, "rfidAutoRead", QT_TRANSLATE_NOOP("cardsetup::cli", "RFID Auto-Read")},
    {FieldKind::Flag, offset::FLAGS_A, flags_a::SOUND_ON, "soundOn", QT_TRANSLATE_NOOP("cardsetup::cli", "Sound On")},
    {FieldKind::Flag, offset::FLAGS_A, flags_a::KEY_DIVERSIFY, "keyDiversify", QT_TRANSLATE_NOOP("cardsetup::cli", "Key Diversify")},
    {FieldKind::Flag, offset::FLAGS_A, flags_a::ENCRYPTED, "encrypted", QT_TRANSLATE_NOOP("cardsetup::cli", "Encrypted")},
    {FieldKind::Byte, offset::FLAGS_B, 0, "flagsB", QT_TRANSLATE_NOOP("cardsetup::cli", "Output flags (byte 1)")},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::UID_AUTO_READ, "uidAutoRead", QT_TRANSLATE_NOOP("cardsetup::cli", "UID Auto-Read")},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::MEMORY_AUTO_READ, "memoryAutoRead", QT_TRANSLATE_NOOP("cardsetup::cli", "Memory Auto-Read(Hex Data Values)")},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::RFID_START_SENTINEL, "rfidStartSentinelOn", QT_TRANSLATE_NOOP("cardsetup::cli", "RFID SS")},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::RFID_END_SENTINEL, "rfidEndSentinelOn", QT_TRANSLATE_NOOP("cardsetup::cli", "RFID ES")},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::RFID_CR, "rfidCrOn", QT_TRANSLATE_NOOP("cardsetup::cli", "RFID CR")},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::DEC_OUTPUT, "decOutput", QT_TRANSLATE_NOOP("cardsetup::cli", "Dec Output enable")},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::OUTPUT_CHAR, "outputChar", QT_TRANSLATE_NOOP("cardsetup::cli", "Output_Char")},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::REVERSE_OUTPUT, "reverseOutput", QT_TRANSLATE_NOOP("cardsetup::cli", "Reverse output")},
    {FieldKind::Character, offset::RFID_START_SENTINEL, 0, "rfidStartSentinel", QT_TRANSLATE_NOOP("cardsetup::cli", "RFID start sentinel")},
    {FieldKind::Character, offset::RFID_END_SENTINEL, 0, "rfidEndSentinel", QT_TRANSLATE_NOOP("cardsetup::cli", "RFID end sentinel")},
    {FieldKind::Number, offset::RFID_CR, 0, "rfidCarriageReturn", QT_TRANSLATE_NOOP("cardsetup::cli", "RFID carriage return (byte 4)")},
    {FieldKind::Sealed, offset::PASSWORD, 0, "passwordSealed", QT_TRANSLATE_NOOP("cardsetup::cli", "Password (sealed)")},
    {FieldKind::Number, offset::START_BLOCK, 0, "startBlock", QT_TRANSLATE_NOOP("cardsetup::cli", "Start Read Address")},
    {FieldKind::Number, offset::BLOCK_COUNT, 0, "blockCount", QT_TRANSLATE_NOOP("cardsetup::cli", "Blocks to Read")},
    {FieldKind::Byte, offset::TRACK_ENABLES, 0, "trackEnables", QT_TRANSLATE_NOOP("cardsetup::cli", "Track enables (byte 13)")},
    {FieldKind::Flag, offset::TRACK_ENABLES, track_enables::TRACK1, "track1", QT_TRANSLATE_NOOP("cardsetup::cli", "Track 1")},
    {FieldKind::Flag, offset::TRACK_ENABLES, track_enables::TRACK2, "track2", QT_TRANSLATE_NOOP("cardsetup::cli", "Track 2")},
    {FieldKind::Flag, offset::TRACK_ENABLES, track_enables::TRACK3, "track3", QT_TRANSLATE_NOOP("cardsetup::cli", "Track 3")},
    {FieldKind::Character, offset::TRACK1_START, 0, "track1StartSentinel", QT_TRANSLATE_NOOP("cardsetup::cli", "Track 1 start sentinel")},
    {FieldKind::Character, offset::TRACK2_START, 0, "track2StartSentinel", QT_TRANSLATE_NOOP("cardsetup::cli", "Track 2 start sentinel")},
    {FieldKind::Character, offset::TRACK3_START, 0, "track3StartSentinel", QT_TRANSLATE_NOOP("cardsetup::cli", "Track 3 start sentinel")},
    {FieldKind::Character, offset::TRACK1_END, 0, "track1EndSentinel", QT_TRANSLATE_NOOP("cardsetup::cli", "Track 1 end sentinel")},
    {FieldKind::Character, offset::TRACK2_END, 0, "track2EndSentinel", QT_TRANSLATE_NOOP("cardsetup::cli", "Track 2 end sentinel")},
    {FieldKind::Character, offset::TRACK3_END, 0, "track3EndSentinel", QT_TRANSLATE_NOOP("cardsetup::cli", "Track 3 end sentinel")},
    {FieldKind::Byte, offset::CR_FLAGS, 0, "crFlags", QT_TRANSLATE_NOOP("cardsetup::cli", "Carriage-return flags (byte 20)")},
    {FieldKind::Flag, offset::CR_FLAGS, cr_flags::END_OF_PACKAGE, "crEndOfPackage", QT_TRANSLATE_NOOP("cardsetup::cli", "Output (CR) flag at the end of the package")},
    {FieldKind::Flag, offset::CR_FLAGS, cr_flags::END_OF_TRACK1, "crEndOfTrack1", QT_TRANSLATE_NOOP("cardsetup::cli", "Output (CR) flag at the end of the track1")},
    {FieldKind::Flag, offset::CR_FLAGS, cr_flags::END_OF_TRACK2, "crEndOfTrack2", QT_TRANSLATE_NOOP("cardsetup::cli", "Output (CR) flag at the end of the track2")},
    {FieldKind::Flag, offset::CR_FLAGS, cr_flags::END_OF_TRACK3, "crEndOfTrack3", QT_TRANSLATE_NOOP("cardsetup::cli", "Output (CR) flag at the end of the track3")},
    {FieldKind::Number, offset::CHAR_DELAY, 0, "characterDelay", QT_TRANSLATE_NOOP("cardsetup::cli", "Character Delay (100ms)")},
    {FieldKind::Number, offset::OUTPUT_LENGTH, 0, "outputLength", QT_TRANSLATE_NOOP("cardsetup::cli", "Out Length")},
    {FieldKind::Number, offset::RESERVED, 0, "reserved", QT_TRANSLATE_NOOP("cardsetup::cli", "Reserved (byte 25)")},
};

}  // namespace

std::span<const RecordField> RecordFields() { return kFields; }

// A linear, exact, case-sensitive search; an unknown key gives nullptr.
const RecordField* FindRecordField(std::string_view key) {
  for (const RecordField& field : kFields) {
    if (key == field.key) return &field;
  }
  return nullptr;
}

std::string HexText(const std::uint8_t* bytes, std::size_t count) {
  // Two digits per byte plus one extra byte, which pop_back removes again, so the result is
  // exactly 2*count characters. For example, 3 bytes allocate 7 and keep 6, and a count of 0 gives
  // an empty string.
  std::string text(2 * count + 1, '\0');
  BytesToHex(bytes, count, text.data());
  text.pop_back();
  return text;
}

std::string RecordHex(const SettingsRecord& record) { return HexText(record.data(), record.size()); }

std::string SealedPasswordHex(const SettingsRecord& record) {
  // The sealed password sits in two separate places in the record. The PASSWORD_SIZE bytes at
  // offset::PASSWORD and the tail at offset::PASSWORD_TAIL are joined, main part first, so the hex
  // covers both.
  std::uint8_t sealed[PASSWORD_SIZE + PASSWORD_TAIL_SIZE];
  std::copy_n(record.data() + offset::PASSWORD, PASSWORD_SIZE, sealed);
  std::copy_n(record.data() + offset::PASSWORD_TAIL, PASSWORD_TAIL_SIZE, sealed + PASSWORD_SIZE);
  return HexText(sealed, sizeof sealed);
}

QJsonObject RecordJson(const SettingsRecord& record) {
  QJsonObject object;
  object.insert("hex", QString::fromStdString(RecordHex(record)));
  for (const RecordField& field : kFields) {
    // Every kind reads the one byte at its offset, except Sealed, which ignores it and takes both
    // password parts through SealedPasswordHex.
    const std::uint8_t value = record[field.at];
    const QString key = QString::fromLatin1(field.key);
    switch (field.kind) {
      case FieldKind::Byte:
      // Byte and Number both give the byte as an integer from 0 to 255.
      case FieldKind::Number: object.insert(key, static_cast<int>(value)); break;
      // True when any bit of the mask is set in the byte.
      case FieldKind::Flag: object.insert(key, (value & field.mask) != 0); break;
      // The byte becomes one UTF-16 code unit, so 0x41 gives "A" and a byte above 0x7F gives the
      // Latin-1 character of that code.
      case FieldKind::Character: object.insert(key, QString(QChar(static_cast<char16_t>(value)))); break;
      case FieldKind::Sealed: object.insert(key, QString::fromStdString(SealedPasswordHex(record))); break;
    }
  }
  return object;
}

}  // namespace cardsetup

#include "cli/record_fields.h"

#include <QString>
#include <algorithm>

#include "settings/settings_file.h"

namespace cardsetup {
namespace {

constexpr RecordField kFields[] = {
    {FieldKind::Byte, offset::FLAGS_A, 0, "flagsA", "Mode flags (byte 0)"},
    {FieldKind::Flag, offset::FLAGS_A, flags_a::MAG_AUTO_READ, "magCardAutoRead", "Mag Card Auto-read"},
    {FieldKind::Flag, offset::FLAGS_A, flags_a::RFID_AUTO_READ, "rfidAutoRead", "RFID Auto-Read"},
    {FieldKind::Flag, offset::FLAGS_A, flags_a::SOUND_ON, "soundOn", "Sound On"},
    {FieldKind::Flag, offset::FLAGS_A, flags_a::KEY_DIVERSIFY, "keyDiversify", "Key Diversify"},
    {FieldKind::Flag, offset::FLAGS_A, flags_a::ENCRYPTED, "encrypted", "Encrypted"},
    {FieldKind::Byte, offset::FLAGS_B, 0, "flagsB", "Output flags (byte 1)"},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::UID_AUTO_READ, "uidAutoRead", "UID Auto-Read"},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::MEMORY_AUTO_READ, "memoryAutoRead", "Memory Auto-Read(Hex Data Values)"},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::RFID_START_SENTINEL, "rfidStartSentinelOn", "RFID SS"},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::RFID_END_SENTINEL, "rfidEndSentinelOn", "RFID ES"},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::RFID_CR, "rfidCrOn", "RFID CR"},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::DEC_OUTPUT, "decOutput", "Dec Output enable"},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::OUTPUT_CHAR, "outputChar", "Output_Char"},
    {FieldKind::Flag, offset::FLAGS_B, flags_b::REVERSE_OUTPUT, "reverseOutput", "Reverse output"},
    {FieldKind::Character, offset::RFID_START_SENTINEL, 0, "rfidStartSentinel", "RFID start sentinel"},
    {FieldKind::Character, offset::RFID_END_SENTINEL, 0, "rfidEndSentinel", "RFID end sentinel"},
    {FieldKind::Number, offset::RFID_CR, 0, "rfidCarriageReturn", "RFID carriage return (byte 4)"},
    {FieldKind::Sealed, offset::PASSWORD, 0, "passwordSealed", "Password (sealed)"},
    {FieldKind::Number, offset::START_BLOCK, 0, "startBlock", "Start Read Address"},
    {FieldKind::Number, offset::BLOCK_COUNT, 0, "blockCount", "Blocks to Read"},
    {FieldKind::Byte, offset::TRACK_ENABLES, 0, "trackEnables", "Track enables (byte 13)"},
    {FieldKind::Flag, offset::TRACK_ENABLES, track_enables::TRACK1, "track1", "Track 1"},
    {FieldKind::Flag, offset::TRACK_ENABLES, track_enables::TRACK2, "track2", "Track 2"},
    {FieldKind::Flag, offset::TRACK_ENABLES, track_enables::TRACK3, "track3", "Track 3"},
    {FieldKind::Character, offset::TRACK1_START, 0, "track1StartSentinel", "Track 1 start sentinel"},
    {FieldKind::Character, offset::TRACK2_START, 0, "track2StartSentinel", "Track 2 start sentinel"},
    {FieldKind::Character, offset::TRACK3_START, 0, "track3StartSentinel", "Track 3 start sentinel"},
    {FieldKind::Character, offset::TRACK1_END, 0, "track1EndSentinel", "Track 1 end sentinel"},
    {FieldKind::Character, offset::TRACK2_END, 0, "track2EndSentinel", "Track 2 end sentinel"},
    {FieldKind::Character, offset::TRACK3_END, 0, "track3EndSentinel", "Track 3 end sentinel"},
    {FieldKind::Byte, offset::CR_FLAGS, 0, "crFlags", "Carriage-return flags (byte 20)"},
    {FieldKind::Flag, offset::CR_FLAGS, cr_flags::END_OF_PACKAGE, "crEndOfPackage", "Output (CR) flag at the end of the package"},
    {FieldKind::Flag, offset::CR_FLAGS, cr_flags::END_OF_TRACK1, "crEndOfTrack1", "Output (CR) flag at the end of the track1"},
    {FieldKind::Flag, offset::CR_FLAGS, cr_flags::END_OF_TRACK2, "crEndOfTrack2", "Output (CR) flag at the end of the track2"},
    {FieldKind::Flag, offset::CR_FLAGS, cr_flags::END_OF_TRACK3, "crEndOfTrack3", "Output (CR) flag at the end of the track3"},
    {FieldKind::Number, offset::CHAR_DELAY, 0, "characterDelay", "Character Delay (100ms)"},
    {FieldKind::Number, offset::OUTPUT_LENGTH, 0, "outputLength", "Out Length"},
    {FieldKind::Number, offset::RESERVED, 0, "reserved", "Reserved (byte 25)"},
};

}  // namespace

std::span<const RecordField> RecordFields() { return kFields; }

const RecordField* FindRecordField(std::string_view key) {
  for (const RecordField& field : kFields) {
    if (key == field.key) return &field;
  }
  return nullptr;
}

std::string HexText(const std::uint8_t* bytes, std::size_t count) {
  std::string text(2 * count + 1, '\0');
  BytesToHex(bytes, count, text.data());
  text.pop_back();
  return text;
}

std::string RecordHex(const SettingsRecord& record) { return HexText(record.data(), record.size()); }

std::string SealedPasswordHex(const SettingsRecord& record) {
  std::uint8_t sealed[PASSWORD_SIZE + PASSWORD_TAIL_SIZE];
  std::copy_n(record.data() + offset::PASSWORD, PASSWORD_SIZE, sealed);
  std::copy_n(record.data() + offset::PASSWORD_TAIL, PASSWORD_TAIL_SIZE, sealed + PASSWORD_SIZE);
  return HexText(sealed, sizeof sealed);
}

QJsonObject RecordJson(const SettingsRecord& record) {
  QJsonObject object;
  object.insert("hex", QString::fromStdString(RecordHex(record)));
  for (const RecordField& field : kFields) {
    const std::uint8_t value = record[field.at];
    const QString key = QString::fromLatin1(field.key);
    switch (field.kind) {
      case FieldKind::Byte:
      case FieldKind::Number: object.insert(key, static_cast<int>(value)); break;
      case FieldKind::Flag: object.insert(key, (value & field.mask) != 0); break;
      case FieldKind::Character: object.insert(key, QString(QChar(static_cast<char16_t>(value)))); break;
      case FieldKind::Sealed: object.insert(key, QString::fromStdString(SealedPasswordHex(record))); break;
    }
  }
  return object;
}

}  // namespace cardsetup

/*
 * Holds the one table of settings as constexpr data, each entry pointing at its own array of
 * record bits. From that table it derives lookups by id, name and control, a mask of the spare
 * bits and a mask of the bits a settings file leaves out, and the reading and writing of a
 * setting's value in a record. The table's order is checked at compile time, so SettingOf can
 * index it directly. The two masks are built once, on first use, and then kept. Values are read
 * and written through each setting's first owned bit or byte, and the sealed password has its own
 * pair of functions that cover all eight of its bytes.
 */
#include "settings/setting_table.h"

#include <QtGlobal>
#include <algorithm>

#include "settings/control_ids.h"

namespace cardsetup {
namespace {

using enum SettingId;
using enum SettingKind;
using Bits = RecordBits;

// The offset is narrowed to one byte; the record's offsets, all within its 26 bytes, fit.
constexpr Bits bit(std::size_t at, std::uint8_t mask) { return {static_cast<std::uint8_t>(at), mask}; }
// A mask of 0xFF marks a whole byte, but ValueOf and SetValue decide by the setting's kind, not by
// its mask.
constexpr Bits byte(std::size_t at) { return bit(at, 0xFF); }

// Where each setting lives; one array each, so that the table can point at them.
constexpr Bits kMagCardAutoRead[] = {bit(offset::FLAGS_A, flags_a::MAG_AUTO_READ)};
constexpr Bits kRfidAutoRead[] = {bit(offset::FLAGS_A, flags_a::RFID_AUTO_READ)};
constexpr Bits kSoundOn[] = {bit(offset::FLAGS_A, flags_a::SOUND_ON)};
constexpr Bits kKeyDiversify[] = {bit(offset::FLAGS_A, flags_a::KEY_DIVERSIFY)};
constexpr Bits kEncrypted[] = {bit(offset::FLAGS_A, flags_a::ENCRYPTED)};
constexpr Bits kUidAutoRead[] = {bit(offset::FLAGS_B, flags_b::UID_AUTO_READ)};
constexpr Bits kMemoryAutoRead[] = {bit(offset::FLAGS_B, flags_b::MEMORY_AUTO_READ)};
constexpr Bits kRfidStartSentinelOn[] = {bit(offset::FLAGS_B, flags_b::RFID_START_SENTINEL)};
constexpr Bits kRfidEndSentinelOn[] = {bit(offset::FLAGS_B, flags_b::RFID_END_SENTINEL)};
// rfidCrOn owns two places: its flag bit, then the whole carriage-return byte. SetValue writes 1
// or 0 into that byte along with the flag, and OwnedBitsDiffer compares it too.
constexpr Bits kRfidCrOn[] = {bit(offset::FLAGS_B, flags_b::RFID_CR), byte(offset::RFID_CR)};
constexpr Bits kDecOutput[] = {bit(offset::FLAGS_B, flags_b::DEC_OUTPUT)};
constexpr Bits kOutputChar[] = {bit(offset::FLAGS_B, flags_b::OUTPUT_CHAR)};
constexpr Bits kReverseOutput[] = {bit(offset::FLAGS_B, flags_b::REVERSE_OUTPUT)};
constexpr Bits kRfidStartSentinel[] = {byte(offset::RFID_START_SENTINEL)};
constexpr Bits kRfidEndSentinel[] = {byte(offset::RFID_END_SENTINEL)};
// Eight places in the order SealedPassword reads them and SetSealedPassword writes them: six bytes
// from the password offset, then two from its tail. Both loops index this array up to SEALED_SIZE,
// so it must hold at least that many entries.
constexpr Bits kPasswordSealed[] = {byte(offset::PASSWORD),     byte(offset::PASSWORD + 1), byte(offset::PASSWORD + 2),
                                    byte(offset::PASSWORD + 3), byte(offset::PASSWORD + 4), byte(offset::PASSWORD + 5),
                                    byte(offset::PASSWORD_TAIL), byte(offset::PASSWORD_TAIL + 1)};
constexpr Bits kStartBlock[] = {byte(offset::START_BLOCK)};
constexpr Bits kBlockCount[] = {byte(offset::BLOCK_COUNT)};
constexpr Bits kTrack1[] = {bit(offset::TRACK_ENABLES, track_enables::TRACK1)};
constexpr Bits kTrack2[] = {bit(offset::TRACK_ENABLES, track_enables::TRACK2)};
constexpr Bits kTrack3[] = {bit(offset::TRACK_ENABLES, track_enables::TRACK3)};
constexpr Bits kTrack1Start[] = {byte(offset::TRACK1_START)};
constexpr Bits kTrack2Start[] = {byte(offset::TRACK2_START)};
constexpr Bits kTrack3Start[] = {byte(offset::TRACK3_START)};
constexpr Bits kTrack1End[] = {byte(offset::TRACK1_END)};
constexpr Bits kTrack2End[] = {byte(offset::TRACK2_END)};
constexpr Bits kTrack3End[] = {byte(offset::TRACK3_END)};
constexpr Bits kCrEndOfPackage[] = {bit(offset::CR_FLAGS, cr_flags::END_OF_PACKAGE)};
constexpr Bits kCrEndOfTrack1[] = {bit(offset::CR_FLAGS, cr_flags::END_OF_TRACK1)};
constexpr Bits kCrEndOfTrack2[] = {bit(offset::CR_FLAGS, cr_flags::END_OF_TRACK2)};
constexpr Bits kCrEndOfTrack3[] = {bit(offset::CR_FLAGS, cr_flags::END_OF_TRACK3)};
constexpr Bits kCharacterDelay[] = {byte(offset::CHAR_DELAY)};
constexpr Bits kOutputLength[] = {byte(offset::OUTPUT_LENGTH)};

constexpr std::optional<SettingId> none = std::nullopt;

// A "Card setup.txt" leaves out what the form does not collect for the file: "Output_Char",
// "Encrypted", "Reverse output", "Dec Output enable", "Key Diversify" and the output length.
constexpr Setting kTable[] = {
    {MagCardAutoRead, "magCardAutoRead", Flag, kMagCardAutoRead, none, none, ID_MAG_AUTO_READ, QT_TRANSLATE_NOOP("cardsetup::settings", "Mag Card Auto-read"), true},
    {RfidAutoRead, "rfidAutoRead", Flag, kRfidAutoRead, none, none, ID_RFID_AUTO_READ, QT_TRANSLATE_NOOP("cardsetup::settings", "RFID Auto-Read"), true},
    {SoundOn, "soundOn", Flag, kSoundOn, none, none, ID_SOUND_ON, QT_TRANSLATE_NOOP("cardsetup::settings", "Sound On"), true},
    {KeyDiversify, "keyDiversify", Flag, kKeyDiversify, MemoryAutoRead, none, ID_KEY_DIVERSIFY, QT_TRANSLATE_NOOP("cardsetup::settings", "Key Diversify"), false},
    {Encrypted, "encrypted", Flag, kEncrypted, none, none, ID_ENCRYPTED, QT_TRANSLATE_NOOP("cardsetup::settings", "Encrypted"), false},
    {UidAutoRead, "uidAutoRead", Choice, kUidAutoRead, none, none, ID_UID_AUTO_READ, QT_TRANSLATE_NOOP("cardsetup::settings", "UID Auto-Read"), true},
    {MemoryAutoRead, "memoryAutoRead", Choice, kMemoryAutoRead, none, UidAutoRead, ID_MEMORY_AUTO_READ,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Memory Auto-Read(Hex Data Values)"), true},
    {RfidStartSentinelOn, "rfidStartSentinelOn", Flag, kRfidStartSentinelOn, none, none, ID_RFID_SS_ON, QT_TRANSLATE_NOOP("cardsetup::settings", "RFID SS"), true},
    {RfidEndSentinelOn, "rfidEndSentinelOn", Flag, kRfidEndSentinelOn, none, none, ID_RFID_ES_ON, QT_TRANSLATE_NOOP("cardsetup::settings", "RFID ES"), true},
    {RfidCrOn, "rfidCrOn", Flag, kRfidCrOn, none, none, ID_RFID_CR, QT_TRANSLATE_NOOP("cardsetup::settings", "RFID CR"), true},
    {DecOutput, "decOutput", Flag, kDecOutput, RfidAutoRead, none, ID_DEC_OUTPUT, QT_TRANSLATE_NOOP("cardsetup::settings", "Dec Output enable"), false},
    {OutputChar, "outputChar", Flag, kOutputChar, MagCardAutoRead, none, ID_OUTPUT_CHAR, QT_TRANSLATE_NOOP("cardsetup::settings", "Output_Char"), false},
    {ReverseOutput, "reverseOutput", Flag, kReverseOutput, none, none, ID_REVERSE_OUTPUT, QT_TRANSLATE_NOOP("cardsetup::settings", "Reverse output"), false},
    {RfidStartSentinel, "rfidStartSentinel", Character, kRfidStartSentinel, RfidStartSentinelOn, none, ID_RFID_SS,
     QT_TRANSLATE_NOOP("cardsetup::settings", "RFID start sentinel"), true},
    {RfidEndSentinel, "rfidEndSentinel", Character, kRfidEndSentinel, RfidEndSentinelOn, none, ID_RFID_ES,
     QT_TRANSLATE_NOOP("cardsetup::settings", "RFID end sentinel"), true},
    {PasswordSealed, "passwordSealed", Sealed, kPasswordSealed, none, none, ID_PASSWORD, QT_TRANSLATE_NOOP("cardsetup::settings", "Reading Password"), true},
    {StartBlock, "startBlock", Number, kStartBlock, MemoryAutoRead, none, ID_START_BLOCK, QT_TRANSLATE_NOOP("cardsetup::settings", "Start Read Address"), true},
    {BlockCount, "blockCount", Number, kBlockCount, MemoryAutoRead, none, ID_BLOCK_COUNT, QT_TRANSLATE_NOOP("cardsetup::settings", "Blocks to Read"), true},
    {Track1, "track1", Flag, kTrack1, MagCardAutoRead, none, ID_TRACK1, QT_TRANSLATE_NOOP("cardsetup::settings", "Track1"), true},
    {Track2, "track2", Flag, kTrack2, MagCardAutoRead, none, ID_TRACK2, QT_TRANSLATE_NOOP("cardsetup::settings", "Track2"), true},
    {Track3, "track3", Flag, kTrack3, MagCardAutoRead, none, ID_TRACK3, QT_TRANSLATE_NOOP("cardsetup::settings", "Track3"), true},
    {Track1StartSentinel, "track1StartSentinel", Character, kTrack1Start, MagCardAutoRead, none, ID_TRACK1_SS,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Track 1 start sentinel"), true},
    {Track2StartSentinel, "track2StartSentinel", Character, kTrack2Start, MagCardAutoRead, none, ID_TRACK2_SS,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Track 2 start sentinel"), true},
    {Track3StartSentinel, "track3StartSentinel", Character, kTrack3Start, MagCardAutoRead, none, ID_TRACK3_SS,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Track 3 start sentinel"), true},
    {Track1EndSentinel, "track1EndSentinel", Character, kTrack1End, MagCardAutoRead, none, ID_TRACK1_ES,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Track 1 end sentinel"), true},
    {Track2EndSentinel, "track2EndSentinel", Character, kTrack2End, MagCardAutoRead, none, ID_TRACK2_ES,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Track 2 end sentinel"), true},
    {Track3EndSentinel, "track3EndSentinel", Character, kTrack3End, MagCardAutoRead, none, ID_TRACK3_ES,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Track 3 end sentinel"), true},
    {CrEndOfPackage, "crEndOfPackage", Flag, kCrEndOfPackage, MagCardAutoRead, none, ID_CR_PACKAGE,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Output (CR) flag at the end of the package"), true},
    {CrEndOfTrack1, "crEndOfTrack1", Flag, kCrEndOfTrack1, MagCardAutoRead, CrEndOfPackage, ID_CR_TRACK1,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Output (CR) flag at the end of the track1"), true},
    {CrEndOfTrack2, "crEndOfTrack2", Flag, kCrEndOfTrack2, MagCardAutoRead, CrEndOfPackage, ID_CR_TRACK2,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Output (CR) flag at the end of the track2"), true},
    {CrEndOfTrack3, "crEndOfTrack3", Flag, kCrEndOfTrack3, MagCardAutoRead, CrEndOfPackage, ID_CR_TRACK3,
     QT_TRANSLATE_NOOP("cardsetup::settings", "Output (CR) flag at the end of the track3"), true},
    {CharacterDelay, "characterDelay", Number, kCharacterDelay, none, none, ID_CHAR_DELAY, QT_TRANSLATE_NOOP("cardsetup::settings", "Character Delay (100ms)"), true},
    {OutputLength, "outputLength", Number, kOutputLength, none, none, ID_OUT_LENGTH, QT_TRANSLATE_NOOP("cardsetup::settings", "Out Length"), false},
};
// Stops the build when a SettingId is added without a row here, or a row without a SettingId.
static_assert(std::size(kTable) == SETTING_COUNT);

// Each row's id must equal its index, because SettingOf indexes the table without searching; a
// misplaced row stops the build at the assertion below.
constexpr bool InIdOrder() {
  for (std::size_t i = 0; i < std::size(kTable); ++i) {
    if (static_cast<std::size_t>(kTable[i].id) != i) return false;
  }
  return true;
}
static_assert(InIdOrder(), "the table is indexed by SettingId");

// These are the bits no setting owns. A bit later given to a setting must be taken out of this
// list, or it would count both as owned and as spare.
constexpr Bits kSpare[] = {bit(offset::FLAGS_A, 0x70), bit(offset::TRACK_ENABLES, 0xF8), bit(offset::CR_FLAGS, 0xF0),
                           byte(offset::RESERVED)};

// ORs each spare mask into its byte, so two entries at the same offset merge into one byte of the
// mask.
SettingsRecord MakeSpareMask() {
  SettingsRecord mask;
  for (const Bits& spare : kSpare) mask[spare.at] |= spare.mask;
  return mask;
}

// Adds to the spare mask every owned place of each setting whose inSettingsFile is false,
// following bytes included. In this table those settings are keyDiversify, encrypted, decOutput,
// outputChar, reverseOutput and outputLength.
SettingsRecord MakeNotInSettingsFileMask() {
  SettingsRecord mask = MakeSpareMask();
  for (const Setting& setting : kTable) {
    if (setting.inSettingsFile) continue;
    for (const Bits& bits : setting.bits) mask[bits.at] |= bits.mask;
  }
  return mask;
}

}  // namespace

// The span covers the constexpr array itself, so it stays valid for the whole program.
std::span<const Setting> SettingTable() { return kTable; }

// The id must be one of SettingId's values; the compile-time order check makes that index the
// matching row.
const Setting& SettingOf(SettingId id) { return kTable[static_cast<std::size_t>(id)]; }

// A linear search by exact, case-sensitive name: the first match wins, and the result is null when
// no name matches.
const Setting* FindSetting(std::string_view name) {
  const auto found = std::find_if(std::begin(kTable), std::end(kTable), [&](const Setting& s) { return name == s.name; });
  return found == std::end(kTable) ? nullptr : &*found;
}

// The same search by form control number; null when no setting shows that control.
const Setting* FindSettingByControl(int control) {
  const auto found = std::find_if(std::begin(kTable), std::end(kTable), [&](const Setting& s) { return s.control == control; });
  return found == std::end(kTable) ? nullptr : &*found;
}

// Built on the first call and kept; C++ initializes a local static only once, even when threads
// call at the same time.
const SettingsRecord& SpareMask() {
  static const SettingsRecord mask = MakeSpareMask();
  return mask;
}

// ANDs each byte with the spare mask: for example, a FLAGS_A byte of 0x7F keeps only 0x70.
SettingsRecord SpareBits(const SettingsRecord& record) {
  SettingsRecord spare;
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) spare[i] = record[i] & SpareMask()[i];
  return spare;
}

// Built once, on first use, in the same way as SpareMask.
const SettingsRecord& NotInSettingsFileMask() {
  static const SettingsRecord mask = MakeNotInSettingsFileMask();
  return mask;
}

// Byte by byte, the bits outside the mask stay as `record` has them and the bits inside come from
// `other`. For example, record 0xA0, other 0x55 and mask 0x70 give (0xA0 & 0x8F) | (0x55 & 0x70) =
// 0x80 | 0x50 = 0xD0.
SettingsRecord WithBitsOf(SettingsRecord record, const SettingsRecord& other, const SettingsRecord& mask) {
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) {
    record[i] = static_cast<std::uint8_t>((record[i] & ~mask[i]) | (other[i] & mask[i]));
  }
  return record;
}

// Reads only the first owned place. For a flag that is its one bit, so rfidCrOn's following byte
// is not looked at; for a number or a character it is the whole byte. A Sealed setting would give
// only its first byte, which is why SameValue handles it separately.
std::uint8_t ValueOf(const SettingsRecord& record, const Setting& setting) {
  const RecordBits& first = setting.bits.front();
  if (setting.kind == Flag || setting.kind == Choice) return record.has(first.at, first.mask) ? 1 : 0;
  return record[first.at];
}

// A number or a character overwrites its whole byte. A flag or choice treats any nonzero value as
// on and changes only its own bit of the shared byte, then writes 1 or 0 into each following byte:
// value 5 for rfidCrOn sets its bit and sets the carriage-return byte to 1.
void SetValue(SettingsRecord& record, const Setting& setting, std::uint8_t value) {
  const RecordBits& first = setting.bits.front();
  if (setting.kind != Flag && setting.kind != Choice) {
    record[first.at] = value;
    return;
  }
  const bool on = value != 0;
  record[first.at] = static_cast<std::uint8_t>(on ? record[first.at] | first.mask : record[first.at] & ~first.mask);
  for (const RecordBits& following : setting.bits.subspan(1)) record[following.at] = on ? 1 : 0;
}

// Gathers the eight bytes in the table's order, which is the order the sealing produces them in.
SealedBytes SealedPassword(const SettingsRecord& record) {
  SealedBytes sealed{};
  const auto bits = SettingOf(PasswordSealed).bits;
  for (std::size_t i = 0; i < SEALED_SIZE; ++i) sealed[i] = record[bits[i].at];
  return sealed;
}

// Writes the eight bytes back to the same places, the exact inverse of SealedPassword.
void SetSealedPassword(SettingsRecord& record, const SealedBytes& sealed) {
  const auto bits = SettingOf(PasswordSealed).bits;
  for (std::size_t i = 0; i < SEALED_SIZE; ++i) record[bits[i].at] = sealed[i];
}

// Compares values, not owned bits. A flag compares only its bit, so two records that both have
// rfidCrOn on but hold 1 and 0 in the carriage-return byte count as the same here, while
// OwnedBitsDiffer reports a difference.
bool SameValue(const SettingsRecord& a, const SettingsRecord& b, const Setting& setting) {
  if (setting.kind == Sealed) return SealedPassword(a) == SealedPassword(b);
  return ValueOf(a, setting) == ValueOf(b, setting);
}

// XORs the two records at each owned place and masks the result. Any differing owned bit,
// following bytes and all eight sealed bytes included, gives true; bits of a shared byte that
// belong to other settings are ignored.
bool OwnedBitsDiffer(const SettingsRecord& a, const SettingsRecord& b, const Setting& setting) {
  return std::any_of(setting.bits.begin(), setting.bits.end(),
                     [&](const RecordBits& bits) { return ((a[bits.at] ^ b[bits.at]) & bits.mask) != 0; });
}

}  // namespace cardsetup

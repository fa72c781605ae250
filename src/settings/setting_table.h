// Every setting of the 26-byte record, named once: where it lives, what kind of value it holds,
// which setting it depends on under the record rules, which form control shows it, and whether a
// "Card setup.txt" carries it. The form's mapping, `set`, profiles and the reports read this table
// rather than keeping lists of their own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "settings/settings_record.h"

namespace cardsetup {

// The catalogue context of the settings' labels (QT_TRANSLATE_NOOP in setting_table.cpp).
inline constexpr char SETTINGS_TEXT_CONTEXT[] = "cardsetup::settings";

// In record order; the table lists them in this order, so a SettingId is also the table's index.
enum class SettingId : std::uint8_t {
  MagCardAutoRead, RfidAutoRead, SoundOn, KeyDiversify, Encrypted,
  UidAutoRead, MemoryAutoRead, RfidStartSentinelOn, RfidEndSentinelOn, RfidCrOn, DecOutput, OutputChar, ReverseOutput,
  RfidStartSentinel, RfidEndSentinel, PasswordSealed, StartBlock, BlockCount,
  Track1, Track2, Track3,
  Track1StartSentinel, Track2StartSentinel, Track3StartSentinel, Track1EndSentinel, Track2EndSentinel, Track3EndSentinel,
  CrEndOfPackage, CrEndOfTrack1, CrEndOfTrack2, CrEndOfTrack3,
  CharacterDelay, OutputLength,
};
inline constexpr std::size_t SETTING_COUNT = static_cast<std::size_t>(SettingId::OutputLength) + 1;

enum class SettingKind {
  Flag,       // one bit: on or off
  Choice,     // one bit of a choice of modes (UID or memory reading); the table's rival says which wins
  Number,     // one byte, 0-255
  Character,  // one byte holding a sentinel character; 0 is none
  Sealed      // the sealed reading password: eight bytes, kept as they are
};

// Bits of one byte of the record.
struct RecordBits {
  std::uint8_t at;    // offset
  std::uint8_t mask;  // 0xFF: the whole byte
};

struct Setting {
  SettingId id;
  const char* name;  // as `read --json`, `set` and profiles spell it
  SettingKind kind;
  // The bits it owns. Flag and Choice: bits[0] is the one bit; a further byte follows the flag and
  // holds 1 exactly when it is on (the RFID carriage-return byte of rfidCrOn). Number and Character:
  // one whole byte. Sealed: the eight bytes in the order the sealing produces them.
  std::span<const RecordBits> bits;
  std::optional<SettingId> master;  // the record rules keep this setting 0 unless the master is on
  std::optional<SettingId> rival;   // ... and keep it 0 while the rival is on (the rival wins)
  int control;                      // the form control that shows it (settings/control_ids.h)
  const char* label;                // the form's caption, for people: translate in SETTINGS_TEXT_CONTEXT
  bool inSettingsFile;              // whether a "Card setup.txt" carries it (the form leaves it 0 there)
};

// Every setting, in record order (indexed by SettingId).
std::span<const Setting> SettingTable();

const Setting& SettingOf(SettingId id);

// The setting of that name, or of that control; none when there is none.
const Setting* FindSetting(std::string_view name);
const Setting* FindSettingByControl(int control);

// The bits no setting owns (FlagsA bits 4-6, byte 13 bits 3-7, CrFlags bits 4-7, byte 25): a record
// holding only those masks. The record rules leave them as they are.
const SettingsRecord& SpareMask();

// The record with every bit but the spare ones cleared.
SettingsRecord SpareBits(const SettingsRecord& record);

// What a "Card setup.txt" cannot carry, as a mask: the bits of the settings the table marks so,
// and the spare bits.
const SettingsRecord& NotInSettingsFileMask();

// `record` with the bits that `mask` selects taken from `other`: what a record from elsewhere
// keeps of the reader's (the spare bits, the settings a "Card setup.txt" leaves out).
SettingsRecord WithBitsOf(SettingsRecord record, const SettingsRecord& other, const SettingsRecord& mask);

// A Flag or Choice as 0 or 1, a Number or Character as its byte. Not for the sealed password.
std::uint8_t ValueOf(const SettingsRecord& record, const Setting& setting);
inline bool IsOn(const SettingsRecord& record, SettingId id) { return ValueOf(record, SettingOf(id)) != 0; }

// Stores a value as ValueOf gives it (a flag's following byte goes with it). Not for the password.
void SetValue(SettingsRecord& record, const Setting& setting, std::uint8_t value);

inline constexpr std::size_t SEALED_SIZE = PASSWORD_SIZE + PASSWORD_TAIL_SIZE;
using SealedBytes = std::array<std::uint8_t, SEALED_SIZE>;

// The eight sealed password bytes, from bytes 5-10, 22 and 23, and back.
SealedBytes SealedPassword(const SettingsRecord& record);
void SetSealedPassword(SettingsRecord& record, const SealedBytes& sealed);

// Whether two records hold the same value of a setting (for a flag, its one bit; the sealed
// password byte for byte).
bool SameValue(const SettingsRecord& a, const SettingsRecord& b, const Setting& setting);

// Whether any bit the setting owns differs.
bool OwnedBitsDiffer(const SettingsRecord& a, const SettingsRecord& b, const Setting& setting);

}  // namespace cardsetup

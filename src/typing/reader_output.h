// What a settings record makes the reader type: the magnetic tracks it sends with their sentinels
// and carriage returns, what it sends for an RFID card, and how fast. Read from the setting table
// and the record rules, so that a setting the rules hold back counts as off.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "settings/setting_table.h"
#include "settings/settings_record.h"

namespace cardsetup {

inline constexpr char32_t CARRIAGE_RETURN = U'\r';

// The settings of one track.
struct TrackSettings {
  int track;  // 1 to 3
  SettingId enable;
  SettingId startSentinel;
  SettingId endSentinel;
  SettingId carriageReturn;
};

// The three tracks' settings, track 1 first.
const std::vector<TrackSettings>& TrackSettingIds();

struct TrackOutput {
  TrackSettings settings;
  std::optional<char32_t> start;  // none when the sentinel byte is 0
  std::optional<char32_t> end;
  bool carriageReturn = false;    // a carriage return after this track (per track, not per package)
  int Track() const { return settings.track; }
};

enum class RfidContent { Uid, Memory };

struct RfidOutput {
  RfidContent content = RfidContent::Uid;
  std::optional<char32_t> start;  // "RFID SS" with its character
  std::optional<char32_t> end;    // "RFID ES" with its character
  bool carriageReturn = false;    // "RFID CR"
  bool decimal = false;           // "Dec Output enable"
  bool reversed = false;          // "Reverse output"
};

struct ReaderOutput {
  std::vector<TrackOutput> tracks;          // the tracks sent, in order; none without magnetic reading
  bool carriageReturnAfterPackage = false;  // one carriage return after the last track
  std::optional<RfidOutput> rfid;           // none without RFID reading (or with neither RFID mode)
  int characterDelayMs = 0;                 // "Character Delay (100ms)" in milliseconds

  bool Magnetic() const { return !tracks.empty(); }
  // The carriage returns a whole magnetic card ends with, counted.
  int MagneticCarriageReturns() const;
};

ReaderOutput ReaderOutputOf(const SettingsRecord& record);

// What a character the reader types is there for.
enum class CharacterUse {
  Sentinel,        // a start or end sentinel (the setting names which)
  CarriageReturn,  // after a track, the package or the RFID output
  TrackData,       // what tracks 2 and 3 carry: digits and the separator '='
  Track1Data,      // what track 1 carries: capitals, digits, blank and punctuation
  RfidData,        // the digits of a tag's number or memory
};

struct ReaderCharacter {
  char32_t character;
  CharacterUse use;
  std::optional<SettingId> setting;  // the setting that makes the reader type it, where one does
};

// Every character the settings make the reader type, each use once, in the order: sentinels and
// carriage returns by setting, then the track data, then the RFID digits. A character may appear
// under several uses.
std::vector<ReaderCharacter> CharactersTyped(const ReaderOutput& output);

// What each kind of data holds.
bool InTrack1Alphabet(char32_t c);  // ' ' to '_' but '%' and '?': the six-bit characters of track 1's data
bool InTrackDigits(char32_t c);     // '0' to '9' and '=' (tracks 2 and 3 as they are typed)
bool IsHexDigit(char32_t c);
bool IsDecimalDigit(char32_t c);

}  // namespace cardsetup

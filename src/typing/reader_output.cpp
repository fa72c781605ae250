/*
 * Derives from a settings record what the reader types: the enabled magnetic tracks with their
 * sentinels and carriage returns, the RFID output mode and the character delay. Every setting is
 * read through On or CharacterOf, which also consult RulesAllow, so a setting the rules hold back
 * counts as off or absent. CharactersTyped then lists, from a ReaderOutput, each character it may
 * type together with its use and the setting behind it.
 */
#include "typing/reader_output.h"

#include <algorithm>

#include "settings/record_rules.h"

namespace cardsetup {
namespace {

using enum SettingId;

std::optional<char32_t> CharacterOf(const SettingsRecord& record, SettingId id) {
  // A setting the rules disallow yields no character, just as a byte of 0 does.
  if (!RulesAllow(record, id)) return std::nullopt;
  const std::uint8_t value = ValueOf(record, SettingOf(id));
  if (value == 0) return std::nullopt;
  return static_cast<char32_t>(value);  // a byte above 0x7F read as Latin-1, which the reader has no key for
}

// A setting counts as on only when its switch is set and the rules allow it.
bool On(const SettingsRecord& record, SettingId id) { return IsOn(record, id) && RulesAllow(record, id); }

// An RFID sentinel needs both its on-flag and a nonzero character byte.
std::optional<char32_t> SentinelOf(const SettingsRecord& record, SettingId flag, SettingId character) {
  return On(record, flag) ? CharacterOf(record, character) : std::nullopt;
}

constexpr char32_t TRACK_SEPARATOR = U'=';

}  // namespace

const std::vector<TrackSettings>& TrackSettingIds() {
  // Built once, on the first call. Its order, track 1 first, fixes the order of
  // ReaderOutput::tracks.
  static const std::vector<TrackSettings> tracks{
      {1, Track1, Track1StartSentinel, Track1EndSentinel, CrEndOfTrack1},
      {2, Track2, Track2StartSentinel, Track2EndSentinel, CrEndOfTrack2},
      {3, Track3, Track3StartSentinel, Track3EndSentinel, CrEndOfTrack3},
  };
  return tracks;
}

int ReaderOutput::MagneticCarriageReturns() const {
  // A package carriage return replaces the per-track ones in the count. Example: tracks 1 and 2
  // each with CR give 1 when package CR is on, and 2 when it is off.
  if (carriageReturnAfterPackage) return 1;
  return static_cast<int>(std::count_if(tracks.begin(), tracks.end(), [](const TrackOutput& t) { return t.carriageReturn; }));
}

ReaderOutput ReaderOutputOf(const SettingsRecord& record) {
  ReaderOutput output;
  // Tracks are gathered only while magnetic auto-read is on. Track sentinels have no on-flag of
  // their own, so only a 0 byte removes them.
  if (On(record, MagCardAutoRead)) {
    for (const TrackSettings& settings : TrackSettingIds()) {
      if (!On(record, settings.enable)) continue;
      output.tracks.push_back({settings, CharacterOf(record, settings.startSentinel), CharacterOf(record, settings.endSentinel),
                               On(record, settings.carriageReturn)});
    }
    // The package carriage return counts only when at least one track is sent.
    output.carriageReturnAfterPackage = !output.tracks.empty() && On(record, CrEndOfPackage);
  }
  const bool uid = On(record, UidAutoRead);
  const bool memory = On(record, MemoryAutoRead);
  // RFID output exists only with RFID auto-read and at least one of UID or memory reading; when
  // both are on, the UID is chosen.
  if (On(record, RfidAutoRead) && (uid || memory)) {
    RfidOutput rfid;
    rfid.content = uid ? RfidContent::Uid : RfidContent::Memory;
    rfid.start = SentinelOf(record, RfidStartSentinelOn, RfidStartSentinel);
    rfid.end = SentinelOf(record, RfidEndSentinelOn, RfidEndSentinel);
    rfid.carriageReturn = On(record, RfidCrOn);
    rfid.decimal = On(record, DecOutput);
    rfid.reversed = On(record, ReverseOutput);
    output.rfid = rfid;
  }
  // The delay byte is in units of 100 ms, so a value of 3 gives 300 ms.
  output.characterDelayMs = 100 * ValueOf(record, SettingOf(CharacterDelay));
  return output;
}

// The card's own start and end sentinels ('%', '?') frame the data and are never part of it.
bool InTrack1Alphabet(char32_t c) { return c >= U' ' && c <= U'_' && c != U'%' && c != U'?'; }
bool InTrackDigits(char32_t c) { return IsDecimalDigit(c) || c == TRACK_SEPARATOR; }
bool IsDecimalDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsHexDigit(char32_t c) { return IsDecimalDigit(c) || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f'); }

std::vector<ReaderCharacter> CharactersTyped(const ReaderOutput& output) {
  std::vector<ReaderCharacter> typed;
  // A repeat with the same character, use and setting is dropped, but the same character under
  // another use or setting gets its own entry. So carriage returns from three tracks give three
  // entries, one per track setting.
  const auto add = [&](char32_t c, CharacterUse use, std::optional<SettingId> setting) {
    const bool known = std::any_of(typed.begin(), typed.end(), [&](const ReaderCharacter& r) {
      return r.character == c && r.use == use && r.setting == setting;
    });
    if (!known) typed.push_back({c, use, setting});
  };
  for (const TrackOutput& track : output.tracks) {
    if (track.start) add(*track.start, CharacterUse::Sentinel, track.settings.startSentinel);
    if (track.end) add(*track.end, CharacterUse::Sentinel, track.settings.endSentinel);
    if (track.carriageReturn) add(CARRIAGE_RETURN, CharacterUse::CarriageReturn, track.settings.carriageReturn);
  }
  if (output.carriageReturnAfterPackage) add(CARRIAGE_RETURN, CharacterUse::CarriageReturn, CrEndOfPackage);
  if (output.rfid) {
    if (output.rfid->start) add(*output.rfid->start, CharacterUse::Sentinel, RfidStartSentinel);
    if (output.rfid->end) add(*output.rfid->end, CharacterUse::Sentinel, RfidEndSentinel);
    if (output.rfid->carriageReturn) add(CARRIAGE_RETURN, CharacterUse::CarriageReturn, RfidCrOn);
  }
  // The data alphabets follow the track numbers sent: track 1 brings its six-bit set, and any
  // other track brings digits and '='.
  const bool track1 = std::any_of(output.tracks.begin(), output.tracks.end(), [](const TrackOutput& t) { return t.Track() == 1; });
  const bool track23 = std::any_of(output.tracks.begin(), output.tracks.end(), [](const TrackOutput& t) { return t.Track() != 1; });
  if (track23) {
    for (char32_t c = U'0'; c <= U'9'; ++c) add(c, CharacterUse::TrackData, std::nullopt);
    add(TRACK_SEPARATOR, CharacterUse::TrackData, std::nullopt);
  }
  if (track1) {
    for (char32_t c = U' '; c <= U'_'; ++c) {
      if (InTrack1Alphabet(c)) add(c, CharacterUse::Track1Data, std::nullopt);
    }
  }
  if (output.rfid) {
    // Decimal output applies only to a UID, so memory is typed in hex and 'A' to 'F' are added.
    // The digits are tied to DecOutput only in decimal mode.
    const bool decimal = output.rfid->decimal && output.rfid->content == RfidContent::Uid;
    const std::optional<SettingId> setting = decimal ? std::optional(DecOutput) : std::nullopt;
    for (char32_t c = U'0'; c <= U'9'; ++c) add(c, CharacterUse::RfidData, setting);
    if (!decimal) {
      for (char32_t c = U'A'; c <= U'F'; ++c) add(c, CharacterUse::RfidData, std::nullopt);
    }
  }
  return typed;
}

}  // namespace cardsetup

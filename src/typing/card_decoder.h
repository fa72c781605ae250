// The decoder: what arrived for one card (characters, and where known the keys and times) set
// against what the reader's settings make it send. It splits the arrival into the parts the
// settings make the reader type and says for each whether it arrived as they say; finds the card
// number and the cardholder's name and masks them; renders a tag's number in each way the
// settings offer; and measures the gaps between characters against the character delay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "settings/setting_table.h"
#include "typing/desk_typing.h"
#include "typing/key_arrival.h"
#include "typing/reader_output.h"
#include "typing/secret_text.h"

namespace cardsetup {

enum class PartKind {
  StartSentinel,
  Data,            // a track's data, or the tag's number or memory
  EndSentinel,
  CarriageReturn,
  Extra,           // characters the settings do not make the reader send
};

enum class PartState {
  AsSet,       // arrived as the settings make the reader send it
  Changed,     // arrived, but as other characters (the desk's layout, or another setting on the reader)
  Missing,     // the settings make the reader send it, and it did not arrive
  Unexpected,  // arrived, and the settings do not make the reader send it
};

struct CardPart {
  PartKind kind;
  int track = 0;                     // 1 to 3 for a track's parts; 0 for the tag's and the package's
  std::optional<SettingId> setting;  // the setting that makes the reader send it, where one does
  SecretText expected;               // what the reader sends (for data: what it meant)
  SecretText arrived;                // what arrived, character for character (a dead key as nothing)
  SecretText masked;                 // what arrived, card number and name masked (data only)
  PartState state = PartState::AsSet;
};

enum class CardKind { Magnetic, Rfid, Unknown };

// A payment card's number (track 1 after its format code 'B', up to '^'; track 2 up to '=').
struct CardNumber {
  int track = 0;
  SecretText digits;
  SecretText masked;  // the first six and last four digits, the rest as '*'
  bool luhnValid = false;
};

// One way the reader can type a tag's number, and the settings that make it do so.
struct NumberRendering {
  SecretText text;
  bool decimal = false;   // "Dec Output enable" on
  bool reversed = false;  // "Reverse output" on
  bool asSet = false;     // the way the settings make the reader type it
};

// What is wrong with a tag's number as it arrived.
enum class NumberProblem {
  None,
  Empty,          // no digits arrived
  NotDecimal,     // hex digits arrived where "Dec Output enable" makes the reader type decimal
  NotHex,         // not the hex digits of a whole UID (4, 7 or 10 bytes): decimal, perhaps
  NotWholeBytes,  // memory data with an odd number of hex digits, or other characters
  TooLong,        // a decimal number beyond eight bytes
};

struct GapMeasure {
  int count = 0;           // gaps measured (characters less one)
  std::int64_t shortestMs = 0;
  std::int64_t typicalMs = 0;  // the median
  std::int64_t longestMs = 0;
  int expectedMs = 0;      // "Character Delay (100ms)" in milliseconds
  std::int64_t toleranceMs = 0;
  bool asSet = true;       // the typical gap within the tolerance of the delay
};

struct DecodedCard {
  CardKind kind = CardKind::Unknown;
  std::vector<CardPart> parts;            // in the order they arrived; missing ones where they belong
  std::vector<int> absentTracks;          // tracks the settings send that this card did not carry
  std::optional<CardNumber> number;
  std::optional<SecretText> holderName;   // track 1's name field, as the reader means it
  std::optional<SecretText> maskedName;   // the same with each word's first letter alone shown
  std::vector<NumberRendering> renderings;  // a tag's UID in every way the settings offer
  NumberProblem numberProblem = NumberProblem::None;
  std::optional<GapMeasure> gaps;          // where every arrival had a time
  std::size_t arrivals = 0;                // characters (key presses) that arrived

  // Every part as set, the tag's number as the settings make the reader type it, the gaps as
  // the character delay makes them.
  bool AsSet() const;
  // The parts that did not arrive as set.
  std::vector<const CardPart*> Differing() const;
};

// Decodes one card's arrivals. `desk` is the layout the characters arrived through where the
// arrivals carry no keys (a desk with no layout: what arrived is what the reader meant).
DecodedCard DecodeCard(const KeyArrivals& arrivals, const ReaderOutput& output, const DeskTranslation& desk = {});

}  // namespace cardsetup

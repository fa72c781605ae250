// The decoder against a table of arrivals: the factory settings and others, tracks the card does
// not carry, sentinels a layout changed, carriage returns per track or per package, and a tag's
// number in each rendering.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "typing/card_decoder.h"
#include "typing/desk_typing.h"
#include "typing/keyboard_layout.h"
#include "typing/reader_output.h"
#include "typing_records.h"

namespace cardsetup {
namespace {

using enum SettingId;
using typing_testing::FactoryWith;
using typing_testing::MASKED_NUMBER;
using typing_testing::TRACK1;
using typing_testing::TRACK2;
using typing_testing::TRACK3;
using typing_testing::Utf8;

std::u32string Swipe(std::initializer_list<std::u32string_view> pieces) {
  std::u32string text;
  for (const std::u32string_view piece : pieces) text += piece;
  return text;
}

// The three tracks with the factory sentinels, '%' and '?' for track 1 and ';' and '?' for tracks
// 2 and 3, and one carriage return after the whole package.
const std::u32string FACTORY_SWIPE = Swipe({U"%", TRACK1, U"?;", TRACK2, U"?;", TRACK3, U"?\r"});

// A part that did not arrive as set, in a word: "end1 changed", "cr0 missing", "extra unexpected".
std::string Word(const CardPart& part) {
  // Both arrays are indexed by the enum's numeric value, so their order must follow PartKind and
  // PartState. For example, kind End on track 1 in state Changed gives "end1 changed".
  static const char* kKinds[] = {"start", "data", "end", "cr", "extra"};
  static const char* kStates[] = {"as set", "changed", "missing", "unexpected"};
  std::string word = kKinds[static_cast<int>(part.kind)];
  // Extra parts carry no track, so their word is just "extra".
  if (part.kind != PartKind::Extra) word += std::to_string(part.track);
  return word + " " + kStates[static_cast<int>(part.state)];
}

// Words come in the order Differing gives them, and the tests compare ordered vectors, so that
// order is part of what they check.
std::vector<std::string> DifferingWords(const DecodedCard& card) {
  std::vector<std::string> words;
  for (const CardPart* part : card.Differing()) words.push_back(Word(*part));
  return words;
}

struct ArrivalCase {
  const char* name;
  SettingsRecord record;
  std::u32string arrival;
  const char* deskLayout;  // the layout the arrival came through, for the decoder; nullptr: none given
  CardKind kind;
  std::vector<std::string> differing;
  std::vector<int> absentTracks;
  bool numberFound = true;  // a magnetic card's number, found where the reader meant '^' or '='
};

// gtest prints a parameter through this, so a failing row shows its name rather than the bytes of
// its record and arrival.
void PrintTo(const ArrivalCase& c, std::ostream* out) { *out << c.name; }

class ArrivalTable : public testing::TestWithParam<ArrivalCase> {};

TEST_P(ArrivalTable, SplitsTheArrivalIntoPartsAsTheSettingsSay) {
  const ArrivalCase& c = GetParam();
  std::unique_ptr<KeyboardLayout> layout;
  DeskTranslation desk;
  // When a row names no layout, desk stays default-constructed and the decoder is given no layout.
  if (c.deskLayout != nullptr) {
    // The name is dereferenced unchecked, so every row's deskLayout must parse.
    layout = KeyboardLayout::Load(*LayoutName::Parse(c.deskLayout));
    ASSERT_NE(layout, nullptr);
    desk = DeskTranslation(*layout);
  }
  const DecodedCard card = DecodeCard(ArrivalsOfText(c.arrival), ReaderOutputOf(c.record), desk);
  EXPECT_EQ(card.kind, c.kind);
  EXPECT_EQ(DifferingWords(card), c.differing);
  EXPECT_EQ(card.absentTracks, c.absentTracks);
  // Across the whole table, AsSet must be true exactly when no part differs.
  EXPECT_EQ(card.AsSet(), c.differing.empty());
  // ASSERT rather than EXPECT, so that number is never dereferenced when it is absent.
  ASSERT_EQ(card.number.has_value(), c.numberFound);
  if (c.numberFound) {
    EXPECT_EQ(card.number->masked, MASKED_NUMBER);
    EXPECT_TRUE(card.number->luhnValid);
  }
}

// Turns off the carriage return after the package and turns one on after each of tracks 1 to 3.
const SettingsRecord PER_TRACK_CR = FactoryWith({{CrEndOfPackage, 0}, {CrEndOfTrack1, 1}, {CrEndOfTrack2, 1}, {CrEndOfTrack3, 1}});
// Track 1 between '!' and '$', track 2 between '#' and '$', and track 3 turned off.
const SettingsRecord OWN_SENTINELS = FactoryWith({{Track1StartSentinel, '!'}, {Track1EndSentinel, '$'}, {Track2StartSentinel, '#'},
                                                  {Track2EndSentinel, '$'}, {Track3, 0}});

// What a German desk types for the factory swipe without key codes: ';' as 'ö', '?' as '_', '^'
// as '&', '/' as '-', and '=' as its dead key's accent followed by the next digit.
const std::u32string GERMAN_SWIPE =
    U"%B4111111111111111&DOE-JOHN&2512101000_\u00F64111111111111111\u00B42512101000_\u00F60112345678901234567890\u00B412345_\r";

// Some rows traced: CarriageReturnOfTrack2Missing leaves out the "\r" after track 2, so only cr2
// is missing. PerTrackWherePackageIsSet sends a carriage return after track 1 that the factory
// settings do not expect, so it is one extra part, and track 3 is absent. GermanDeskUnnamed cuts
// the arrival before 'ö', track 2's start, so only track 1 arrives and its '_' end counts as
// changed.
INSTANTIATE_TEST_SUITE_P(
    Decoder, ArrivalTable,
    testing::Values(
        ArrivalCase{"FactoryAllTracks", MakeFactoryDefaults(), FACTORY_SWIPE, nullptr, CardKind::Magnetic, {}, {}},
        ArrivalCase{"FactoryWithoutTrack3", MakeFactoryDefaults(), Swipe({U"%", TRACK1, U"?;", TRACK2, U"?\r"}), nullptr,
                    CardKind::Magnetic, {}, {3}},
        ArrivalCase{"FactoryTrack2Only", MakeFactoryDefaults(), Swipe({U";", TRACK2, U"?\n"}), nullptr, CardKind::Magnetic, {}, {1, 3}},
        ArrivalCase{"CarriageReturnPerTrack", PER_TRACK_CR, Swipe({U"%", TRACK1, U"?\r;", TRACK2, U"?\r;", TRACK3, U"?\r"}), nullptr,
                    CardKind::Magnetic, {}, {}},
        ArrivalCase{"CarriageReturnOfTrack2Missing", PER_TRACK_CR, Swipe({U"%", TRACK1, U"?\r;", TRACK2, U"?;", TRACK3, U"?\r"}),
                    nullptr, CardKind::Magnetic, {"cr2 missing"}, {}},
        ArrivalCase{"PerTrackWherePackageIsSet", MakeFactoryDefaults(), Swipe({U"%", TRACK1, U"?\r;", TRACK2, U"?\r"}), nullptr,
                    CardKind::Magnetic, {"extra unexpected"}, {3}},
        ArrivalCase{"OwnSentinels", OWN_SENTINELS, Swipe({U"!", TRACK1, U"$#", TRACK2, U"$\r"}), nullptr, CardKind::Magnetic, {}, {}},
        ArrivalCase{"FactorySentinelsWhereOwnAreSet", OWN_SENTINELS, Swipe({U"%", TRACK1, U"?;", TRACK2, U"?\r"}), nullptr,
                    CardKind::Magnetic, {"start1 changed", "end1 changed", "start2 changed", "end2 changed"}, {}},
        ArrivalCase{"GermanDeskNamed", MakeFactoryDefaults(), GERMAN_SWIPE, "de", CardKind::Magnetic,
                    {"data1 changed", "end1 changed", "start2 changed", "data2 changed", "end2 changed", "start3 changed",
                     "data3 changed", "end3 changed"},
                    {}},
        // Without the layout named, the '^' that arrived as '&' leaves no number to be found.
        ArrivalCase{"GermanDeskUnnamed", MakeFactoryDefaults(), GERMAN_SWIPE.substr(0, GERMAN_SWIPE.find(U'\u00F6')) + U"\r", nullptr,
                    CardKind::Magnetic, {"end1 changed"}, {2, 3}, false}),
    [](const testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

TEST(Decoder, SaysWhatEachPartExpectedAndWhatArrived) {
  const auto layout = KeyboardLayout::Load({"de", ""});
  ASSERT_NE(layout, nullptr);
  const DecodedCard card = DecodeCard(ArrivalsOfText(GERMAN_SWIPE), ReaderOutputOf(MakeFactoryDefaults()), DeskTranslation(*layout));
  const CardPart* start2 = nullptr;
  // Only the differing parts are searched, so a track-2 start that arrived as set would leave
  // start2 null and stop the test.
  for (const CardPart* part : card.Differing()) {
    if (part->kind == PartKind::StartSentinel && part->track == 2) start2 = part;
  }
  ASSERT_NE(start2, nullptr);
  // A differing part names the setting it came from, here the track 2 start sentinel, besides what
  // was expected and what arrived.
  EXPECT_EQ(start2->setting, Track2StartSentinel);
  EXPECT_EQ(start2->expected, U";");
  EXPECT_EQ(start2->arrived, U"\u00F6");
}

// The keys a desk hands over say what the reader meant, whatever the layout made of them: a
// dead key that typed nothing still counts as the reader's '='.
TEST(Decoder, ReadsTheReadersKeysWhereTheDeskGivesThem) {
  const auto layout = KeyboardLayout::Load({"de", ""});
  ASSERT_NE(layout, nullptr);
  const DecodedCard card = DecodeCard(typing_testing::TypedOn(*layout, FACTORY_SWIPE), ReaderOutputOf(MakeFactoryDefaults()));
  ASSERT_TRUE(card.number.has_value());
  EXPECT_EQ(card.number->masked, MASKED_NUMBER);
  EXPECT_TRUE(card.absentTracks.empty());
  // The number is found and every track is present, yet the card is not as set, because the
  // characters that arrived differ from the ones the settings give.
  EXPECT_FALSE(card.AsSet());
  // Track 2's data part is found by kind and track rather than by position among the parts.
  const auto data2 = std::find_if(card.parts.begin(), card.parts.end(), [](const CardPart& p) { return p.kind == PartKind::Data && p.track == 2; });
  ASSERT_NE(data2, card.parts.end());
  EXPECT_EQ(data2->expected, TRACK2);
  EXPECT_EQ(data2->state, PartState::Changed);
  EXPECT_NE(data2->arrived.find(U'\0'), std::u32string::npos) << "the dead key typed nothing";
}

TEST(Decoder, MasksTheNumberAndTheNameInWhatItShows) {
  const DecodedCard card = DecodeCard(ArrivalsOfText(FACTORY_SWIPE), ReaderOutputOf(MakeFactoryDefaults()));
  ASSERT_TRUE(card.maskedName.has_value());
  EXPECT_EQ(*card.holderName, U"DOE/JOHN");
  EXPECT_EQ(*card.maskedName, U"D**/J***");
  std::vector<std::u32string> shown;
  for (const CardPart& part : card.parts) {
    if (part.kind == PartKind::Data) shown.emplace_back(part.masked);
  }
  // Track 1 keeps format code B, the masked number and the name's initials; track 3 is all stars
  // except its '='.
  EXPECT_EQ(shown, (std::vector<std::u32string>{U"B411111******1111^D**/J***^**********", U"411111******1111=**********",
                                                U"**********************=*****"}));
}

TEST(Decoder, GivesTheLuhnCheckOfANumberThatFailsIt) {
  // The valid test number with its last digit changed from 1 to 2, so the number is still found
  // and masked, and only the Luhn check fails.
  const std::u32string swipe = U";4111111111111112=2512101000?\r";
  const DecodedCard card = DecodeCard(ArrivalsOfText(swipe), ReaderOutputOf(MakeFactoryDefaults()));
  ASSERT_TRUE(card.number.has_value());
  EXPECT_EQ(card.number->masked, U"411111******1112");
  EXPECT_FALSE(card.number->luhnValid);
}

// A track 3 is told from a track 2 with the same sentinels by its length.
TEST(Decoder, TakesDataTooLongForTrack2AsTrack3) {
  // 60 digits between ';' and '?', longer than the existing comment lets a track 2 be, so the
  // decoder takes them as track 3, with tracks 1 and 2 absent and nothing differing.
  const std::u32string data(60, U'7');
  const DecodedCard card = DecodeCard(ArrivalsOfText(U";" + data + U"?\r"), ReaderOutputOf(MakeFactoryDefaults()));
  EXPECT_TRUE(card.AsSet());
  EXPECT_EQ(card.absentTracks, (std::vector<int>{1, 2}));
}

struct TagCase {
  const char* name;
  bool decimal;
  bool reversed;
  std::u32string arrival;
  NumberProblem problem;
};

void PrintTo(const TagCase& c, std::ostream* out) { *out << c.name; }

class TagTable : public testing::TestWithParam<TagCase> {};

// A tag whose UID is 04 A2 3B 7C, in each rendering the settings make.
TEST_P(TagTable, ReadsTheNumberAndRendersItEveryWay) {
  const TagCase& c = GetParam();
  // Decimal and reverse output come from the row; both tag sentinels are turned on, as '[' and
  // ']', to frame the arrival.
  const SettingsRecord record = FactoryWith({{DecOutput, c.decimal}, {ReverseOutput, c.reversed}, {RfidStartSentinelOn, 1},
                                            {RfidStartSentinel, '['}, {RfidEndSentinelOn, 1}, {RfidEndSentinel, ']'}});
  const DecodedCard card = DecodeCard(ArrivalsOfText(U"[" + c.arrival + U"]\r"), ReaderOutputOf(record));
  EXPECT_EQ(card.kind, CardKind::Rfid);
  EXPECT_TRUE(card.Differing().empty());
  EXPECT_EQ(card.numberProblem, c.problem);
  EXPECT_EQ(card.AsSet(), c.problem == NumberProblem::None);
  std::vector<std::u32string> texts;
  for (const NumberRendering& r : card.renderings) {
    texts.emplace_back(r.text);
    // Exactly one rendering is as set, the one whose decimal and reversed flags match the row's
    // settings.
    EXPECT_EQ(r.asSet, r.decimal == c.decimal && r.reversed == c.reversed) << Utf8(r.text);
  }
  // Always in this order: hex, hex reversed, decimal, decimal reversed. 0x04A23B7C is 77740924,
  // padded to ten digits; the reversed bytes 7C 3B A2 04 give 0x7C3BA204, which is 2084282884.
  EXPECT_EQ(texts, (std::vector<std::u32string>{U"04A23B7C", U"7C3BA204", U"0077740924", U"2084282884"}));
}

// DecimalUnpadded shows that the leading zeros may be left out. The last two rows still render all
// four ways, but they name a NumberProblem, so the card is not as set.
INSTANTIATE_TEST_SUITE_P(Decoder, TagTable,
                         testing::Values(TagCase{"Hex", false, false, U"04A23B7C", NumberProblem::None},
                                         TagCase{"HexReversed", false, true, U"7C3BA204", NumberProblem::None},
                                         TagCase{"Decimal", true, false, U"0077740924", NumberProblem::None},
                                         TagCase{"DecimalUnpadded", true, false, U"77740924", NumberProblem::None},
                                         TagCase{"DecimalReversed", true, true, U"2084282884", NumberProblem::None},
                                         TagCase{"DecimalWhereHexIsSet", false, false, U"0077740924", NumberProblem::NotHex},
                                         TagCase{"HexWhereDecimalIsSet", true, false, U"04A23B7C", NumberProblem::NotDecimal}),
                         [](const testing::TestParamInfo<TagCase>& info) { return std::string(info.param.name); });

TEST(Decoder, NamesTheTagsSentinelAndCarriageReturnWhenTheyDoNotCome) {
  const SettingsRecord record = FactoryWith({{RfidStartSentinelOn, 1}, {RfidStartSentinel, '['}});
  // Only the start sentinel is on, and the arrival has neither '[' nor a carriage return. Tag
  // parts use track 0, so the words are start0 and cr0.
  const DecodedCard card = DecodeCard(ArrivalsOfText(U"04A23B7C"), ReaderOutputOf(record));
  EXPECT_EQ(card.kind, CardKind::Rfid);
  EXPECT_EQ(DifferingWords(card), (std::vector<std::string>{"start0 missing", "cr0 missing"}));
  EXPECT_EQ(card.Differing()[0]->setting, RfidStartSentinel);
  // The start comes before the carriage return, and each names its own setting: RfidStartSentinel,
  // and RfidCrOn for the return.
  EXPECT_EQ(card.Differing()[1]->setting, RfidCrOn);
}

TEST(Decoder, MeasuresTheGapsAgainstTheCharacterDelay) {
  const SettingsRecord record = MakeFactoryDefaults();  // 300 ms
  // Nine arrivals, the eight characters and the carriage return, are given times 310 ms apart, and
  // the test expects eight gaps.
  const KeyArrivals paced = typing_testing::Timed(ArrivalsOfText(U"04A23B7C\r"), 310);
  const DecodedCard asSet = DecodeCard(paced, ReaderOutputOf(record));
  ASSERT_TRUE(asSet.gaps.has_value());
  EXPECT_EQ(asSet.gaps->count, 8);
  EXPECT_EQ(asSet.gaps->typicalMs, 310);
  EXPECT_EQ(asSet.gaps->expectedMs, 300);
  // 310 ms against a set 300 ms still counts as set.
  EXPECT_TRUE(asSet.AsSet());

  // At 8 ms the gaps are far below the 300 ms delay, so the gaps and the whole card are not as
  // set.
  const DecodedCard hurried = DecodeCard(typing_testing::Timed(ArrivalsOfText(U"04A23B7C\r"), 8), ReaderOutputOf(record));
  ASSERT_TRUE(hurried.gaps.has_value());
  EXPECT_FALSE(hurried.gaps->asSet);
  EXPECT_FALSE(hurried.AsSet());

  EXPECT_FALSE(DecodeCard(ArrivalsOfText(U"04A23B7C\r"), ReaderOutputOf(record)).gaps.has_value()) << "no times, nothing measured";
}

TEST(Decoder, TakesEverythingAsUnexpectedWhenTheReaderSendsNothing) {
  // Both auto-read settings off, so no output is expected and the whole arrival becomes a single
  // extra part of an Unknown card.
  const SettingsRecord record = FactoryWith({{MagCardAutoRead, 0}, {RfidAutoRead, 0}});
  const DecodedCard card = DecodeCard(ArrivalsOfText(U"1234\r"), ReaderOutputOf(record));
  EXPECT_EQ(card.kind, CardKind::Unknown);
  EXPECT_EQ(DifferingWords(card), std::vector<std::string>{"extra unexpected"});
  EXPECT_FALSE(card.AsSet());
}

}  // namespace
}  // namespace cardsetup

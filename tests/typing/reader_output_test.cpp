// What a record makes the reader type, read through the setting table and its rules.
#include <gtest/gtest.h>

#include "settings/setting_table.h"
#include "typing/reader_output.h"
#include "typing_records.h"

namespace cardsetup {
namespace {

using enum SettingId;
using typing_testing::FactoryWith;

// Factory settings give three tracks, starting '%' and ';' and ending '?', one carriage return
// after the package, hex RFID UID with a return and no start sentinel, and 300 ms between
// characters.
TEST(ReaderOutput, OfTheFactorySettings) {
  const ReaderOutput output = ReaderOutputOf(MakeFactoryDefaults());
  ASSERT_EQ(output.tracks.size(), 3u);
  EXPECT_EQ(output.tracks[0].start, U'%');
  EXPECT_EQ(output.tracks[1].start, U';');
  EXPECT_EQ(output.tracks[2].end, U'?');
  EXPECT_TRUE(output.carriageReturnAfterPackage);
  EXPECT_EQ(output.MagneticCarriageReturns(), 1);
  ASSERT_TRUE(output.rfid.has_value());
  EXPECT_EQ(output.rfid->content, RfidContent::Uid);
  EXPECT_FALSE(output.rfid->start.has_value());
  EXPECT_TRUE(output.rfid->carriageReturn);
  EXPECT_FALSE(output.rfid->decimal);
  EXPECT_EQ(output.characterDelayMs, 300);
}

TEST(ReaderOutput, FollowsTheRecordRules) {
  // Per-track carriage returns count only without the package's; a sentinel byte of 0 is none.
  const ReaderOutput perTrack = ReaderOutputOf(FactoryWith({{CrEndOfPackage, 0}, {CrEndOfTrack2, 1}, {Track3, 0}, {Track1EndSentinel, 0}}));
  // Track3 at 0 drops that track, so tracks 1 and 2 sit at indexes 0 and 1.
  ASSERT_EQ(perTrack.tracks.size(), 2u);
  EXPECT_FALSE(perTrack.tracks[0].end.has_value());
  EXPECT_FALSE(perTrack.tracks[0].carriageReturn);
  EXPECT_TRUE(perTrack.tracks[1].carriageReturn);
  // The one return counted is track 2's, since the package's is off.
  EXPECT_EQ(perTrack.MagneticCarriageReturns(), 1);
  EXPECT_FALSE(ReaderOutputOf(FactoryWith({{CrEndOfTrack2, 1}})).tracks[1].carriageReturn) << "held back by the package's";

  // Without magnetic reading no track is sent, whatever the track bits hold; "Dec Output enable"
  // needs RFID reading, and memory reading loses to UID reading.
  EXPECT_TRUE(ReaderOutputOf(FactoryWith({{MagCardAutoRead, 0}})).tracks.empty());
  EXPECT_FALSE(ReaderOutputOf(FactoryWith({{RfidAutoRead, 0}, {DecOutput, 1}})).rfid.has_value());
  // With both UID and memory reading on, UID wins; memory content shows only once UID reading is
  // off.
  EXPECT_EQ(ReaderOutputOf(FactoryWith({{MemoryAutoRead, 1}})).rfid->content, RfidContent::Uid);
  EXPECT_EQ(ReaderOutputOf(FactoryWith({{UidAutoRead, 0}, {MemoryAutoRead, 1}})).rfid->content, RfidContent::Memory);

  // The start sentinel's flag is turned on with '['; the end sentinel gets ']' but its own flag
  // stays at the factory value.
  const ReaderOutput tag = ReaderOutputOf(FactoryWith({{RfidStartSentinelOn, 1}, {RfidStartSentinel, '['}, {RfidEndSentinel, ']'},
                                                       {DecOutput, 1}, {ReverseOutput, 1}}));
  EXPECT_EQ(tag.rfid->start, U'[');
  EXPECT_FALSE(tag.rfid->end.has_value()) << "its flag is off";
  EXPECT_TRUE(tag.rfid->decimal);
  EXPECT_TRUE(tag.rfid->reversed);
}

// Each character comes with its use, so the same character can be checked as data or sentinel; '='
// is track data (the track 2 separator), while '^' appears as track 1 data.
TEST(ReaderOutput, ListsEveryCharacterTheReaderTypes) {
  const auto typed = CharactersTyped(ReaderOutputOf(FactoryWith({{DecOutput, 1}})));
  const auto has = [&](char32_t c, CharacterUse use) {
    return std::any_of(typed.begin(), typed.end(), [&](const ReaderCharacter& r) { return r.character == c && r.use == use; });
  };
  EXPECT_TRUE(has(U';', CharacterUse::Sentinel));
  EXPECT_TRUE(has(U'\r', CharacterUse::CarriageReturn));
  EXPECT_TRUE(has(U'=', CharacterUse::TrackData));
  EXPECT_TRUE(has(U'^', CharacterUse::Track1Data));
  EXPECT_FALSE(has(U'?', CharacterUse::Track1Data)) << "the card's own end sentinel is no data";
  EXPECT_TRUE(has(U'7', CharacterUse::RfidData));
  EXPECT_FALSE(has(U'A', CharacterUse::RfidData)) << "decimal output has no hex letters";
}

}  // namespace
}  // namespace cardsetup

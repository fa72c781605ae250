// What a window shows of a card: the arrival as it came, part by part, the data masked as the
// decoder masks it unless shown, and carriage returns, dead keys and control characters visible.
#include <gtest/gtest.h>

#include "typing/arrival_shown.h"
#include "typing/keyboard_layout.h"
#include "typing/reader_output.h"
#include "typing_records.h"

namespace cardsetup {
namespace {

using typing_testing::TRACK1;
using typing_testing::TRACK2;
using typing_testing::Utf8;

TEST(ArrivalShown, IsTheArrivalPartByPartMaskedUnlessShown) {
  const auto german = KeyboardLayout::Load({"de", ""});
  ASSERT_NE(german, nullptr);
  const std::u32string swipe = std::u32string(U"%") + TRACK1 + U"?;" + TRACK2 + U"?\r";
  const DecodedCard card = DecodeCard(typing_testing::TypedOn(*german, swipe), ReaderOutputOf(MakeFactoryDefaults()));
  // '^' as '&', '/' as '-', '?' as '_', ';' as 'ö'; '=' is a dead key that typed nothing.
  EXPECT_EQ(Utf8(ArrivalShown(card, false)), "%B411111******1111&D**-J***&**********_\u00F6411111******1111\u2205**********_\u21B5\n");
  EXPECT_EQ(Utf8(ArrivalShown(card, true)), "%B4111111111111111&DOE-JOHN&2512101000_\u00F64111111111111111\u22052512101000_\u21B5\n");
}

TEST(ArrivalShown, MasksCharactersNoPartAccountsFor) {
  // Track 2 with a carriage return after it where the settings send one after the package only:
  // the stray digits and letters before it are masked like the data.
  const DecodedCard card = DecodeCard(ArrivalsOfText(U"XY12;" + std::u32string(TRACK2) + U"?\r"), ReaderOutputOf(MakeFactoryDefaults()));
  const std::string shown = Utf8(ArrivalShown(card, false));
  EXPECT_EQ(shown.find_first_of("0123456789XY"), std::string::npos) << shown;
  EXPECT_EQ(Utf8(ArrivalShown(card, true)).substr(0, 5), "XY12;");
}

TEST(ArrivalShown, ACardStillArrivingIsMaskedAndMadeVisible) {
  KeyArrivals arrivals = ArrivalsOfText(U";41=\r\x1B\x7F");
  arrivals.push_back(KeyArrival{0, std::nullopt, std::nullopt});  // a key that typed nothing
  EXPECT_EQ(Utf8(ArrivingShown(arrivals, false)), ";**=\u21B5\n\u241B\u2421\u2205");
  EXPECT_EQ(Utf8(ArrivingShown(arrivals, true)), ";41=\u21B5\n\u241B\u2421\u2205");
  EXPECT_EQ(Utf8(Visible(SecretText(U"?\r;"), false)), "?\u21B5;");
}

}  // namespace
}  // namespace cardsetup

// Where one card ends in a stream of arrivals.
#include <gtest/gtest.h>

#include "typing/card_collector.h"
#include "typing/typing_gaps.h"
#include "typing_records.h"

namespace cardsetup {
namespace {

using enum SettingId;
using typing_testing::FactoryWith;

// The number of arrivals after which the collector said the card ended; 0 for never.
std::size_t EndsAfter(CardCollector& collector, std::u32string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (collector.Add(KeyArrival{text[i], std::nullopt, std::nullopt})) return i + 1;
  }
  return 0;
}

TEST(CardCollector, EndsACardAtItsLastCarriageReturn) {
  CardCollector package(ReaderOutputOf(MakeFactoryDefaults()));
  EXPECT_EQ(EndsAfter(package, U"%B1^A^1?;1=1?\r;1=1?"), 14u);
  EXPECT_EQ(package.Take().size(), 14u);
  EXPECT_TRUE(package.Empty());

  CardCollector perTrack(ReaderOutputOf(FactoryWith({{CrEndOfPackage, 0}, {CrEndOfTrack1, 1}, {CrEndOfTrack2, 1}})));
  EXPECT_EQ(EndsAfter(perTrack, U"%B1^A^1?\r;1=1?;1=1?\r"), 20u) << "two carriage returns: tracks 1 and 2";
  perTrack.Take();
  // A tag is one line however many carriage returns a swipe has.
  EXPECT_EQ(EndsAfter(perTrack, U"04A23B7C\r"), 9u);
}

TEST(CardCollector, EndsACardAfterAPauseLongerThanTheDelayAllows) {
  const ReaderOutput output = ReaderOutputOf(FactoryWith({{CrEndOfPackage, 0}}));  // nothing ends it but a pause
  CardCollector collector(output);
  EXPECT_FALSE(collector.PauseEndsAtMs().has_value());
  EXPECT_FALSE(collector.Add(KeyArrival{U';', std::nullopt, 1000}));
  EXPECT_FALSE(collector.Add(KeyArrival{U'1', std::nullopt, 1300}));
  const std::int64_t limit = PauseEndingCardMs(300);
  EXPECT_GT(limit, 300 + GapToleranceMs(300));
  EXPECT_EQ(collector.PauseEndsAtMs(), 1300 + limit);
  EXPECT_FALSE(collector.PauseEnds(1300 + limit));
  EXPECT_TRUE(collector.PauseEnds(1300 + limit + 1));
}

}  // namespace
}  // namespace cardsetup

// One action's exchanges with a reader: the settling pause, the whole-record check and the retries.
#include "session/reader_exchange.h"

#include <gtest/gtest.h>

#include "link/reader_commands.h"
#include "link_bench.h"

namespace cardsetup {
namespace {

TEST(ReadSettings, WaitsTheSettlingPauseThenTakesTheWholeRecord) {
  LinkBench bench;
  const ReadOutcome outcome = ReadSettings(bench.link, bench.clock);
  ASSERT_EQ(outcome.status, STATUS_OK);
  ASSERT_TRUE(outcome.record.has_value());
  EXPECT_EQ(*outcome.record, ReaderRecord());
  // A reading at or past READ_SETTLE_MS shows that ReadSettings waited out the settling pause on
  // the clock it was given.
  EXPECT_GE(bench.clock.NowMs(), READ_SETTLE_MS);
  EXPECT_EQ(bench.reader.opens(), 1);
}

TEST(ReadSettings, AnAnswerShortOfAWholeRecordIsALinkFailure) {
  // Zero, one and one short of RECORD_SIZE cover the empty answer and the smallest and largest
  // short ones. Each must fail with no record, while received still counts the bytes that arrived.
  for (std::size_t bytes : {std::size_t{0}, std::size_t{1}, RECORD_SIZE - 1}) {
    LinkBench bench;
    bench.reader.model().readAnswerBytes = bytes;
    const ReadOutcome outcome = ReadSettings(bench.link, bench.clock);
    EXPECT_EQ(outcome.status, STATUS_LINK_FAILED) << bytes;
    EXPECT_FALSE(outcome.record.has_value()) << bytes;
    EXPECT_EQ(outcome.received, bytes);
  }
}

TEST(ReadSettings, NoReaderAndAReaderStatusComeBackAsTheyAre) {
  LinkBench unplugged;
  unplugged.reader.Unplug();
  EXPECT_EQ(ReadSettings(unplugged.link, unplugged.clock).status, STATUS_OPEN_FAILED);

  LinkBench refusing;
  refusing.reader.model().status = 0x42;
  const ReadOutcome outcome = ReadSettings(refusing.link, refusing.clock);
  EXPECT_EQ(outcome.status, 0x42);
  EXPECT_FALSE(outcome.record.has_value());
}

TEST(SendSettings, AsksForPacingOnlyWhenToldThenSendsOnce) {
  for (Pacing pacing : {Pacing::Ask, Pacing::Keep}) {
    LinkBench bench;
    ASSERT_EQ(SendSettings(bench.link, CallerRecord(), pacing), STATUS_OK);
    // With Pacing::Ask the pacing query takes one open before the write's own, and Pacing::Keep
    // skips it.
    EXPECT_EQ(bench.reader.opens(), pacing == Pacing::Ask ? 2 : 1);
    EXPECT_EQ(bench.reader.model().lastReceivedRecord, CallerRecord());
  }
}

TEST(SendSettings, EveryFailureIsRetriedUpToThreeTimesWithTheSameRecord) {
  LinkBench refusing;
  refusing.reader.model().status = 0x42;
  // The reader's own status comes back unchanged after the last attempt, and each attempt opens
  // the reader once.
  EXPECT_EQ(SendSettings(refusing.link, CallerRecord(), Pacing::Keep), 0x42);
  EXPECT_EQ(refusing.reader.opens(), WRITE_ATTEMPTS);
  // Each attempt carried the same 26 bytes: four reports of the same frame every time.
  const auto& reports = refusing.reader.writtenReports();
  ASSERT_EQ(reports.size(), 4u * WRITE_ATTEMPTS);
  // Report i is compared with report i % 4 of the first attempt, so report 9 is compared with
  // report 1; every later attempt repeats the first byte for byte.
  for (std::size_t i = 4; i < reports.size(); ++i) EXPECT_EQ(reports[i], reports[i % 4]) << i;

  LinkBench unplugged;
  unplugged.reader.Unplug();
  EXPECT_EQ(SendSettings(unplugged.link, CallerRecord(), Pacing::Ask), STATUS_OPEN_FAILED);
  // The pacing query's failed open does not end the send: each write attempt still tries its own
  // open, giving one more attempt than WRITE_ATTEMPTS.
  EXPECT_EQ(unplugged.reader.openAttempts(), 1 + WRITE_ATTEMPTS);
}

}  // namespace
}  // namespace cardsetup

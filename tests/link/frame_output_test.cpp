// An end asked for while a request frame goes out (as a second Ctrl-C asks for it) comes only
// after the frame's last output report, before the answer is awaited; asked for between frames,
// it comes at once.
#include "link/frame_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "link/reader_commands.h"
#include "link_bench.h"

namespace cardsetup {
namespace {

// What the end saw when it ran: the output reports the reader had by then. The end returns here,
// as only a test's end does; the program's own ends the process.
VirtualReader* g_reader = nullptr;
std::optional<std::size_t> g_reportsWhenEnded;
int g_ends = 0;
void RecordEnd() {
  ++g_ends;
  g_reportsWhenEnded = g_reader->writtenReports().size();
}

// Asks for the end as output report `atReport` (from 1) goes out.
class EndingTransport : public VirtualReader {
 public:
  EndingTransport(Clock& clock, int atReport) : VirtualReader(clock), atReport_(atReport) {}
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    const bool written = VirtualReader::WriteReportTimed(handle, buffer, length, timeoutMs);
    if (++reports_ == atReport_) EndBetweenFrames(RecordEnd);
    return written;
  }

 private:
  int atReport_;
  int reports_ = 0;
};

TEST(FrameOutput, AnEndWaitsForTheLastReportOfTheFrameGoingOut) {
  struct Case {
    int endAtReport;
    std::size_t reportsWhenEnded;
  };
  // WriteConfig's frame is four reports; the end asked for at any of them comes after the fourth.
  for (const Case c : {Case{1, 4}, Case{2, 4}, Case{4, 4}}) {
    SCOPED_TRACE(c.endAtReport);
    ManualClock clock;
    EndingTransport reader(clock, c.endAtReport);
    ReaderLink link(reader, clock);
    g_reader = &reader;
    g_reportsWhenEnded.reset();
    g_ends = 0;
    SettingsRecord record = CallerRecord();
    EXPECT_EQ(WriteConfig(link, record), STATUS_OK);
    EXPECT_EQ(g_ends, 1);
    EXPECT_EQ(g_reportsWhenEnded, c.reportsWhenEnded);
  }
}

TEST(FrameOutput, AnEndBetweenFramesComesAtOnce) {
  ManualClock clock;
  VirtualReader reader(clock);
  g_reader = &reader;
  g_reportsWhenEnded.reset();
  g_ends = 0;
  EndBetweenFrames(RecordEnd);
  EXPECT_EQ(g_ends, 1);
  EXPECT_EQ(g_reportsWhenEnded, 0u);
  // Used up: the next frame goes out as usual and ends nothing.
  ReaderLink link(reader, clock);
  SettingsRecord record;
  EXPECT_EQ(ReadConfig(link, record), STATUS_OK);
  EXPECT_EQ(g_ends, 1);
}

[[noreturn]] void EndWithThree() { std::_Exit(3); }

// Asked for before any frame has started in the process (a fresh one: the death test's), the end
// comes at once; once a frame has gone out it is refused, nothing ends, and frames go on.
TEST(FrameOutputDeathTest, AnEndBeforeAnyFrameComesOnlyWhileNoneHasGoneOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndBeforeAnyFrame(EndWithThree), testing::ExitedWithCode(3), "");
  ManualClock clock;
  VirtualReader reader(clock);
  ReaderLink link(reader, clock);
  SettingsRecord record;
  ASSERT_EQ(ReadConfig(link, record), STATUS_OK);
  EXPECT_FALSE(EndBeforeAnyFrame(EndWithThree));
  EXPECT_EQ(ReadConfig(link, record), STATUS_OK);
}

}  // namespace
}  // namespace cardsetup

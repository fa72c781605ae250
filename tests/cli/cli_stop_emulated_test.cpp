// Ctrl-C while the program, run as a user runs it, waits for a reader's answer: through real
// hidapi to readers emulated here (ctest sets the umockdev preload; the child inherits it and the
// testbed). A reader that answers late holds its answer until the program has taken the signal,
// which it says on standard error; nothing waits on a guessed delay.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "child_program.h"
#include "cli/settings_source.h"
#include "settings/profile.h"
#include "cli_fixture.h"
#include "emulated_usb_device.h"
#include "sample_descriptors.h"

namespace cardsetup::cli_testing {
namespace {

const EmulatedInterface READER{VENDOR_READER_DESCRIPTOR, true};
constexpr char STOPPING[] = "stopping once the exchange with the reader in progress is complete";
// Requests of a write: the read for the history, the pacing query, the write, the read-back.
constexpr int PACING_QUERY = 2;
constexpr int WRITE = 3;
constexpr int WRITES_OF_A_CHECKED_WRITE = 1 + 1 + 4 + 1;  // output reports

std::string SavedProfile(const TempFolder& folder) { return folder.File("profile.json", ProfileText(DistinctRecord())); }

// Watch's normal end is Ctrl-C: one that comes while the reader's answer to the write is awaited
// lets the write finish and be read back, and the watch ends with the reader done.
TEST(EmulatedStop, WatchCountsAReaderDoneThatAnsweredAfterCtrlC) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "W1", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  TempFolder folder;
  const std::string profile = SavedProfile(folder);
  device.HoldAnswersFrom(0, WRITE);
  ChildProgram watch({"watch", profile, "--include-present", "--poll"});
  ASSERT_TRUE(WaitUntil([&] { return device.requests(0) == WRITE; })) << watch.err();
  watch.Signal(SIGINT);
  ASSERT_TRUE(watch.WaitForErr(STOPPING)) << watch.err();
  device.ReleaseAnswers(0);

  EXPECT_EQ(watch.Wait(), 0) << watch.err();
  EXPECT_TRUE(std::regex_search(watch.out(), std::regex("  /dev/hidraw0  W1  done\n"))) << watch.out();
  EXPECT_NE(watch.out().find("Stopped: 1 reader done, 0 failed."), std::string::npos) << watch.out();
  EXPECT_EQ(device.writes(0), WRITES_OF_A_CHECKED_WRITE);  // the write was not cut short and sent again
  device.WithModel(0, [](ReaderModel& m) { EXPECT_EQ(m.record, DistinctRecord()); });
}

// Under --all, Ctrl-C while one reader awaits its write's answer and the other its pacing query's:
// the first is written and read back, the second gets nothing more, and the status is 130.
TEST(EmulatedStop, WriteAllStopsBeforeTheReaderThatWasNotWritten) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "A1", .interfaces = {READER}},
                                                    {.serial = "B1", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  TempFolder folder;
  const std::string profile = SavedProfile(folder);
  device.HoldAnswersFrom(0, WRITE);
  device.HoldAnswersFrom(1, PACING_QUERY);
  ChildProgram write({"write", profile, "--all"});
  ASSERT_TRUE(WaitUntil([&] { return device.requests(0) == WRITE && device.requests(1) == PACING_QUERY; })) << write.err();
  write.Signal(SIGINT);
  ASSERT_TRUE(write.WaitForErr(STOPPING)) << write.err();
  device.ReleaseAnswers(0);
  device.ReleaseAnswers(1);

  EXPECT_EQ(write.Wait(), 130) << write.err();
  EXPECT_TRUE(std::regex_search(write.out(), std::regex("1 +/dev/hidraw0 +A1 +done\n"))) << write.out();
  EXPECT_TRUE(std::regex_search(write.out(), std::regex("2 +/dev/hidraw1 +B1 +stopped\n"))) << write.out();
  EXPECT_EQ(device.writes(0), WRITES_OF_A_CHECKED_WRITE);
  device.WithModel(0, [](ReaderModel& m) { EXPECT_EQ(m.record, DistinctRecord()); });
  EXPECT_EQ(device.writes(1), 1 + 1);  // the history's read and the pacing query
  EXPECT_EQ(device.LastReceived(1), std::nullopt);
}

// A second Ctrl-C does not wait for the answer: the program ends at once, saying so, after the
// write's whole frame went out.
TEST(EmulatedStop, ASecondCtrlCEndsAtOnce) {
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  TempFolder folder;
  const std::string profile = SavedProfile(folder);
  device.HoldAnswersFrom(0, WRITE);
  ChildProgram write({"write", profile});
  ASSERT_TRUE(WaitUntil([&] { return device.requests(0) == WRITE; })) << write.err();
  write.Signal(SIGINT);
  ASSERT_TRUE(write.WaitForErr(STOPPING)) << write.err();
  write.Signal(SIGINT);

  EXPECT_EQ(write.Wait(), 130) << write.err();
  EXPECT_NE(write.err().find("card-setup-cli: ended at once: "), std::string::npos) << write.err();
  EXPECT_EQ(device.writes(0), 1 + 1 + 4);
}

// `sleep 30 | card-setup-cli set password=-`: while the program waits for its standard input,
// nothing has gone to a reader, so there is no exchange to let finish; the first signal ends it at
// once, and the reader never hears of it.
TEST(EmulatedStop, AFirstSignalBeforeAnythingWasSentEndsAtOnce) {
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  device.WithModel(0, [](ReaderModel& m) { m.record = DistinctRecord(); });
  for (const auto& [signal, status] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}}) {
    SCOPED_TRACE(signal);
    int input[2];
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    ChildProgram set({"set", "password=-", "characterDelay=9"}, {}, input[0]);
    ::close(input[0]);
    // Once its handler is in place the signal is the program's to take, not the default action's.
    ASSERT_TRUE(WaitUntil([&] { return CatchesSignal(set.pid(), signal); })) << set.err();
    set.Signal(signal);
    EXPECT_EQ(set.Wait(), status) << set.err();  // the pipe is still open: nothing else ends the wait
    EXPECT_NE(set.err().find("card-setup-cli: ended at once: nothing had been sent to a reader\n"), std::string::npos) << set.err();
    ::close(input[1]);
  }
  EXPECT_EQ(device.opens(0), 0);
  EXPECT_EQ(device.writes(0), 0);
  device.WithModel(0, [](ReaderModel& m) { EXPECT_EQ(m.record, DistinctRecord()); });
}

}  // namespace
}  // namespace cardsetup::cli_testing

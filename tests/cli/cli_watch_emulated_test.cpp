// `watch` through real hidapi to readers emulated with umockdev: without a udev daemon it says so
// at once; --poll finds a reader plugged in later by listing the readers; a reader present at
// the start whose plug-in is also reported as an arrival is written once. Ctrl-C ends each watch.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <regex>
#include <string>
#include <thread>

#include "child_program.h"
#include "cli/exit_codes.h"
#include "link/reader_directory.h"
#include "cli/settings_source.h"
#include "settings/profile.h"
#include "cli_fixture.h"
#include "emulated_usb_device.h"
#include "link/reader_directory.h"
#include "sample_descriptors.h"

namespace cardsetup::cli_testing {
namespace {

const EmulatedInterface READER{VENDOR_READER_DESCRIPTOR, true};
// Output reports: the history's read, the pacing query, the write, the read-back.
constexpr int WRITES_OF_A_CHECKED_WRITE = 1 + 1 + 4 + 1;

std::string SavedProfile(const TempFolder& folder) { return folder.File("profile.json", ProfileText(DistinctRecord())); }

TEST(EmulatedWatch, WithoutAUdevDaemonItSaysSoAtOnce) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  TempFolder folder;
  HidapiReaderDirectory access;
  access.udevControl = (folder.path() / "control").string();  // no daemon made it
  const CliResult r = RunCliWith(access, {"watch", SavedProfile(folder), "--include-present"});
  EXPECT_EQ(r.code, EXIT_NO_READER);
  EXPECT_EQ(r.err, "card-setup-cli: cannot watch for readers being plugged in: no udev daemon is running (there is no " +
                       access.udevControl + "), so none would ever be reported; use --poll to look for them every half "
                       "second instead\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(device.opens(0), 0);
}

// A clock for the polling that the test moves, from its own thread.
class SteppedClock : public Clock {
 public:
  std::uint64_t NowMs() override { return now_.load(); }
  void SleepMs(std::uint32_t ms) override { now_ += ms; }
  void Advance(std::uint64_t ms) { now_ += ms; }

 private:
  std::atomic<std::uint64_t> now_{0};
};

// Runs `watch` on a thread of its own; Stop() is Ctrl-C.
class WatchThread {
 public:
  WatchThread(ReaderDirectory& access, std::vector<std::string> args)
      : thread_([this, &access, args] { result_ = RunCliWith(access, args); }) {}
  const CliResult& Stop() {
    ::kill(::getpid(), SIGINT);
    thread_.join();
    return result_;
  }

 private:
  CliResult result_;
  std::thread thread_;
};

TEST(EmulatedWatch, PollWritesAReaderPluggedInLater) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "P1", .interfaces = {READER}, .pluggedIn = false}});
  REQUIRE_EMULATION(device);
  struct PollingAccess : HidapiReaderDirectory {
    std::unique_ptr<ReaderArrivals> PolledArrivals() override {
      auto arrivals = MakePollingArrivals(clock);
      polling = arrivals.get();  // it has made its first listing
      return arrivals;
    }
    SteppedClock clock;
    std::atomic<ReaderArrivals*> polling{nullptr};
  } access;
  TempFolder folder;
  const std::string profile = SavedProfile(folder);

  WatchThread watch(access, {"watch", profile, "--poll"});
  ASSERT_TRUE(WaitUntil([&] { return access.polling.load() != nullptr; }));
  device.PlugIn(0);
  access.clock.Advance(POLL_INTERVAL_MS);
  access.polling.load()->Wake();
  const bool written = WaitUntil([&] { return device.LastReceived(0) == DistinctRecord(); });
  const CliResult& r = watch.Stop();

  EXPECT_TRUE(written);
  EXPECT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("  /dev/hidraw0  P1  done\n"))) << r.out;
  EXPECT_NE(r.out.find("Stopped: 1 reader done, 0 failed."), std::string::npos) << r.out;
  device.WithModel(0, [](ReaderModel& m) { EXPECT_EQ(m.record, DistinctRecord()); });
}

// The udev event of reader 0 comes while the start-up listing is made; reader 1's, which the
// listing does not show, comes after it. Reader 0 is written once, from the listing.
TEST(EmulatedWatch, AReaderListedAtTheStartIsNotWrittenAgainForItsEvent) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "L0", .interfaces = {READER}},
                                                    {.serial = "L1", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  struct OverlappingAccess : HidapiReaderDirectory {
    explicit OverlappingAccess(EmulatedUsbDevice& d) : device(d) {}
    std::vector<ReaderInterface> List() override {
      std::vector<ReaderInterface> readers = HidapiReaderDirectory::List();
      if (listings++ == 0) {
        device.Uevent(0, "add");
        device.Uevent(1, "add");
        std::erase_if(readers, [](const ReaderInterface& r) { return r.path == "/dev/hidraw1"; });
      }
      return readers;
    }
    EmulatedUsbDevice& device;
    std::atomic<int> listings{0};
  } access(device);
  TempFolder folder;
  access.udevControl = folder.File("control", "");  // stands for a running udev daemon
  const std::string profile = SavedProfile(folder);

  WatchThread watch(access, {"watch", profile, "--include-present"});
  // The events are taken in order: once reader 1 is done, reader 0's event has been passed over.
  const bool written = WaitUntil([&] { return device.LastReceived(1) == DistinctRecord() && device.writes(1) == WRITES_OF_A_CHECKED_WRITE; });
  const CliResult& r = watch.Stop();

  EXPECT_TRUE(written);
  EXPECT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_EQ(device.writes(0), WRITES_OF_A_CHECKED_WRITE);
  EXPECT_NE(r.out.find("Stopped: 2 readers done, 0 failed."), std::string::npos) << r.out;
}

}  // namespace
}  // namespace cardsetup::cli_testing

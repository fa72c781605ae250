// The program as installed runs it: real hidapi, reaching a USB reader emulated with umockdev
// (ctest sets LD_PRELOAD=libumockdev-preload.so.0; without it these tests fail rather than skip).
// They run on real time: the pause before reading and the link's own short limits.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

#include <unistd.h>

#include "cli/exit_codes.h"
#include "link/reader_directory.h"
#include "cli_fixture.h"
#include "settings/profile.h"
#include "emulated_usb_device.h"
#include "link/reader_directory.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"

namespace cardsetup::cli_testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A boot keyboard: hidapi lists it with the reader's identifiers, and it must not count.
const EmulatedInterface KEYBOARD{Bytes{0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15,
                                       0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0xC0}};
// Vendor page, unnumbered 8-byte reports each way.
const EmulatedInterface READER{Bytes{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF,
                                     0x00, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0x09, 0x03, 0x15, 0x00, 0x26, 0xFF,
                                     0x00, 0x75, 0x08, 0x95, 0x08, 0x91, 0x02, 0xC0},
                               true};

#define REQUIRE_EMULATION(device) \
  ASSERT_TRUE((device).mocked()) << "run under LD_PRELOAD=libumockdev-preload.so.0 (ctest sets it)"

TEST(EmulatedReader, ListAndReadThroughHidapi) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device({KEYBOARD, READER});
  REQUIRE_EMULATION(device);
  device.WithModel(1, [](ReaderModel& m) { m.record = DistinctRecord(); });
  HidapiReaderDirectory access;

  const CliResult list = RunCliWith(access, {"list"});
  EXPECT_EQ(list.code, EXIT_DONE) << list.err;
  EXPECT_EQ(list.out, "1  /dev/hidraw1  Test Emulated Reader  serial E1\n");

  const CliResult read = RunCliWith(access, {"read", "--json"});
  ASSERT_EQ(read.code, EXIT_DONE) << read.err;
  EXPECT_EQ(read.out, ProfileText(DistinctRecord()));
  EXPECT_EQ(device.opens(0), 0);
}

TEST(EmulatedReader, DefaultsReachTheReaderChosenByIndex) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  const auto keys = LoadSealKeys();
  ASSERT_TRUE(keys.keys) << keys.error;
  EmulatedUsbDevice device({KEYBOARD, READER, READER});
  REQUIRE_EMULATION(device);
  HidapiReaderDirectory access;

  EXPECT_EQ(RunCliWith(access, {"list"}).out,
            "1  /dev/hidraw1  Test Emulated Reader  serial E1\n2  /dev/hidraw2  Test Emulated Reader  serial E1\n");
  const CliResult r = RunCliWith(access, {"--index", "2", "defaults"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  SettingsRecord expected = MakeFactoryDefaults();
  SealPassword(expected, *keys.keys);
  EXPECT_EQ(device.LastReceived(2), expected);
  EXPECT_EQ(device.LastReceived(1), std::nullopt);
  EXPECT_EQ(device.opens(0), 0);
}

TEST(EmulatedReader, OnlyAKeyboardMeansNoReader) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device({KEYBOARD});
  REQUIRE_EMULATION(device);
  HidapiReaderDirectory access;
  EXPECT_EQ(RunCliWith(access, {"list"}).code, EXIT_NO_READER);
  const CliResult r = RunCliWith(access, {"read"});
  EXPECT_EQ(r.code, EXIT_NO_READER);
  EXPECT_NE(r.err.find("no reader found"), std::string::npos) << r.err;
}

// `watch` through the udev monitor: a reader present at the start is left alone, the reader's
// keyboard node being added is passed over, the reader's own node being added is written and
// checked, and Ctrl-C ends it with the count.
TEST(EmulatedReader, WatchWritesEachReaderAsItIsPluggedIn) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device({KEYBOARD, READER});
  REQUIRE_EMULATION(device);
  // The real readers, telling when `watch` has its udev monitor listening.
  struct WatchedAccess : HidapiReaderDirectory {
    std::unique_ptr<ReaderArrivals> Arrivals(ArrivalsProblem& problem) override {
      auto arrivals = HidapiReaderDirectory::Arrivals(problem);
      listening = arrivals != nullptr;
      return arrivals;
    }
    std::atomic<bool> listening{false};
  } access;
  TempFolder folder;
  access.udevControl = folder.File("control", "");  // stands for a running udev daemon
  const std::string profile = (folder.path() / "profile.json").string();
  device.WithModel(1, [](ReaderModel& m) { m.record = DistinctRecord(); });
  ASSERT_EQ(RunCliWith(access, {"read", "--save", profile}).code, EXIT_DONE);
  device.WithModel(1, [](ReaderModel& m) { m.record = SettingsRecord{}; });

  CliResult watch;
  std::thread watching([&] { watch = RunCliWith(access, {"watch", profile}); });
  // Bounded only so that a failing test ends; a passing one is done within a second.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  const auto waitFor = [&](const std::function<bool()>& done) {
    while (!done() && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
    return done();
  };
  const int opensBefore = device.opens(1);
  ASSERT_TRUE(waitFor([&] { return access.listening.load(); }));
  device.Uevent(0, "add");  // the reader's keyboard interface
  device.Uevent(1, "add");
  // Once the record has arrived the plug-in has been taken; Ctrl-C now lets the check finish first.
  EXPECT_TRUE(waitFor([&] { return device.LastReceived(1) == DistinctRecord(); }));
  ::kill(::getpid(), SIGINT);
  watching.join();

  EXPECT_EQ(watch.code, EXIT_DONE) << watch.err;
  EXPECT_NE(watch.out.find("  /dev/hidraw1  E1  "), std::string::npos) << watch.out;
  EXPECT_NE(watch.out.find("Stopped: 1 reader done, 0 failed."), std::string::npos) << watch.out;
  EXPECT_EQ(device.opens(0), 0);
  EXPECT_GE(device.opens(1) - opensBefore, 3);  // pacing query, write, read-back
  device.WithModel(1, [](ReaderModel& m) { EXPECT_EQ(m.record, DistinctRecord()); });
}

}  // namespace
}  // namespace cardsetup::cli_testing

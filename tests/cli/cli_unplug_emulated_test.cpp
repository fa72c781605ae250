// Readers pulled out, swapped or renumbered while the program works on them, through real hidapi
// to readers emulated with umockdev: a node whose device has gone is no reader, with or without
// --all, and never a crash; each step of a job reaches the reader the job started with, or none.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "cli/exit_codes.h"
#include "cli/settings_source.h"
#include "settings/profile.h"
#include "cli_fixture.h"
#include "emulated_usb_device.h"
#include "link/reader_directory.h"
#include "sample_descriptors.h"

namespace cardsetup::cli_testing {
namespace {

const EmulatedInterface READER{VENDOR_READER_DESCRIPTOR, true};
constexpr int WRITE = 3;  // the write's request: after the history's read and the pacing query, before the read-back

// The real readers; `beforeOpen` runs once the program has listed the readers and chosen one, just
// before its job first opens it (a reader's job asks for its clock then).
struct HookedAccess : HidapiReaderDirectory {
  Clock& ClockFor(const ReaderInterface& reader) override {
    if (beforeOpen) beforeOpen(reader);
    return HidapiReaderDirectory::ClockFor(reader);
  }
  std::function<void(const ReaderInterface&)> beforeOpen;
};

struct Case {
  const char* name;
  std::vector<std::string> args;           // the profile's path follows "write"
  std::function<void(EmulatedUsbDevice&, HookedAccess&)> unplug;
  std::vector<const char*> lines;          // on standard output and error, in that order
  bool secondReaderDone;                   // the other reader was written and read back
};

TEST(EmulatedUnplug, ANodeWhoseReaderWentIsNoReaderAtEveryStep) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  const Case cases[] = {
      {"--all, at the open", {"--all", "write"},
       [](EmulatedUsbDevice& d, HookedAccess& a) {
         a.beforeOpen = [&d](const ReaderInterface& r) { if (r.path == "/dev/hidraw0") d.Disconnect(0); };
       },
       {"1 +/dev/hidraw0 +U0 +no reader \\(status 0xF1\\)\n", "2 +/dev/hidraw1 +U1 +done\n"}, true},
      {"--all, between the write and the read-back", {"--all", "write"},
       [](EmulatedUsbDevice& d, HookedAccess&) { d.AfterAnswer(0, WRITE, [&d] { d.Disconnect(0); }); },
       {"1 +/dev/hidraw0 +U0 +no reader \\(status 0xF1\\)\n", "reading the settings back failed \\(status 0xF1\\)"}, true},
      {"by path, at the open", {"--path", "/dev/hidraw0", "write"},
       [](EmulatedUsbDevice& d, HookedAccess& a) { a.beforeOpen = [&d](const ReaderInterface&) { d.Disconnect(0); }; },
       {"status 0xF1"}, false},
      {"by index, between the write and the read-back: reader 2 is now the first, and is not taken for it",
       {"write"},
       [](EmulatedUsbDevice& d, HookedAccess&) { d.AfterAnswer(0, WRITE, [&d] { d.Disconnect(0); }); },
       {"reading the settings back failed \\(status 0xF1\\): no reader at /dev/hidraw0 \\(serial U0\\) could be opened"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "U0", .interfaces = {READER}}, {.serial = "U1", .interfaces = {READER}}});
    REQUIRE_EMULATION(device);
    HookedAccess access;
    c.unplug(device, access);
    TempFolder folder;
    std::vector<std::string> args = c.args;
    args.push_back(folder.File("profile.json", ProfileText(DistinctRecord())));
    const CliResult r = RunCliWith(access, args);
    EXPECT_EQ(r.code, EXIT_NO_READER) << r.out << r.err;
    for (const char* line : c.lines) EXPECT_TRUE(std::regex_search(r.out + r.err, std::regex(line))) << line << "\n" << r.out << r.err;
    EXPECT_EQ(device.LastReceived(1) == DistinctRecord(), c.secondReaderDone);
    EXPECT_EQ(device.writes(1), c.secondReaderDone ? 1 + 1 + 4 + 1 : 0);
  }
}

// The reader at the same node is another device by the time of the read-back: its serial number,
// or where it has none its USB device number, differs from the first step's.
TEST(EmulatedUnplug, AnotherDeviceAtTheSameNodeIsNoReader) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  struct Swap {
    const char* serial;
    const char* attribute;
    const char* value;
    const char* said;
  };
  const Swap swaps[] = {
      {"S0", "serial", "S9", "it was /dev/hidraw0 with serial number S0, and is now /dev/hidraw0 with serial number S9"},
      {"", "devnum", "9", "it was /dev/hidraw0 at USB bus 1, device 2, and is now /dev/hidraw0 at USB bus 1, device 9"},
  };
  for (const Swap& swap : swaps) {
    SCOPED_TRACE(swap.attribute);
    EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = swap.serial, .interfaces = {READER}}});
    REQUIRE_EMULATION(device);
    device.AfterAnswer(0, WRITE, [&] { device.SetUsbAttribute(0, swap.attribute, swap.value); });
    HidapiReaderDirectory access;
    TempFolder folder;
    const CliResult r =
        RunCliWith(access, {"--path", "/dev/hidraw0", "write", folder.File("profile.json", ProfileText(DistinctRecord()))});
    EXPECT_EQ(r.code, EXIT_NO_READER) << r.out << r.err;
    EXPECT_NE(r.err.find(swap.said), std::string::npos) << r.err;
    EXPECT_EQ(device.requests(0), WRITE);  // not read back from the device now there
  }
}

}  // namespace
}  // namespace cardsetup::cli_testing

// The real hidapi path against a USB device emulated with umockdev. ctest runs this with
// LD_PRELOAD=libumockdev-preload.so.0; without the preload every test fails rather than skips, so
// that a broken set-up can never pass unnoticed. These tests run on real time (well under a second).
#include "link/hidapi_transport.h"

#include <dirent.h>
#include <pthread.h>
#include <hidapi.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include "emulated_usb_device.h"
#include "link/hidapi_access.h"
#include "link/clock.h"
#include "link/reader_commands.h"
#include "link/reader_interfaces.h"
#include "link/reader_link.h"
#include "sample_descriptors.h"
#include "waiting_thread.h"

namespace cardsetup {
namespace {

using Bytes = std::vector<std::uint8_t>;


// Vendor page, unnumbered reports of `bytes` each way.
Bytes VendorDescriptor(std::uint8_t bytes) {
  return {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, bytes,
          0x81, 0x02, 0x09, 0x03, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, bytes, 0x91, 0x02, 0xC0};
}

// Vendor page, report id 1: 8 bytes each way.
const Bytes NUMBERED_DESCRIPTOR{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x09, 0x02, 0x15, 0x00, 0x26,
                                0xFF, 0x00, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0x09, 0x03, 0x91, 0x02, 0xC0};

const EmulatedInterface KEYBOARD{BOOT_KEYBOARD_DESCRIPTOR};
const EmulatedInterface READER{VendorDescriptor(8), true};

// Device files the process holds open. An emulated hidraw node is a pty, so every handle on one
// shows as a /dev/pts file; the emulation's own sockets come and go and are not counted.
int OpenDeviceFiles() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(dir)) {
      char target[256];
      const std::string link = std::string("/proc/self/fd/") + entry->d_name;
      const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
      if (n <= 0) continue;
      const std::string path(target, static_cast<std::size_t>(n));
      if (path.starts_with("/dev/pts/") || path.find("hidraw") != std::string::npos) ++count;
    }
    closedir(dir);
  }
  return count;
}

// The node of the n-th reader interface listed (from 1); empty when there is none.
std::string ReaderNode(std::size_t n) {
  const std::vector<ReaderInterface> listed = ListReaderInterfaces(READER_VID, READER_PID);
  return n >= 1 && n <= listed.size() ? listed[n - 1].path : std::string();
}

// The link to the first reader listed, held to it.
ReaderPin FirstReader() {
  const std::vector<ReaderInterface> listed = ListReaderInterfaces(READER_VID, READER_PID);
  return listed.empty() ? ReaderPin(ReaderInterface("/dev/no-reader", 1)) : ReaderPin(listed.front());
}

long MsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

TEST(HidapiReader, CommandsRunEndToEndBesideAKeyboardInterface) {
  EmulatedUsbDevice device({KEYBOARD, READER});
  REQUIRE_EMULATION(device);
  device.WithModel(1, [](ReaderModel& m) { m.pacingByte = 0x02; });
  HidapiTransport transport;
  ReaderLink link(transport, SystemClock(), FirstReader());

  EXPECT_EQ(QueryPacing(link), 0x02);
  EXPECT_TRUE(link.pacingEnabled);

  SettingsRecord sent;
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(0x30 + i);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WriteConfig(link, sent), STATUS_OK);
  EXPECT_GE(MsSince(start), 4 * 17);  // a pause after each of the four full pieces
  EXPECT_EQ(device.LastReceived(1), sent);

  SettingsRecord read;
  EXPECT_EQ(ReadConfig(link, read), STATUS_OK);
  EXPECT_EQ(read, sent);

  EXPECT_EQ(device.opens(0), 0);  // the keyboard is never taken for the reader
  EXPECT_EQ(device.opens(1), 1 + 3);  // once by the listing that found it, then once a command
  EXPECT_EQ(device.writes(1), 1 + 4 + 1);  // every write a 9-byte report, as the descriptor says
  EXPECT_EQ(link.currentDevice, NO_DEVICE);
}

TEST(HidapiReader, OpensReaderNodesByPathButNeverAKeyboard) {
  EmulatedUsbDevice device({KEYBOARD, READER, {VendorDescriptor(64)}});
  REQUIRE_EMULATION(device);
  HidapiTransport transport;
  const std::string firstNode = ReaderNode(1);
  const std::string secondNode = ReaderNode(2);
  const int opensAfterListing = device.opens(1);
  const int devicesBefore = OpenDeviceFiles();

  EXPECT_EQ(transport.OpenHidDevice(""), NO_DEVICE);
  EXPECT_EQ(transport.OpenHidDevice("/dev/null"), NO_DEVICE);
  EXPECT_EQ(transport.OpenHidDevice("/dev/hidraw0"), NO_DEVICE);  // the keyboard's node

  const HidHandle first = transport.OpenHidDevice(firstNode);
  ASSERT_NE(first, NO_DEVICE);
  EXPECT_EQ(transport.GetInputReportLength(first), 9);
  EXPECT_EQ(transport.GetOutputReportLength(first), 9);
  EXPECT_TRUE(transport.CloseHidDevice(first));
  EXPECT_FALSE(transport.CloseHidDevice(first));

  const HidHandle second = transport.OpenHidDevice(secondNode);
  ASSERT_NE(second, NO_DEVICE);
  EXPECT_EQ(transport.GetInputReportLength(second), 65);
  EXPECT_EQ(transport.GetOutputReportLength(second), 65);
  EXPECT_EQ(device.opens(1), opensAfterListing + 1);  // an open by path opens that node alone
  EXPECT_TRUE(transport.CloseHidDevice(second));

  EXPECT_EQ(device.opens(0), 0);
  EXPECT_EQ(OpenDeviceFiles(), devicesBefore);
}

TEST(HidapiReader, NoReaderGivesNoneAndLeavesNothingOpen) {
  EmulatedUsbDevice device({KEYBOARD});
  REQUIRE_EMULATION(device);
  HidapiTransport transport;
  ReaderLink link(transport, SystemClock(), FirstReader());
  const int devicesBefore = OpenDeviceFiles();
  SettingsRecord record;
  record[0] = 0x5A;
  EXPECT_EQ(ReadConfig(link, record), STATUS_OPEN_FAILED);
  EXPECT_EQ(record[0], 0x5A);
  EXPECT_EQ(device.opens(0), 0);
  EXPECT_EQ(OpenDeviceFiles(), devicesBefore);
}

// A node is claimed for one transport at a time (as for one program: the lock is on an open file
// of the node), and let go with the file; a node given to another device since it was listed is
// refused by what its open file answers, before hidapi is handed it, and is never claimed.
TEST(HidapiReader, ClaimsANodeForOneTransportAtATimeAndRefusesAnotherDevicesNode) {
  EmulatedUsbDevice device({READER, READER});
  REQUIRE_EMULATION(device);
  using Result = ReaderClaim::Result;
  const int devicesBefore = OpenDeviceFiles();
  {
    HidapiTransport first;
    HidapiTransport second;
    EXPECT_EQ(first.ClaimReader("/dev/hidraw0").result, Result::Taken);
    EXPECT_EQ(first.ClaimReader("/dev/hidraw0").result, Result::Taken);  // held already
    EXPECT_EQ(second.ClaimReader("/dev/hidraw0").result, Result::InUse);
    EXPECT_EQ(second.ClaimReader("/dev/hidraw1").result, Result::Taken);
    EXPECT_EQ(second.ClaimReader("/dev/hidraw9").result, Result::Unopened);  // and hidraw1 is let go
    EXPECT_EQ(first.ClaimReader("/dev/hidraw1").result, Result::Taken);      // so is hidraw0
    EXPECT_EQ(second.ClaimReader("/dev/hidraw0").result, Result::Taken);
    second.ReleaseReader();

    device.GiveNodeTo(0, 0x1234, 0x5678);
    const ReaderClaim other = second.ClaimReader("/dev/hidraw0");
    EXPECT_EQ(other.result, Result::OtherDevice);
    EXPECT_EQ(other.found, (HidIdentifiers{0x1234, 0x5678}));
    EXPECT_EQ(first.ClaimReader("/dev/hidraw0").result, Result::OtherDevice);  // refused, not locked
    EXPECT_EQ(second.OpenHidDevice("/dev/hidraw0"), NO_DEVICE);
    EXPECT_EQ(device.opens(0), 0);
    EXPECT_EQ(device.writes(0), 0);
  }
  EXPECT_EQ(OpenDeviceFiles(), devicesBefore);  // a transport that goes lets go of what it held
}

TEST(HidapiReader, ReadsStartWithTheReportIdAsOnWindows) {
  EmulatedUsbDevice device({READER, {NUMBERED_DESCRIPTOR}});
  REQUIRE_EMULATION(device);
  HidapiTransport transport;

  // Unnumbered: hidraw hands out the 8 data bytes only; the caller sees id 0 in front.
  const HidHandle plain = transport.OpenHidDevice(ReaderNode(1));
  ASSERT_NE(plain, NO_DEVICE);
  device.Inject(0, {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8});
  Bytes report(9, 0xEE);
  ASSERT_TRUE(transport.ReadReportTimed(plain, report.data(), report.size(), 1000));
  EXPECT_EQ(report, (Bytes{0x00, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8}));

  // Nothing to read: false once the limit has passed.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(transport.ReadReportTimed(plain, report.data(), report.size(), 50));
  const long waited = MsSince(start);
  EXPECT_GE(waited, 45);
  EXPECT_LT(waited, 1000);
  transport.CloseHidDevice(plain);

  // Numbered: hidraw hands out the id byte itself, and it stays where it is.
  const HidHandle numbered = transport.OpenHidDevice(ReaderNode(2));
  ASSERT_NE(numbered, NO_DEVICE);
  EXPECT_EQ(transport.GetInputReportLength(numbered), 9);
  device.Inject(1, {0x01, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8});
  ASSERT_TRUE(transport.ReadReportTimed(numbered, report.data(), report.size(), 1000));
  EXPECT_EQ(report, (Bytes{0x01, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8}));
  transport.CloseHidDevice(numbered);
}

TEST(HidapiReader, WriteThatOutlastsItsLimitOrIsRefusedFails) {
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  HidapiTransport transport;
  const HidHandle handle = transport.OpenHidDevice(ReaderNode(1));
  ASSERT_NE(handle, NO_DEVICE);
  const Bytes report{0x00, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48};

  EXPECT_TRUE(transport.WriteReportTimed(handle, report.data(), report.size(), WRITE_TIMEOUT_MS));
  EXPECT_FALSE(transport.WriteReportTimed(handle, report.data(), 5, WRITE_TIMEOUT_MS));  // refused by the device

  device.SetWriteDelayMs(0, 100);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(transport.WriteReportTimed(handle, report.data(), report.size(), WRITE_TIMEOUT_MS));
  EXPECT_LT(MsSince(start), 1000);
  EXPECT_EQ(device.writes(0), 2);  // the slow one did reach the device
  transport.CloseHidDevice(handle);
}

// hid_write as the kernel can make it fail: the first `g_failing` calls give -1 with errno
// g_failError (0 leaves errno alone) without writing anything; the others go to the device.
std::atomic<int> g_writeCalls{0};
std::atomic<int> g_failing{0};
std::atomic<int> g_failError{0};
int FailingFirst(hid_device_* device, const unsigned char* data, std::size_t length) {
  if (g_writeCalls++ < g_failing) {
    if (g_failError != 0) errno = g_failError;
    return -1;
  }
  return hid_write(device, data, length);
}

// Puts FailingFirst in hid_write's place while it lives.
struct FailingWrites {
  FailingWrites(int failing, int error) {
    g_writeCalls = 0;
    g_failing = failing;
    g_failError = error;
    UseHidWrite(FailingFirst);
  }
  ~FailingWrites() { UseHidWrite(nullptr); }
};

// A write interrupted before it wrote anything (-1, EINTR) goes again, once whole; every other
// failure is a failure at once, and an interruption without end stops at the time limit.
TEST(HidapiReader, AWriteInterruptedBeforeItWroteIsWrittenAgain) {
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  HidapiTransport transport;
  const HidHandle handle = transport.OpenHidDevice(ReaderNode(1));
  ASSERT_NE(handle, NO_DEVICE);
  const Bytes report{0x00, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48};
  struct Case {
    const char* what;
    int failing;
    int error;
    int staleErrno;  // errno as the caller leaves it before the write
    bool written;
    int calls;
  };
  const Case cases[] = {
      {"interrupted once", 1, EINTR, 0, true, 2},
      {"interrupted three times", 3, EINTR, 0, true, 4},
      {"not interrupted: a device error", 1, EIO, 0, false, 1},
      {"a failure that leaves errno alone, after an earlier EINTR", 1, 0, EINTR, false, 1},
      {"interrupted without end", 1 << 30, EINTR, 0, false, -1},
  };
  int reached = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FailingWrites failing(c.failing, c.error);
    errno = c.staleErrno;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(transport.WriteReportTimed(handle, report.data(), report.size(), 20), c.written);
    if (c.calls >= 0) {
      EXPECT_EQ(g_writeCalls, c.calls);
    } else {
      EXPECT_GE(MsSince(start), 20);  // it went on to its time limit
      EXPECT_LT(MsSince(start), 1000);
    }
    if (c.written) ++reached;
    EXPECT_EQ(device.writes(0), reached);  // nothing went out twice, nothing went out of a failure
  }
  transport.CloseHidDevice(handle);
}

// An exchange whose writes are each interrupted once completes, and the reader receives the
// record once.
TEST(HidapiReader, AnExchangeWithInterruptedWritesCompletes) {
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  HidapiTransport transport;
  ReaderLink link(transport, SystemClock(), FirstReader());
  SettingsRecord sent;
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(0x60 + i);
  const FailingWrites failing(1, EINTR);
  EXPECT_EQ(WriteConfig(link, sent), STATUS_OK);
  EXPECT_EQ(device.LastReceived(0), sent);
  EXPECT_EQ(device.writes(0), 4);      // the exchange's four reports, each once
  EXPECT_EQ(g_writeCalls, 4 + 1);      // and the one interrupted
  SettingsRecord read;
  EXPECT_EQ(ReadConfig(link, read), STATUS_OK);
  EXPECT_EQ(read, sent);
}

std::atomic<int> g_signalsHandled{0};
void CountSignal(int) { ++g_signalsHandled; }

// A signal handled while a read waits for its report (installed without SA_RESTART, as a program
// that stops on Ctrl-C installs it) cuts the poll short; the read waits on and takes the report
// that comes afterwards.
TEST(HidapiReader, ASignalDuringTheWaitDoesNotEndIt) {
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  HidapiTransport transport;
  const HidHandle handle = transport.OpenHidDevice(ReaderNode(1));
  ASSERT_NE(handle, NO_DEVICE);
  struct sigaction action {};
  action.sa_handler = CountSignal;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  g_signalsHandled = 0;

  std::atomic<pid_t> waiting{0};
  bool got = false;
  Bytes report(9, 0xEE);
  const auto start = std::chrono::steady_clock::now();
  std::thread reader([&] {
    waiting = CurrentThreadId();
    got = transport.ReadReportTimed(handle, report.data(), report.size(), 10000);  // bounded for a failing test
  });
  while (waiting == 0 || !Asleep(waiting)) std::this_thread::yield();
  pthread_kill(reader.native_handle(), SIGUSR1);
  while (g_signalsHandled == 0) std::this_thread::yield();
  device.Inject(0, {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8});
  reader.join();
  sigaction(SIGUSR1, &previous, nullptr);

  EXPECT_TRUE(got);
  EXPECT_EQ(report, (Bytes{0x00, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8}));
  EXPECT_LT(MsSince(start), 10000);
  transport.CloseHidDevice(handle);
}

}  // namespace
}  // namespace cardsetup

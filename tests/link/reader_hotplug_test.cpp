// The hot-plug monitor against uevents sent by umockdev's testbed, which a libudev monitor in the
// preloaded process receives as it would the kernel's (ctest sets the preload). Waits are bounded
// by a long limit that only comes into play when a test fails.
#include "link/reader_hotplug.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include "emulated_usb_device.h"
#include "sample_descriptors.h"
#include "waiting_thread.h"

namespace cardsetup {
namespace {

constexpr std::uint32_t FAILING_LIMIT_MS = 10000;

const EmulatedInterface KEYBOARD{BOOT_KEYBOARD_DESCRIPTOR};
const EmulatedInterface READER{VENDOR_READER_DESCRIPTOR, true};

using Outcome = ReaderHotplugMonitor::Outcome;

TEST(ReaderHotplug, ReportsAnAddedReaderNodeAndPassesOverOtherDevices) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{
      {.vendorId = 0x046D, .productId = 0xC31C, .manufacturer = "Other", .product = "Keyboard", .serial = "K1",
       .interfaces = {KEYBOARD}},
      {.interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  ManualClock clock;
  ReaderHotplugMonitor monitor(READER_VID, READER_PID, clock);
  ASSERT_TRUE(monitor.listening());

  device.Uevent(0, "add");     // another device's node
  device.Uevent(1, "remove");  // the reader's node going away is no addition
  device.Uevent(1, "add");
  const auto result = monitor.Wait(FAILING_LIMIT_MS);
  ASSERT_EQ(result.outcome, Outcome::Added);
  ASSERT_EQ(result.added.size(), 1u);
  EXPECT_EQ(result.added[0].devicePath, "/dev/hidraw1");
  EXPECT_EQ(result.added[0].sysfsPath, device.SysfsPath(1));
  // The removal comes with it, in order (of any hidraw node: a device that is gone has no identifiers).
  ASSERT_EQ(result.events.size(), 2u);
  EXPECT_FALSE(result.events[0].added);
  EXPECT_EQ(result.events[0].node.sysfsPath, device.SysfsPath(1));
  EXPECT_TRUE(result.events[1].added);

  // Nothing is left over to report, and an exhausted limit ends the wait without polling.
  EXPECT_EQ(monitor.Wait(0).outcome, Outcome::TimedOut);
}

ReaderHotplugMonitor* g_woken = nullptr;
void WakeOnSignal(int) { g_woken->Wake(); }

// Runs `wake` from another thread once this thread sleeps in the wait, and returns the wait's outcome.
Outcome WaitWokenBy(ReaderHotplugMonitor& monitor, const std::function<void(pthread_t)>& wake) {
  const pid_t self = CurrentThreadId();
  const pthread_t selfThread = pthread_self();
  std::thread waker([&] {
    while (!Asleep(self)) std::this_thread::yield();
    wake(selfThread);
  });
  const auto outcome = monitor.Wait(FAILING_LIMIT_MS).outcome;
  waker.join();
  return outcome;
}

TEST(ReaderHotplug, WakeEndsAWaitAtOnceFromAnotherThreadOrASignal) {
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  ManualClock clock;
  ReaderHotplugMonitor monitor(READER_VID, READER_PID, clock);
  ASSERT_TRUE(monitor.listening());
  const auto start = std::chrono::steady_clock::now();

  monitor.Wake();  // before the wait: the wait ends at once, and uses the wake-up up
  EXPECT_EQ(monitor.Wait(FAILING_LIMIT_MS).outcome, Outcome::Woken);
  device.Uevent(0, "add");
  EXPECT_EQ(monitor.Wait(FAILING_LIMIT_MS).outcome, Outcome::Added);

  EXPECT_EQ(WaitWokenBy(monitor, [&](pthread_t) { monitor.Wake(); }), Outcome::Woken);

  // Ctrl-C: the handler wakes the monitor; the interrupted wait does not just start over.
  g_woken = &monitor;
  struct sigaction action {};
  action.sa_handler = WakeOnSignal;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  EXPECT_EQ(WaitWokenBy(monitor, [](pthread_t waiting) { pthread_kill(waiting, SIGUSR1); }), Outcome::Woken);
  sigaction(SIGUSR1, &previous, nullptr);
  g_woken = nullptr;

  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(FAILING_LIMIT_MS));
}

}  // namespace
}  // namespace cardsetup

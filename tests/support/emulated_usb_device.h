// USB devices (0801:0005 unless told otherwise) emulated in the test process with umockdev (needs
// the umockdev preload): one hidraw node per interface, each with its report descriptor in sysfs.
// Interfaces marked as the reader answer the framed protocol through a ReaderModel. The real
// hidapi library and libudev see them as attached hardware. Nodes are numbered across all devices
// in the order given: node i is /dev/hidraw<i>.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/reader_model.h"

namespace cardsetup {

struct EmulatedInterface {
  std::vector<std::uint8_t> descriptor;
  bool answersAsReader = false;
  std::size_t outputReportBytes = 9;  // what a write must carry: report id 0 and 8 bytes
  std::size_t frameBytesPerInputReport = 8;
  // For a reader whose descriptor numbers its reports: byte 0 of every output report it accepts,
  // and of every input report it hands out.
  std::uint8_t reportId = 0;
};

struct EmulatedUsb {
  std::uint16_t vendorId = 0x0801;
  std::uint16_t productId = 0x0005;
  std::string manufacturer = "Test";
  std::string product = "Emulated Reader";
  std::string serial = "E1";
  std::vector<EmulatedInterface> interfaces;
  bool pluggedIn = true;  // false: not there until PlugIn
};

class EmulatedUsbDevice {
 public:
  // Builds one USB device with these interfaces; check mocked() before using it.
  explicit EmulatedUsbDevice(const std::vector<EmulatedInterface>& interfaces);
  // Builds several USB devices.
  explicit EmulatedUsbDevice(const std::vector<EmulatedUsb>& devices);
  ~EmulatedUsbDevice();
  EmulatedUsbDevice(const EmulatedUsbDevice&) = delete;
  EmulatedUsbDevice& operator=(const EmulatedUsbDevice&) = delete;

  // False when the process does not run under the umockdev preload: nothing is emulated then.
  bool mocked() const { return testbed_ != nullptr; }

  // Runs f on interface i's reader model, while its device side is held still.
  void WithModel(std::size_t i, const std::function<void(ReaderModel&)>& f);
  // The last whole record interface i's reader model was sent; none before the first.
  std::optional<SettingsRecord> LastReceived(std::size_t i) {
    std::optional<SettingsRecord> received;
    WithModel(i, [&received](ReaderModel& m) { received = m.lastReceivedRecord; });
    return received;
  }
  int opens(std::size_t i);   // times hidapi opened the node
  int writes(std::size_t i);  // output reports accepted
  // Queues bytes as one input report exactly as hidraw would hand them out.
  void Inject(std::size_t i, const std::vector<std::uint8_t>& report);
  void SetWriteDelayMs(std::size_t i, unsigned ms);
  // Node i's sysfs path as a program sees it (/sys/devices/.../hidraw/hidraw<i>).
  std::string SysfsPath(std::size_t i) const;
  // Announces node i to udev monitors with this action ("add", "remove").
  void Uevent(std::size_t i, const char* action);
  // Takes node i's /dev entry away, so that opening it fails while it is still listed.
  void RemoveDeviceFile(std::size_t i);

  // Plugs in USB device d (given with pluggedIn false): its nodes appear, and udev hears of them.
  void PlugIn(std::size_t d);
  // Node i goes on as the node of a device that has been unplugged, as hidraw does until udev
  // removes it: it opens, but every request on it fails (ENODEV), and a read finds nothing (EIO)
  // once what was queued before is taken.
  void Disconnect(std::size_t i);
  // Node i's open files answer as device vendorId:productId from now on (HIDIOCGRAWINFO), while
  // sysfs still shows what was listed: another device was given the node since.
  void GiveNodeTo(std::size_t i, std::uint16_t vendorId, std::uint16_t productId);
  // Sets a sysfs attribute of node i's USB device, e.g. "serial".
  void SetUsbAttribute(std::size_t i, const char* name, const std::string& value);

  // Complete request frames node i's reader has taken.
  int requests(std::size_t i);
  // Node i's reader keeps back its answers to request n (from 1) and later ones until
  // ReleaseAnswers: a reader that answers late.
  void HoldAnswersFrom(std::size_t i, int n);
  void ReleaseAnswers(std::size_t i);
  // Runs `then` once the program has read the last report of node i's answer to request n, as
  // the device side (not in the test's thread).
  void AfterAnswer(std::size_t i, int n, std::function<void()> then);

  struct Node;

 private:
  void AddToTestbed(std::size_t d);

  void* testbed_ = nullptr;
  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<std::string> deviceRecords_;        // each USB device's sysfs records
  std::vector<std::vector<std::size_t>> deviceNodes_;  // each USB device's nodes
};

}  // namespace cardsetup

// For gtest bodies: stops a test that is not running under the preload (it fails, never skips).
#ifndef REQUIRE_EMULATION
#define REQUIRE_EMULATION(device) \
  ASSERT_TRUE((device).mocked()) << "run under LD_PRELOAD=libumockdev-preload.so.0 (ctest sets it)"
#endif

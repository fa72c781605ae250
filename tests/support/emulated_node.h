// The device side of one emulated hidraw node: its state, and the umockdev handlers that answer
// the program's requests, reads and writes on it. Handlers run on the testbed's own thread.
#pragma once

#include <umockdev.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "emulated_usb_device.h"
#include "link/reader_model.h"
#include "link/reader_protocol.h"

namespace cardsetup {

struct EmulatedUsbDevice::Node {
  std::mutex lock;
  EmulatedInterface config;
  ReaderModel model;
  std::string devnode;
  std::string sysfsPath;  // the hidraw device
  std::uint16_t vendorId = READER_VID;  // what HIDIOCGRAWINFO answers
  std::uint16_t productId = READER_PID;
  int master = -1;  // the pty behind the node: one byte in it per queued report wakes poll()
  int slave = -1;
  std::deque<std::vector<std::uint8_t>> input;
  UMockdevIoctlBase* handler = nullptr;
  std::string usbSysfsPath;  // the USB device, as umockdev names it
  int opens = 0;
  int writes = 0;
  unsigned writeDelayMs = 0;
  bool disconnected = false;
  int requests = 0;
  int holdFrom = 0;  // answers to this request and later ones are kept back; 0: none
  std::deque<std::vector<std::uint8_t>> held;
  int queuedAnswer = 0;  // the request whose answer the input holds
  int thenAfter = 0;
  std::function<void()> then;

  // Caller holds the lock.
  void RingDoorbell() {
    if (write(master, "!", 1) != 1) g_warning("doorbell not rung");
  }
  void Queue(std::vector<std::uint8_t> report) {
    input.push_back(std::move(report));
    RingDoorbell();
  }
  // The answer to request `request`, as hidraw hands out input reports: unnumbered ones without
  // their id byte (frame bytes only), numbered ones with it.
  void Answer(const std::vector<std::uint8_t>& frame, int request) {
    const std::size_t per = config.frameBytesPerInputReport;
    const std::size_t idBytes = config.reportId != 0 ? 1 : 0;
    const bool keepBack = holdFrom != 0 && request >= holdFrom;
    for (std::size_t at = 0; at < frame.size(); at += per) {
      std::vector<std::uint8_t> report(idBytes + per, 0);
      if (idBytes != 0) report[0] = config.reportId;
      std::copy_n(frame.begin() + static_cast<std::ptrdiff_t>(at), std::min(per, frame.size() - at),
                  report.begin() + static_cast<std::ptrdiff_t>(idBytes));
      keepBack ? held.push_back(std::move(report)) : Queue(std::move(report));
    }
    if (!keepBack) queuedAnswer = request;
  }
};

gboolean OnNodeIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer node);
gboolean OnNodeRead(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer node);
gboolean OnNodeWrite(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer node);

}  // namespace cardsetup

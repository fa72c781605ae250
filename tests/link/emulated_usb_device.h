// A USB device 0801:0005 emulated in the test process with umockdev (needs the umockdev preload):
// one hidraw node per interface, each with its report descriptor in sysfs. Interfaces marked as
// the reader answer the framed protocol through a ReaderModel. The real hidapi library sees them
// as attached hardware.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "link/reader_model.h"

namespace cardsetup {

struct EmulatedInterface {
  std::vector<std::uint8_t> descriptor;
  bool answersAsReader = false;
  std::size_t outputReportBytes = 9;  // what a write must carry: report id 0 and 8 bytes
  std::size_t frameBytesPerInputReport = 8;
};

class EmulatedUsbDevice {
 public:
  // Builds the device; check mocked() before using it.
  explicit EmulatedUsbDevice(const std::vector<EmulatedInterface>& interfaces);
  ~EmulatedUsbDevice();
  EmulatedUsbDevice(const EmulatedUsbDevice&) = delete;
  EmulatedUsbDevice& operator=(const EmulatedUsbDevice&) = delete;

  // False when the process does not run under the umockdev preload: nothing is emulated then.
  bool mocked() const { return testbed_ != nullptr; }

  // Runs f on interface i's reader model, while its device side is held still.
  void WithModel(std::size_t i, const std::function<void(ReaderModel&)>& f);
  int opens(std::size_t i);   // times hidapi opened the node
  int writes(std::size_t i);  // output reports accepted
  // Queues bytes as one input report exactly as hidraw would hand them out.
  void Inject(std::size_t i, const std::vector<std::uint8_t>& report);
  void SetWriteDelayMs(std::size_t i, unsigned ms);

  struct Node;

 private:
  void* testbed_ = nullptr;
  std::vector<std::unique_ptr<Node>> nodes_;
};

}  // namespace cardsetup

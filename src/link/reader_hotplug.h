// Watches for reader interfaces being plugged in: every hidraw node the kernel adds whose USB
// device has the reader's identifiers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/reader_protocol.h"

struct udev;
struct udev_monitor;

namespace cardsetup {

struct AddedHidrawNode {
  std::string devicePath;  // e.g. /dev/hidraw3
  std::string sysfsPath;   // e.g. /sys/devices/.../hidraw/hidraw3
};

class ReaderHotplugMonitor {
 public:
  enum class Outcome {
    Added,     // one or more nodes were added: see WaitResult::added
    TimedOut,  // nothing of interest within the time given
    Woken,     // Wake() was called
    Failed,    // the monitor could not be set up, or waiting on it failed
  };
  struct WaitResult {
    Outcome outcome = Outcome::Failed;
    std::vector<AddedHidrawNode> added;
  };

  // Starts listening at once: nodes added from here on are reported by Wait. `clock` measures what
  // is left of a wait's time.
  explicit ReaderHotplugMonitor(std::uint16_t vendorId = READER_VID, std::uint16_t productId = READER_PID,
                                Clock& clock = SystemClock());
  ~ReaderHotplugMonitor();
  ReaderHotplugMonitor(const ReaderHotplugMonitor&) = delete;
  ReaderHotplugMonitor& operator=(const ReaderHotplugMonitor&) = delete;

  // False when the monitor could not be set up (Wait then gives Failed).
  bool listening() const { return monitor_ != nullptr && wakeFd_ >= 0; }

  // Waits up to timeoutMs for nodes of the reader to be added. Other devices' events are passed over.
  // A Wake() made before the wait, or during it, ends it at once (and is used up by it).
  WaitResult Wait(std::uint32_t timeoutMs);

  // Ends the current or next Wait. Safe from any thread and from a signal handler.
  void Wake();

 private:
  std::vector<AddedHidrawNode> TakeEvents();

  std::uint16_t vendorId_;
  std::uint16_t productId_;
  Clock& clock_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  int wakeFd_ = -1;
};

}  // namespace cardsetup

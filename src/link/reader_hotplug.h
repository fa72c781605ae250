// Watches for reader interfaces being plugged in: every hidraw node the kernel adds whose USB
// device has the reader's identifiers, as udev reports it; and the same nodes listed from sysfs,
// for watching by looking again and again where no udev daemon runs.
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
  std::string sysfsPath;   // e.g. /sys/devices/.../hidraw/hidraw3; another for each plug-in
};

// A node added or removed, as udev reported it. Removals are of any hidraw node: the device that
// is gone can no longer be asked for its identifiers.
struct HidrawNodeEvent {
  bool added = false;
  AddedHidrawNode node;
};

// The hidraw nodes attached now whose USB device has these identifiers, listed from sysfs.
std::vector<AddedHidrawNode> ListHidrawNodes(std::uint16_t vendorId, std::uint16_t productId);

// The sysfs path of the device behind a node such as /dev/hidraw3; empty when there is none.
std::string HidrawSysfsPath(const std::string& devicePath);

class ReaderHotplugMonitor {
 public:
  enum class Outcome {
    Added,     // one or more nodes were added: see WaitResult::added
    TimedOut,  // nothing of interest within the time given
    Woken,     // Wake() was called
    Failed,    // the monitor could not be set up, or waiting on it failed: see WaitResult::error
  };
  struct WaitResult {
    Outcome outcome = Outcome::Failed;
    std::vector<AddedHidrawNode> added;
    std::vector<HidrawNodeEvent> events;  // the additions above and the removals, in the order they came
    int error = 0;                        // Failed: the errno value, 0 when the monitor was never set up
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
  // A Wake() made before the wait, or during it, ends it at once (and is used up by it). An error
  // on the monitor's socket (events lost, the socket gone) ends it as Failed.
  WaitResult Wait(std::uint32_t timeoutMs);

  // Ends the current or next Wait. Safe from any thread and from a signal handler.
  void Wake();

 private:
  void TakeEvents(WaitResult& result);

  std::uint16_t vendorId_;
  std::uint16_t productId_;
  Clock& clock_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  int wakeFd_ = -1;
};

}  // namespace cardsetup

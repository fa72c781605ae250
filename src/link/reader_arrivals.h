// Readers being plugged in, for `watch`.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "link/clock.h"

namespace cardsetup {

// Where a running udev daemon keeps its control socket. Without a daemon, the udev monitor never
// hears of a device being plugged in (libudev tells it the same way).
inline constexpr const char* UDEV_CONTROL = "/run/udev/control";

// How often --poll lists the attached readers.
inline constexpr std::uint32_t POLL_INTERVAL_MS = 500;

// Why readers being plugged in cannot be watched, or no longer can.
struct ArrivalsProblem {
  enum class Kind {
    NoUdevDaemon,   // `where` names the missing control socket: nothing would ever be reported
    MonitorSetup,   // the udev monitor could not be set up
    MonitorFailed,  // the monitor failed while watching; `error` is the errno
  } kind = Kind::MonitorSetup;
  int error = 0;
  std::string where;
};

class ReaderArrivals {
 public:
  virtual ~ReaderArrivals() = default;
  // The device path of the next reader plugged in; nothing when `timeout` passed first, Wake was
  // called (then at once), or the arrivals failed (see Failure).
  virtual std::optional<std::string> WaitForArrival(std::chrono::milliseconds timeout) = 0;
  // Ends a wait in progress, or the next one. Safe to call from a signal handler.
  virtual void Wake() = 0;
  // The reader at `devicePath` was served from the listing made at the start: its plug-in, if it
  // is also reported as an arrival (it came while the listing was made), is not handed out.
  virtual void Served(const std::string& /*devicePath*/) {}
  // Why arrivals can no longer be had (and none will come); nothing while they can.
  virtual std::optional<ArrivalsProblem> Failure() const { return std::nullopt; }
};

// Arrivals that never come: the wait only ends by its timeout or Wake (an eventfd). For the
// virtual reader, which is never plugged in.
class NoArrivals : public ReaderArrivals {
 public:
  NoArrivals();
  ~NoArrivals() override;
  NoArrivals(const NoArrivals&) = delete;
  NoArrivals& operator=(const NoArrivals&) = delete;
  std::optional<std::string> WaitForArrival(std::chrono::milliseconds timeout) override;
  void Wake() override;

 protected:
  // Waits up to `timeoutMs` for Wake (and uses it up); true when woken.
  bool WaitForWake(std::uint64_t timeoutMs);

 private:
  int wakeFd_;
};

// The readers plugged into this machine from now on, from the udev monitor; none (with `problem`
// set) when no udev daemon runs (`udevControl` is missing) or the monitor cannot be set up.
std::unique_ptr<ReaderArrivals> MakeHotplugArrivals(const std::string& udevControl, ArrivalsProblem& problem);

// The readers plugged in from now on, found by listing the attached readers every
// POLL_INTERVAL_MS on `clock`; needs no udev daemon.
std::unique_ptr<ReaderArrivals> MakePollingArrivals(Clock& clock);

}  // namespace cardsetup

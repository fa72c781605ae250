// Readers being plugged in, for `watch`.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace cardsetup {

class ReaderArrivals {
 public:
  virtual ~ReaderArrivals() = default;
  // The device path of the next reader plugged in; nothing when `timeout` passed first or Wake was
  // called (then at once).
  virtual std::optional<std::string> WaitForArrival(std::chrono::milliseconds timeout) = 0;
  // Ends a wait in progress, or the next one. Safe to call from a signal handler.
  virtual void Wake() = 0;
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

 private:
  int wakeFd_;
};

// The readers plugged into this machine from now on, from the udev monitor; none (with `error`
// set) when the monitor cannot be set up.
std::unique_ptr<ReaderArrivals> MakeHotplugArrivals(std::string& error);

}  // namespace cardsetup

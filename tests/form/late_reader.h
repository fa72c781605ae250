// A reader that answers late, as late as the test wants: a transport in front of a virtual reader
// that holds the first input report after Hold() at a gate until the test releases it. The test
// waits for the exchange to arrive at the gate, so nothing depends on how long anything takes.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include <QSemaphore>

#include "link/forwarding_transport.h"
#include "link/virtual_reader.h"

namespace cardsetup::testing {

class LateReader : public ForwardingTransport {
 public:
  explicit LateReader(VirtualReader& reader) : ForwardingTransport(reader) {}
  ~LateReader() override { Release(); }

  // The next answer waits at the gate.
  void Hold() { holding_ = true; }
  // On the test's thread: true once the exchange waits at the gate (false after 10 s without).
  bool WaitUntilHeld() { return arrived_.tryAcquire(1, 10000); }
  // Lets the held answer, and every later one, through.
  void Release() {
    if (holding_.exchange(false)) gate_.release();
  }

  // Opens asked for, counted on the exchange's thread and safe to read on any.
  int openAttempts() const { return openAttempts_; }

  HidHandle OpenHidDevice(const std::string& path) override {
    ++openAttempts_;
    return ForwardingTransport::OpenHidDevice(path);
  }
  bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    if (holding_) {
      arrived_.release();
      if (!gate_.tryAcquire(1, 10000)) return false;  // never released: the answer is lost
    }
    return ForwardingTransport::ReadReportTimed(handle, buffer, length, timeoutMs);
  }

 private:
  std::atomic<bool> holding_{false};
  std::atomic<int> openAttempts_{0};
  QSemaphore arrived_;
  QSemaphore gate_;
};

}  // namespace cardsetup::testing

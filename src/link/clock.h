// Time for the reader link: the real clock, and a manual one that tests advance by hand.
#pragma once

#include <cstdint>

namespace cardsetup {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary fixed point; never goes back.
  virtual std::uint64_t NowMs() = 0;
  virtual void SleepMs(std::uint32_t ms) = 0;
};

// The process's real, monotonic clock.
class SteadyClock : public Clock {
 public:
  std::uint64_t NowMs() override;
  void SleepMs(std::uint32_t ms) override;
};

// One SteadyClock for the whole process.
Clock& SystemClock();

// Time moves only when someone sleeps on it or advances it.
class ManualClock : public Clock {
 public:
  std::uint64_t NowMs() override { return now_; }
  void SleepMs(std::uint32_t ms) override { now_ += ms; }
  void Advance(std::uint64_t ms) { now_ += ms; }

 private:
  std::uint64_t now_ = 0;
};

}  // namespace cardsetup

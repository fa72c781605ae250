// A reader that another card-setup program holds: its lock taken by the test, and a manual clock on
// which that program lets go at a time the test chooses.
#pragma once

#include <cstdint>
#include <functional>

#include "link/clock.h"
#include "link/reader_lock.h"

namespace cardsetup::testing_support {

inline constexpr std::uint64_t NEVER_LETS_GO = ~std::uint64_t{0};

// Time moves only when someone sleeps on it; the hold on the reader goes once it reaches `freedAtMs`.
class HolderLetsGo : public Clock {
 public:
  HolderLetsGo(ReaderLock& held, std::uint64_t freedAtMs) : held_(held), freedAt_(freedAtMs) {}
  std::uint64_t NowMs() override { return now_; }
  void SleepMs(std::uint32_t ms) override {
    now_ += ms;
    if (now_ >= freedAt_) held_.Release();
    if (onSleep) onSleep(now_);
  }
  // Called after every sleep with the time it came to.
  std::function<void(std::uint64_t now)> onSleep;

 private:
  ReaderLock& held_;
  std::uint64_t freedAt_;
  std::uint64_t now_ = 0;
};

}  // namespace cardsetup::testing_support

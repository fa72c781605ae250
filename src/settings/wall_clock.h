// The time of day, for what is stamped with it (the history's entries): the system's clock, and a
// manual one that tests set by hand.
#pragma once

#include <cstdint>
#include <string>

namespace cardsetup {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Milliseconds since 1970-01-01 00:00 UTC.
  virtual std::int64_t NowMs() = 0;
};

// The system's real-time clock.
WallClock& SystemWallClock();

class ManualWallClock : public WallClock {
 public:
  explicit ManualWallClock(std::int64_t startMs = 0) : now_(startMs) {}
  std::int64_t NowMs() override { return now_; }
  void Advance(std::int64_t ms) { now_ += ms; }

 private:
  std::int64_t now_;
};

// "2025-03-01T09:12:44.120Z" for a time in milliseconds since 1970 (UTC).
std::string UtcTimeText(std::int64_t ms);

}  // namespace cardsetup

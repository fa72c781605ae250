/*
 * Gives the real clock as one function-local static, created on first use and shared by every
 * caller of SystemWallClock. It also formats a millisecond time as ISO 8601 UTC text.
 */
#include "settings/wall_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace cardsetup {
namespace {

class SystemClockOfDay : public WallClock {
 public:
  std::int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

}  // namespace

WallClock& SystemWallClock() {
  static SystemClockOfDay clock;
  return clock;
}

std::string UtcTimeText(std::int64_t ms) {
  // Seconds and milliseconds are split by division and remainder. For example, 1740820364120 gives
  // 1740820364 seconds and 120 milliseconds.
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // The buffer leaves room well beyond the 24 characters of a usual stamp.
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour,
                utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
  return text;
}

}  // namespace cardsetup

/*
 * The process's monotonic clock, in milliseconds, and a blocking sleep on the calling thread.
 */
#include "link/clock.h"

#include <chrono>
#include <thread>

namespace cardsetup {

std::uint64_t SteadyClock::NowMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SteadyClock::SleepMs(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

Clock& SystemClock() {
  // Made on the first call; C++ makes that first construction happen once even across threads.
  static SteadyClock clock;
  return clock;
}

}  // namespace cardsetup

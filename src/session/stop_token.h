// A request to stop the work on readers, from whoever started it (the companion's signal handlers,
// a test): actions look at it before each step that would change a reader.
#pragma once

#include <atomic>

namespace cardsetup {

// The request itself. Request() is safe in a signal handler (a lock-free atomic store).
class StopFlag {
 public:
  void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
  void Clear() noexcept { requested_.store(false, std::memory_order_relaxed); }
  bool requested() const noexcept { return requested_.load(std::memory_order_relaxed); }

 private:
  std::atomic<bool> requested_{false};
  static_assert(std::atomic<bool>::is_always_lock_free);
};

// What an action is handed: a view of a flag, or nothing (never stopped).
class StopToken {
 public:
  StopToken() = default;
  explicit StopToken(const StopFlag& flag) : flag_(&flag) {}
  bool requested() const noexcept { return flag_ != nullptr && flag_->requested(); }

 private:
  const StopFlag* flag_ = nullptr;
};

}  // namespace cardsetup

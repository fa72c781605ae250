#include "cli/reader_arrivals.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace cardsetup {
namespace {

// Only lock-free atomics are touched by the handler.
std::atomic<bool> stopRequested{false};
std::atomic<ReaderArrivals*> wakeTarget{nullptr};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<ReaderArrivals*>::is_always_lock_free);

struct sigaction oldInterrupt;
struct sigaction oldTerminate;

extern "C" void OnStopSignal(int) {
  const int savedErrno = errno;
  stopRequested.store(true);
  if (ReaderArrivals* target = wakeTarget.load()) target->Wake();
  errno = savedErrno;
}

}  // namespace

NoArrivals::NoArrivals() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

NoArrivals::~NoArrivals() {
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::optional<std::string> NoArrivals::WaitForArrival(std::chrono::milliseconds timeout) {
  pollfd wake{wakeFd_, POLLIN, 0};
  if (::poll(&wake, 1, static_cast<int>(timeout.count())) > 0) {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &count, sizeof count);
  }
  return std::nullopt;
}

void NoArrivals::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t put = ::write(wakeFd_, &one, sizeof one);  // write(2) is async-signal-safe
}

std::unique_ptr<ReaderArrivals> MakeHotplugArrivals(std::string& error) {
  error = "hot-plug monitoring is not available in this build";
  return nullptr;
}

StopOnSignals::StopOnSignals(ReaderArrivals& arrivals) {
  stopRequested.store(false);
  wakeTarget.store(&arrivals);
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns with EINTR
  ::sigaction(SIGINT, &action, &oldInterrupt);
  ::sigaction(SIGTERM, &action, &oldTerminate);
}

StopOnSignals::~StopOnSignals() {
  ::sigaction(SIGINT, &oldInterrupt, nullptr);
  ::sigaction(SIGTERM, &oldTerminate, nullptr);
  wakeTarget.store(nullptr);
}

bool StopOnSignals::requested() const { return stopRequested.load(); }

}  // namespace cardsetup

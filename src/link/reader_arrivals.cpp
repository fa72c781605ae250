/*
 * Hands out the device paths of readers plugged in while the program waits, in one of two ways
 * behind ReaderArrivals: a udev monitor that reports hidraw nodes as they are added, or a sysfs
 * listing repeated every POLL_INTERVAL_MS and compared with the one before. Both keep a queue of
 * found paths and hand out one per WaitForArrival call, skipping nodes that do not carry the
 * reader protocol. Served records a node already dealt with so that it is not reported as new.
 * NoArrivals reports nothing; its wait on an eventfd is cut short by Wake.
 */
#include "link/reader_arrivals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <set>
#include <span>

#include "link/hidapi_transport.h"
#include "link/reader_hotplug.h"
#include "link/reader_interfaces.h"
#include "link/reader_protocol.h"

namespace cardsetup {

// The counter starts at 0; non-blocking, so the read after a successful poll never waits.
NoArrivals::NoArrivals() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

NoArrivals::~NoArrivals() {
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

bool NoArrivals::WaitForWake(std::uint64_t timeoutMs) {
  pollfd wake{wakeFd_, POLLIN, 0};
  // Capped at 60 s so that the int poll takes cannot overflow: a timeout of 90000 waits 60000 ms
  // and gives false. False on a timeout or a poll error.
  if (::poll(&wake, 1, static_cast<int>(std::min<std::uint64_t>(timeoutMs, 60000))) <= 0) return false;
  std::uint64_t count;
  // Reading resets the counter, so several Wakes count as one and the next wait blocks again.
  [[maybe_unused]] const ssize_t got = ::read(wakeFd_, &count, sizeof count);
  return true;
}

std::optional<std::string> NoArrivals::WaitForArrival(std::chrono::milliseconds timeout) {
  WaitForWake(static_cast<std::uint64_t>(timeout.count()));
  return std::nullopt;
}

void NoArrivals::Wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t put = ::write(wakeFd_, &one, sizeof one);  // write(2) is async-signal-safe
}

namespace {

bool CarriesTheProtocol(const std::string& devicePath) { return ReaderReportsOfNode(devicePath).has_value(); }

std::optional<std::string> TakeFirst(std::deque<std::string>& pending) {
  if (pending.empty()) return std::nullopt;
  std::string path = std::move(pending.front());
  pending.pop_front();
  return path;
}

// Readers plugged into this machine, from the udev monitor. The monitor reports every hidraw node
// of a device with the reader's identifiers; only those that carry the reader's protocol are
// handed on. A node is known by its sysfs path, which a new plug-in changes.
class HotplugArrivals : public ReaderArrivals {
 public:
  bool listening() const { return monitor_.listening(); }

  // The monitor is only waited on while nothing is queued and it has not failed; after a failure,
  // each call returns what is still queued and then nothing at once.
  std::optional<std::string> WaitForArrival(std::chrono::milliseconds timeout) override {
    if (pending_.empty() && !failure_) {
      const ReaderHotplugMonitor::WaitResult result = monitor_.Wait(static_cast<std::uint32_t>(timeout.count()));
      if (result.outcome == ReaderHotplugMonitor::Outcome::Failed) {
        // An error of 0 becomes EIO, so the problem always carries a nonzero errno.
        failure_ = ArrivalsProblem{ArrivalsProblem::Kind::MonitorFailed, result.error != 0 ? result.error : EIO, {}};
      }
      for (const HidrawNodeEvent& event : result.events) {
        // Served from the start-up listing: that plug-in is done. Gone again: the next is new.
        const bool served = servedAtStart_.erase(event.node.sysfsPath) > 0;
        if (event.added && !served && CarriesTheProtocol(event.node.devicePath)) pending_.push_back(event.node.devicePath);
      }
    }
    return TakeFirst(pending_);
  }

  void Wake() override { monitor_.Wake(); }

  void Served(const std::string& devicePath) override {
    if (std::string sysfsPath = HidrawSysfsPath(devicePath); !sysfsPath.empty()) servedAtStart_.insert(std::move(sysfsPath));
  }

  std::optional<ArrivalsProblem> Failure() const override { return failure_; }

 private:
  ReaderHotplugMonitor monitor_;
  std::deque<std::string> pending_;
  std::set<std::string> servedAtStart_;
  std::optional<ArrivalsProblem> failure_;
};

// Readers plugged in, found by listing the reader's hidraw nodes from sysfs every
// POLL_INTERVAL_MS: each node not there at the listing before is an arrival.
class PollingArrivals : public NoArrivals {
 public:
  // The first listing queues nothing: readers present at start are known, not arrivals.
  explicit PollingArrivals(Clock& clock) : clock_(clock) { List(); }

  std::optional<std::string> WaitForArrival(std::chrono::milliseconds timeout) override {
    if (pending_.empty()) {
      const std::uint64_t since = clock_.NowMs() - lastListingMs_;
      if (since < POLL_INTERVAL_MS) {
        if (WaitForWake(std::min<std::uint64_t>(POLL_INTERVAL_MS - since, static_cast<std::uint64_t>(timeout.count())))) {
          return std::nullopt;
        }
        // With the interval taken as 1000 ms, 300 ms since the last listing and a 200 ms timeout,
        // the wait lasts 200 ms; 500 is still under 1000, so nothing is returned.
        if (clock_.NowMs() - lastListingMs_ < POLL_INTERVAL_MS) return std::nullopt;  // the timeout came first
      }
      List();
    }
    return TakeFirst(pending_);
  }

  void Served(const std::string& devicePath) override {
    if (std::string sysfsPath = HidrawSysfsPath(devicePath); !sysfsPath.empty()) known_.insert(std::move(sysfsPath));
  }

 private:
  void List() {
    const bool first = lastListingMs_ == NEVER;
    lastListingMs_ = clock_.NowMs();
    std::set<std::string> now;
    for (const AddedHidrawNode& node : ListHidrawNodes(READER_VID, READER_PID)) {
      if (!first && known_.count(node.sysfsPath) == 0 && CarriesTheProtocol(node.devicePath)) pending_.push_back(node.devicePath);
      now.insert(node.sysfsPath);
    }
    // known_ becomes exactly this listing, so a node missing from one listing and back in a later
    // one counts again.
    known_ = std::move(now);
  }

  static constexpr std::uint64_t NEVER = static_cast<std::uint64_t>(-1);
  Clock& clock_;
  std::uint64_t lastListingMs_ = NEVER;
  std::set<std::string> known_;
  std::deque<std::string> pending_;
};

}  // namespace

std::unique_ptr<ReaderArrivals> MakeHotplugArrivals(const std::string& udevControl, ArrivalsProblem& problem) {
  // Without the udev control file there is nothing to monitor: the problem names the file and no
  // arrivals are made.
  if (::access(udevControl.c_str(), F_OK) != 0) {
    problem = ArrivalsProblem{ArrivalsProblem::Kind::NoUdevDaemon, 0, udevControl};
    return nullptr;
  }
  auto arrivals = std::make_unique<HotplugArrivals>();
  if (!arrivals->listening()) {
    problem = ArrivalsProblem{ArrivalsProblem::Kind::MonitorSetup, 0, {}};
    return nullptr;
  }
  return arrivals;
}

std::unique_ptr<ReaderArrivals> MakePollingArrivals(Clock& clock) { return std::make_unique<PollingArrivals>(clock); }

}  // namespace cardsetup

/*
 * Two sources of arrivals: NoArrivals only sleeps on an eventfd until its timeout or Wake, and
 * HotplugArrivals turns udev monitor reports into device paths of hidraw nodes whose report
 * descriptor carries the reader's protocol, queuing the several that one report may bring.
 */
#include "cli/reader_arrivals.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <deque>
#include <span>

#include "cli/cli_text.h"
#include "link/hidapi_transport.h"
#include "link/reader_hotplug.h"
#include "link/reader_interfaces.h"

namespace cardsetup {

// EFD_NONBLOCK keeps Wake's write and the draining read from blocking; if eventfd fails the
// descriptor is negative, poll ignores it, and each wait simply lasts its timeout.
NoArrivals::NoArrivals() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

NoArrivals::~NoArrivals() {
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::optional<std::string> NoArrivals::WaitForArrival(std::chrono::milliseconds timeout) {
  pollfd wake{wakeFd_, POLLIN, 0};
  // Reading resets the eventfd counter to zero, so any number of Wake calls made before a wait end
  // only that one wait.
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

namespace {

// Readers plugged into this machine, from the udev monitor. The monitor reports every hidraw node
// of a device with the reader's identifiers; only those that carry the reader's protocol (not its
// keyboard interface) are handed on.
class HotplugArrivals : public ReaderArrivals {
 public:
  bool listening() const { return monitor_.listening(); }

  std::optional<std::string> WaitForArrival(std::chrono::milliseconds timeout) override {
    // The monitor is asked only when the queue is empty, so paths found together are handed out
    // one per call before waiting again; a timeout, a wake or any outcome other than Added yields
    // nothing.
    if (pending_.empty()) {
      ReaderHotplugMonitor::WaitResult result = monitor_.Wait(static_cast<std::uint32_t>(timeout.count()));
      if (result.outcome != ReaderHotplugMonitor::Outcome::Added) return std::nullopt;
      for (AddedHidrawNode& node : result.added) {
        if (CarriesTheProtocol(node.devicePath)) pending_.push_back(std::move(node.devicePath));
      }
    }
    if (pending_.empty()) return std::nullopt;
    std::string path = std::move(pending_.front());
    pending_.pop_front();
    return path;
  }

  void Wake() override { monitor_.Wake(); }

 private:
  static bool CarriesTheProtocol(const std::string& devicePath) {
    // A node whose descriptor does not parse as the reader's reports, such as its keyboard
    // interface, is dropped.
    const std::string descriptor = ReadHidrawReportDescriptor(devicePath);
    return ReaderReportsOf(std::span(reinterpret_cast<const std::uint8_t*>(descriptor.data()), descriptor.size()))
        .has_value();
  }

  ReaderHotplugMonitor monitor_;
  std::deque<std::string> pending_;
};

}  // namespace

std::unique_ptr<ReaderArrivals> MakeHotplugArrivals(std::string& error) {
  auto arrivals = std::make_unique<HotplugArrivals>();
  if (!arrivals->listening()) {
    error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot watch for readers being plugged in: the udev monitor could not be set up"));
    return nullptr;
  }
  return arrivals;
}

}  // namespace cardsetup

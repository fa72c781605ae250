#include "link/reader_hotplug.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace cardsetup {
namespace {

// A sysfs attribute such as idVendor ("0801") as a number; -1 when missing or not hex.
long HexAttribute(udev_device* device, const char* name) {
  const char* text = udev_device_get_sysattr_value(device, name);
  if (text == nullptr || *text == '\0') return -1;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 16);
  while (*end == '\n' || *end == ' ') ++end;
  return *end == '\0' ? value : -1;
}

}  // namespace

ReaderHotplugMonitor::ReaderHotplugMonitor(std::uint16_t vendorId, std::uint16_t productId, Clock& clock)
    : vendorId_(vendorId), productId_(productId), clock_(clock) {
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  udev_ = udev_new();
  if (udev_ == nullptr) return;
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (monitor_ == nullptr) return;
  if (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor_) < 0) {
    udev_monitor_unref(monitor_);
    monitor_ = nullptr;
  }
}

ReaderHotplugMonitor::~ReaderHotplugMonitor() {
  if (monitor_ != nullptr) udev_monitor_unref(monitor_);
  if (udev_ != nullptr) udev_unref(udev_);
  if (wakeFd_ >= 0) close(wakeFd_);
}

void ReaderHotplugMonitor::Wake() {
  if (wakeFd_ < 0) return;
  const std::uint64_t one = 1;
  // Only write(2) here: this runs in signal handlers. A full counter already wakes the wait.
  [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

std::vector<AddedHidrawNode> ReaderHotplugMonitor::TakeEvents() {
  std::vector<AddedHidrawNode> added;
  while (udev_device* device = udev_monitor_receive_device(monitor_)) {
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");  // owned by device
    if (action != nullptr && std::string_view(action) == "add" && node != nullptr && usb != nullptr &&
        HexAttribute(usb, "idVendor") == vendorId_ && HexAttribute(usb, "idProduct") == productId_) {
      added.push_back({node, udev_device_get_syspath(device)});
    }
    udev_device_unref(device);
  }
  return added;
}

ReaderHotplugMonitor::WaitResult ReaderHotplugMonitor::Wait(std::uint32_t timeoutMs) {
  WaitResult result;
  if (!listening()) return result;
  const std::uint64_t start = clock_.NowMs();
  for (;;) {
    const std::uint64_t spent = clock_.NowMs() - start;
    if (spent >= timeoutMs) {
      result.outcome = Outcome::TimedOut;
      return result;
    }
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {udev_monitor_get_fd(monitor_), POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(timeoutMs - spent));
    if (ready < 0 && errno == EINTR) continue;  // a signal: its handler calls Wake() if it means to end the wait
    if (ready < 0) return result;
    constexpr short BROKEN = POLLERR | POLLHUP | POLLNVAL;
    if ((fds[0].revents | fds[1].revents) & BROKEN) return result;  // would wake every poll at once
    if (fds[0].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
      result.outcome = Outcome::Woken;
      return result;
    }
    if (fds[1].revents & POLLIN) {
      result.added = TakeEvents();
      if (!result.added.empty()) {
        result.outcome = Outcome::Added;
        return result;
      }
    }
    if (ready == 0) {  // the poll itself ran out of time
      result.outcome = Outcome::TimedOut;
      return result;
    }
  }
}

}  // namespace cardsetup

/*
 * Wraps libudev in two ways: a one-shot sysfs enumeration of hidraw nodes whose USB parent carries
 * given identifiers, and a netlink monitor that reports such nodes as they are added. Each
 * enumeration function creates and frees its own udev context. The monitor instead keeps its
 * context, socket and eventfd from construction to destruction. Wait polls the eventfd written by
 * Wake together with the monitor socket, and recomputes the time left from the injected clock on
 * every pass.
 */
#include "link/reader_hotplug.h"

#include <libudev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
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
  // "0801\n" parses as 0x801 (2049), and the trailing newline or spaces are skipped. Any other
  // leftover character, including text with no hex digits at all, gives -1, which never equals a
  // 16-bit identifier.
  const long value = std::strtol(text, &end, 16);
  while (*end == '\n' || *end == ' ') ++end;
  return *end == '\0' ? value : -1;
}

bool HasIdentifiers(udev_device* device, std::uint16_t vendorId, std::uint16_t productId) {
  // A hidraw node that is not on USB has no such parent and never matches. The parent must not be
  // unreferenced here.
  udev_device* usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");  // owned by device
  return usb != nullptr && HexAttribute(usb, "idVendor") == vendorId && HexAttribute(usb, "idProduct") == productId;
}

// The last part of a path: "hidraw3" of /dev/hidraw3.
std::string LastPart(const std::string& path) {
  // With no slash the whole string is the name, so "hidraw3" and "/dev/hidraw3" both give
  // "hidraw3".
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<AddedHidrawNode> ListHidrawNodes(std::uint16_t vendorId, std::uint16_t productId) {
  std::vector<AddedHidrawNode> nodes;
  udev* context = udev_new();
  // A missing context gives an empty list, the same as no readers attached.
  if (context == nullptr) return nodes;
  udev_enumerate* listing = udev_enumerate_new(context);
  if (listing != nullptr && udev_enumerate_add_match_subsystem(listing, "hidraw") >= 0 &&
      udev_enumerate_scan_devices(listing) >= 0) {
    for (udev_list_entry* entry = udev_enumerate_get_list_entry(listing); entry != nullptr;
         entry = udev_list_entry_get_next(entry)) {
      // Each entry's name is a syspath. The node and syspath strings are copied into the result
      // before the device is unreferenced at the end of the same pass.
      udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
      if (device == nullptr) continue;
      const char* node = udev_device_get_devnode(device);
      if (node != nullptr && HasIdentifiers(device, vendorId, productId)) nodes.push_back({node, udev_device_get_syspath(device)});
      udev_device_unref(device);
    }
  }
  if (listing != nullptr) udev_enumerate_unref(listing);
  udev_unref(context);
  return nodes;
}

std::string HidrawSysfsPath(const std::string& devicePath) {
  std::string path;
  udev* context = udev_new();
  if (context == nullptr) return path;
  // Only the last part of devicePath is used, looked up in the hidraw subsystem, so an unknown
  // name leaves the result empty.
  if (udev_device* device = udev_device_new_from_subsystem_sysname(context, "hidraw", LastPart(devicePath).c_str())) {
    path = udev_device_get_syspath(device);
    udev_device_unref(device);
  }
  udev_unref(context);
  return path;
}

ReaderHotplugMonitor::ReaderHotplugMonitor(std::uint16_t vendorId, std::uint16_t productId, Clock& clock)
    : vendorId_(vendorId), productId_(productId), clock_(clock) {
  // Non-blocking, so the read in Wait never blocks and a Wake on a full counter fails instead of
  // blocking in a signal handler. EFD_CLOEXEC keeps the descriptor out of child processes.
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  udev_ = udev_new();
  // An early return leaves monitor_ null, so listening() is false and every Wait gives Failed with
  // error 0.
  if (udev_ == nullptr) return;
  // Listens for events from the udev daemon rather than raw kernel ones, which is why nothing
  // arrives when no daemon runs.
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (monitor_ == nullptr) return;
  // Any devtype in the hidraw subsystem is accepted here. Only after enable_receiving are added
  // nodes queued, and on either failure the monitor is dropped.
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

void ReaderHotplugMonitor::TakeEvents(WaitResult& result) {
  // Drains every queued event until none is left. An accepted addition goes into both `added` and
  // `events`, so `events` keeps additions and removals in arrival order.
  while (udev_device* device = udev_monitor_receive_device(monitor_)) {
    const char* action = udev_device_get_action(device);
    const char* node = udev_device_get_devnode(device);
    const std::string_view what = action != nullptr ? action : "";
    if (node != nullptr && what == "add" && HasIdentifiers(device, vendorId_, productId_)) {
      result.added.push_back({node, udev_device_get_syspath(device)});
      result.events.push_back({true, result.added.back()});
    } else if (node != nullptr && what == "remove") {
      result.events.push_back({false, {node, udev_device_get_syspath(device)}});
    }
    udev_device_unref(device);
  }
}

ReaderHotplugMonitor::WaitResult ReaderHotplugMonitor::Wait(std::uint32_t timeoutMs) {
  WaitResult result;
  if (!listening()) return result;
  const std::uint64_t start = clock_.NowMs();
  for (;;) {
    // Elapsed time is measured from the start on each pass, so restarts after EINTR or unwanted
    // events never stretch the total. With timeoutMs 500 and 120 ms spent, poll gets 380.
    const std::uint64_t spent = clock_.NowMs() - start;
    if (spent >= timeoutMs) {
      result.outcome = Outcome::TimedOut;
      return result;
    }
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {udev_monitor_get_fd(monitor_), POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(timeoutMs - spent));
    if (ready < 0 && errno == EINTR) continue;  // a signal: its handler calls Wake() if it means to end the wait
    // Other poll errors return with the errno and the default outcome, Failed.
    if (ready < 0) {
      result.error = errno;
      return result;
    }
    constexpr short BROKEN = POLLERR | POLLHUP | POLLNVAL;
    // Checked before either POLLIN, so a broken socket is never read. The errno comes from the
    // monitor socket's SO_ERROR, or is EIO when none is recorded.
    if ((fds[0].revents | fds[1].revents) & BROKEN) {  // would wake every poll at once
      int error = 0;
      socklen_t size = sizeof error;
      if (getsockopt(fds[1].fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error == 0) error = EIO;
      result.error = error;
      result.outcome = Outcome::Failed;
      return result;
    }
    // A wake wins over events ready on the same pass, and those events stay queued for the next
    // Wait. One read resets the counter, so several Wake calls are used up together.
    if (fds[0].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
      result.outcome = Outcome::Woken;
      return result;
    }
    if (fds[1].revents & POLLIN) {
      TakeEvents(result);
      // Removals and other devices' events do not end the wait. They stay collected in
      // result.events and are returned with whatever outcome comes later.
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

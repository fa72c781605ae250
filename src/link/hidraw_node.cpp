#include "link/hidraw_node.h"

#include <fcntl.h>
#include <hidapi.h>
#include <libudev.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/hidapi_access.h"

namespace cardsetup {
namespace {

std::string Attribute(udev_device* device, const char* name) {
  const char* value = udev_device_get_sysattr_value(device, name);
  std::string text = value != nullptr ? value : "";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// `fd` is an open file of what `path` leads to now: the same file, not merely a node of the same
// device number (a node made anew for another device may get the number again).
bool StillLeadsTo(const std::string& path, int fd) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

std::optional<HidIdentifiers> NodeIdentifiers(int fd) {
  hidraw_devinfo info{};
  if (::ioctl(fd, HIDIOCGRAWINFO, &info) != 0) return std::nullopt;
  return HidIdentifiers{static_cast<std::uint16_t>(info.vendor), static_cast<std::uint16_t>(info.product)};
}

bool SameDevice(const DeviceIdentity& a, const DeviceIdentity& b) {
  if (a.path != b.path || a.serial != b.serial) return false;
  return !a.serial.empty() || (a.usbBus == b.usbBus && a.usbDevice == b.usbDevice);
}

hid_device_* OpenPresentNode(const std::string& devicePath, std::optional<HidIdentifiers> required) {
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  hid_device_* device = nullptr;
  const std::optional<HidIdentifiers> found = NodeIdentifiers(fd);
  if (found && (!required || *found == *required)) {
    // Held open meanwhile, so that the device is not closed and opened again in between.
    const auto hidapi = LockHidapi();
    device = hid_open_path(devicePath.c_str());
  }
  if (device != nullptr && !StillLeadsTo(devicePath, fd)) {
    hid_close(device);
    device = nullptr;
  }
  ::close(fd);
  return device;
}

std::optional<DeviceIdentity> ReadDeviceIdentity(const std::string& devicePath) {
  const auto slash = devicePath.rfind('/');
  const std::string name = devicePath.substr(slash == std::string::npos ? 0 : slash + 1);
  udev* context = udev_new();
  if (context == nullptr) return std::nullopt;
  std::optional<DeviceIdentity> identity;
  if (udev_device* node = udev_device_new_from_subsystem_sysname(context, "hidraw", name.c_str())) {
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(node, "usb", "usb_device")) {  // owned by node
      const char* port = udev_device_get_sysname(usb);
      identity = DeviceIdentity{devicePath,          Attribute(usb, "serial"),  Attribute(usb, "busnum"), Attribute(usb, "devnum"),
                                Attribute(usb, "manufacturer"), Attribute(usb, "product"), port != nullptr ? port : ""};
    }
    udev_device_unref(node);
  }
  udev_unref(context);
  return identity;
}

}  // namespace cardsetup

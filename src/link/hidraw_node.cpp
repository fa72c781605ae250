#include "link/hidraw_node.h"

#include <fcntl.h>
#include <hidapi.h>
#include <libudev.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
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

}  // namespace

bool SameDevice(const DeviceIdentity& a, const DeviceIdentity& b) {
  if (a.path != b.path || a.serial != b.serial) return false;
  return !a.serial.empty() || (a.usbBus == b.usbBus && a.usbDevice == b.usbDevice);
}

hid_device_* OpenPresentNode(const std::string& devicePath) {
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return nullptr;
  hid_device_* device = nullptr;
  hidraw_devinfo info{};
  if (::ioctl(fd, HIDIOCGRAWINFO, &info) == 0) {
    // Held open meanwhile, so that the device is not closed and opened again in between.
    const auto hidapi = LockHidapi();
    device = hid_open_path(devicePath.c_str());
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

// What sysfs says of a hidraw node's HID device: its report descriptor and its identifiers. Plain
// file reads, no hidapi or udev, so that the udev probe can use them too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cardsetup {

// The report descriptor of a hidraw node such as "/dev/hidraw3", read from sysfs; empty when it
// cannot be read.
std::string ReadHidrawReportDescriptor(const std::string& devicePath);

// The vendor and product identifiers of a HID device.
struct HidIdentifiers {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  bool operator==(const HidIdentifiers&) const = default;
};

// The vendor and product identifiers of a hidraw node's device, read from sysfs; empty when they
// cannot be read.
std::optional<HidIdentifiers> ReadHidrawIdentifiers(const std::string& devicePath);

}  // namespace cardsetup

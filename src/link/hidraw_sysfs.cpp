/*
 * Reads a hidraw node's report descriptor and its vendor and product identifiers from sysfs with
 * plain file reads. The node's name is taken from the end of the path and mapped to its HID device
 * folder, and one file there is read whole. A path whose last part is not "hidraw" followed by
 * more gives empty results without sysfs being touched.
 */
#include "link/hidraw_sysfs.h"

#include <cstdio>

namespace cardsetup {
namespace {

// The sysfs folder of a hidraw node's HID device, e.g. "/sys/class/hidraw/hidraw3/device/";
// empty when the path does not name a hidraw node.
std::string HidDeviceFolder(const std::string& devicePath) {
  const auto slash = devicePath.rfind('/');
  const std::string node = devicePath.substr(slash == std::string::npos ? 0 : slash + 1);
  // A prefix check: "/dev/hidraw3" gives "hidraw3" and its folder, while a bare "hidraw" has no
  // number and is refused.
  if (node.rfind("hidraw", 0) != 0 || node.size() == 6) return {};
  return "/sys/class/hidraw/" + node + "/device/";
}

std::string ReadWholeFile(const std::string& path) {
  std::string contents;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) contents.append(chunk, got);
    std::fclose(file);
  }
  return contents;
}

}  // namespace

std::string ReadHidrawReportDescriptor(const std::string& devicePath) {
  const std::string folder = HidDeviceFolder(devicePath);
  return folder.empty() ? std::string() : ReadWholeFile(folder + "report_descriptor");
}

std::optional<HidIdentifiers> ReadHidrawIdentifiers(const std::string& devicePath) {
  const std::string folder = HidDeviceFolder(devicePath);
  if (folder.empty()) return std::nullopt;
  const std::string uevent = ReadWholeFile(folder + "uevent");
  // HID_ID=bus:vendor:product, in hex, e.g. HID_ID=0003:00000801:00000005
  const auto at = uevent.find("HID_ID=");
  if (at == std::string::npos) return std::nullopt;
  unsigned bus = 0;
  unsigned vendor = 0;
  unsigned product = 0;
  if (std::sscanf(uevent.c_str() + at, "HID_ID=%x:%x:%x", &bus, &vendor, &product) != 3) return std::nullopt;
  // Values wider than 16 bits are refused rather than cut down to fit.
  if (vendor > 0xFFFF || product > 0xFFFF) return std::nullopt;
  return HidIdentifiers{static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(product)};
}

}  // namespace cardsetup

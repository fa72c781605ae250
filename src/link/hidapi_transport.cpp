#include "link/hidapi_transport.h"

#include "link/reader_interfaces.h"

#include <hidapi.h>

#include <chrono>
#include <climits>
#include <cstdio>

namespace cardsetup {
namespace {

ReportLengths LengthsOf(const std::string& devicePath) {
  const std::string descriptor = ReadHidrawReportDescriptor(devicePath);
  const auto lengths = ParseReportDescriptor(
      {reinterpret_cast<const std::uint8_t*>(descriptor.data()), descriptor.size()});
  return lengths.value_or(ReportLengths{});
}

}  // namespace

std::string ReadHidrawReportDescriptor(const std::string& devicePath) {
  const auto slash = devicePath.rfind('/');
  const std::string node = devicePath.substr(slash == std::string::npos ? 0 : slash + 1);
  if (node.rfind("hidraw", 0) != 0) return {};
  const std::string sysfsPath = "/sys/class/hidraw/" + node + "/device/report_descriptor";
  std::string descriptor;
  if (std::FILE* file = std::fopen(sysfsPath.c_str(), "rb")) {
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) descriptor.append(chunk, got);
    std::fclose(file);
  }
  return descriptor;
}

HidapiTransport::HidapiTransport() { hid_init(); }

HidapiTransport::~HidapiTransport() {
  for (auto& [handle, open] : open_) hid_close(open.device);
}

HidapiTransport::OpenDevice* HidapiTransport::Find(HidHandle handle) {
  const auto it = open_.find(handle);
  return it == open_.end() ? nullptr : &it->second;
}

HidHandle HidapiTransport::OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) {
  if (index == 0) return NO_DEVICE;
  HidHandle result = NO_DEVICE;
  std::uint16_t remaining = index;
  WalkReaderInterfaces(vendorId, productId, [&](const std::string& path, hid_device* device) {
    if (--remaining > 0) return WalkStep::Close;
    result = nextHandle_++;
    open_[result] = OpenDevice{device, LengthsOf(path)};
    return WalkStep::Keep;
  });
  return result;
}

std::uint16_t HidapiTransport::GetInputReportLength(HidHandle handle) {
  const OpenDevice* open = Find(handle);
  return open ? open->lengths.input : 0;
}

std::uint16_t HidapiTransport::GetOutputReportLength(HidHandle handle) {
  const OpenDevice* open = Find(handle);
  return open ? open->lengths.output : 0;
}

bool HidapiTransport::WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) {
  OpenDevice* open = Find(handle);
  if (open == nullptr || length == 0) return false;
  const auto started = std::chrono::steady_clock::now();
  const int written = hid_write(open->device, buffer, length);
  const auto took = std::chrono::steady_clock::now() - started;
  return written >= 0 && static_cast<std::size_t>(written) == length && took <= std::chrono::milliseconds(timeoutMs);
}

bool HidapiTransport::ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) {
  OpenDevice* open = Find(handle);
  if (open == nullptr) return false;
  const int limit = static_cast<int>(std::min<std::uint32_t>(timeoutMs, INT_MAX));
  if (open->lengths.numbered) return length > 0 && hid_read_timeout(open->device, buffer, length, limit) > 0;
  if (length < 2) return false;  // room for the id byte and at least one data byte
  if (hid_read_timeout(open->device, buffer + 1, length - 1, limit) <= 0) return false;
  buffer[0] = 0;
  return true;
}

bool HidapiTransport::CloseHidDevice(HidHandle handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) return false;
  hid_close(it->second.device);
  open_.erase(it);
  return true;
}

}  // namespace cardsetup

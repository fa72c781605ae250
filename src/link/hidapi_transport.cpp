#include "link/hidapi_transport.h"

#include <hidapi.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <vector>

#include "link/hidapi_access.h"
#include "link/hidraw_node.h"
#include "link/reader_protocol.h"

namespace cardsetup {
namespace {

std::atomic<HidWriteCall> g_hidWrite{nullptr};

// The sysfs folder of a hidraw node's HID device, e.g. "/sys/class/hidraw/hidraw3/device/";
// empty when the path does not name a hidraw node.
std::string HidDeviceFolder(const std::string& devicePath) {
  const auto slash = devicePath.rfind('/');
  const std::string node = devicePath.substr(slash == std::string::npos ? 0 : slash + 1);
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

// hid_read_timeout, with a wait that a signal cuts short resumed for what is left of its time
// limit. hidapi gives -1 for it, with errno EINTR from poll(); errno is cleared first, as hidapi
// also gives -1 without touching errno when the node reports an error.
int ReadReport(hid_device* device, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) {
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(timeoutMs);
  for (;;) {
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    errno = 0;
    const int got = hid_read_timeout(device, buffer, length, static_cast<int>(std::clamp<decltype(left)>(left, 0, INT_MAX)));
    if (got >= 0 || errno != EINTR) return got;
  }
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
  if (vendor > 0xFFFF || product > 0xFFFF) return std::nullopt;
  return HidIdentifiers{static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(product)};
}

std::string HidapiVersion() { return hid_version_str(); }

HidapiTransport::HidapiTransport() = default;

HidapiTransport::~HidapiTransport() {
  for (auto& [handle, open] : open_) hid_close(open.device);
}

HidapiTransport::OpenDevice* HidapiTransport::Find(HidHandle handle) {
  const auto it = open_.find(handle);
  return it == open_.end() ? nullptr : &it->second;
}

HidHandle HidapiTransport::Keep(hid_device_* device, const ReaderReports& reports, const std::string& devicePath) {
  const HidHandle handle = nextHandle_++;
  DeviceIdentity pathOnly;
  pathOnly.path = devicePath;
  open_[handle] = OpenDevice{device, reports, ReadDeviceIdentity(devicePath).value_or(pathOnly)};
  return handle;
}

HidHandle HidapiTransport::OpenHidDevice(const std::string& devicePath) {
  // The node may belong to another device since it was listed.
  const auto ids = ReadHidrawIdentifiers(devicePath);
  if (!ids || ids->vendorId != READER_VID || ids->productId != READER_PID) return NO_DEVICE;
  return OpenReaderNode(devicePath);
}

HidHandle HidapiTransport::OpenReaderNode(const std::string& devicePath) {
  const auto reports = ReaderReportsOfNode(devicePath);
  if (!reports) return NO_DEVICE;
  hid_device* device = OpenPresentNode(devicePath);
  return device == nullptr ? NO_DEVICE : Keep(device, *reports, devicePath);
}

std::uint16_t HidapiTransport::GetInputReportLength(HidHandle handle) {
  const OpenDevice* open = Find(handle);
  return open ? open->reports.inputLength : 0;
}

std::uint16_t HidapiTransport::GetOutputReportLength(HidHandle handle) {
  const OpenDevice* open = Find(handle);
  return open ? open->reports.outputLength : 0;
}

std::uint8_t HidapiTransport::GetOutputReportId(HidHandle handle) {
  const OpenDevice* open = Find(handle);
  return open ? open->reports.outputReportId : 0;
}

bool HidapiTransport::WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) {
  OpenDevice* open = Find(handle);
  if (open == nullptr || length == 0) return false;
  std::vector<std::uint8_t> numbered;
  if (open->reports.numbered && buffer[0] == 0) {
    numbered.assign(buffer, buffer + length);
    numbered[0] = open->reports.outputReportId;
    buffer = numbered.data();
  }
  const HidWriteCall write = HidWriteInUse();
  const auto started = std::chrono::steady_clock::now();
  const auto limit = started + std::chrono::milliseconds(timeoutMs);
  int written = -1;
  for (;;) {
    // hidapi gives -1 with errno EINTR when a signal came before write(2) wrote any of the report:
    // nothing went out, so it goes again while there is time. errno is cleared first, as hidapi
    // also gives -1 without touching errno; any other failure, and a short write, stay failures.
    errno = 0;
    written = write(open->device, buffer, length);
    if (written != -1 || errno != EINTR || std::chrono::steady_clock::now() >= limit) break;
  }
  const auto finished = std::chrono::steady_clock::now();
  return written >= 0 && static_cast<std::size_t>(written) == length && finished <= limit;
}

HidWriteCall HidWriteInUse() {
  const HidWriteCall write = g_hidWrite.load();
  return write != nullptr ? write : [](hid_device_* device, const unsigned char* data, std::size_t length) {
    return hid_write(device, data, length);
  };
}

void UseHidWrite(HidWriteCall write) { g_hidWrite.store(write); }

bool HidapiTransport::ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) {
  OpenDevice* open = Find(handle);
  if (open == nullptr) return false;
  if (open->reports.numbered) return length > 0 && ReadReport(open->device, buffer, length, timeoutMs) > 0;
  if (length < 2) return false;  // room for the id byte and at least one data byte
  if (ReadReport(open->device, buffer + 1, length - 1, timeoutMs) <= 0) return false;
  buffer[0] = 0;
  return true;
}

std::optional<DeviceIdentity> HidapiTransport::IdentityOf(HidHandle handle) {
  const OpenDevice* open = Find(handle);
  return open ? std::optional(open->identity) : std::nullopt;
}

bool HidapiTransport::CloseHidDevice(HidHandle handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) return false;
  hid_close(it->second.device);
  open_.erase(it);
  return true;
}

}  // namespace cardsetup

#include "link/hidapi_transport.h"

#include <hidapi.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <vector>

#include "link/hidapi_access.h"
#include "link/hidraw_node.h"
#include "link/reader_protocol.h"

namespace cardsetup {
namespace {

std::atomic<HidWriteCall> g_hidWrite{nullptr};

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
  // The node may belong to another device since it was listed: its open file says.
  return OpenNode(devicePath, HidIdentifiers{READER_VID, READER_PID});
}

HidHandle HidapiTransport::OpenReaderNode(const std::string& devicePath) { return OpenNode(devicePath, std::nullopt); }

HidHandle HidapiTransport::OpenNode(const std::string& devicePath, std::optional<HidIdentifiers> required) {
  const auto reports = ReaderReportsOfNode(devicePath);
  if (!reports) return NO_DEVICE;
  hid_device* device = OpenPresentNode(devicePath, required);
  return device == nullptr ? NO_DEVICE : Keep(device, *reports, devicePath);
}

ReaderClaim HidapiTransport::ClaimReader(const std::string& path) {
  if (lock_.held() && claimed_ == path) return {};
  ReleaseReader();
  ReaderLock lock;
  switch (ReaderLock::Take(path, lock)) {
    case LockTaking::Taken:
      break;
    case LockTaking::InUse:
      return {ReaderClaim::Result::InUse, {}};
    case LockTaking::Failed:
      return {ReaderClaim::Result::Unopened, {}};
  }
  const std::optional<HidIdentifiers> found = NodeIdentifiers(lock.fd());
  if (!found) return {ReaderClaim::Result::Unopened, {}};
  if (*found != HidIdentifiers{READER_VID, READER_PID}) return {ReaderClaim::Result::OtherDevice, *found};
  lock_ = std::move(lock);
  claimed_ = path;
  return {};
}

void HidapiTransport::ReleaseReader() {
  lock_.Release();
  claimed_.clear();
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

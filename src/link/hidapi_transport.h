// The HID transport over hidapi (hidraw on Linux).
#pragma once

#include <map>
#include <optional>
#include <string>

#include "link/hid_transport.h"
#include "link/reader_interfaces.h"
#include "link/reader_lock.h"

struct hid_device_;

namespace cardsetup {

// Opens reader interfaces by their device node. One transport serves one thread. Several
// transports, each in its own thread, may work on different readers at once: listing and opening
// are serialised inside, reading and writing are not.
class HidapiTransport : public HidTransport {
 public:
  HidapiTransport();
  ~HidapiTransport() override;
  HidapiTransport(const HidapiTransport&) = delete;
  HidapiTransport& operator=(const HidapiTransport&) = delete;

  HidHandle OpenHidDevice(const std::string& devicePath) override;
  // Opens the node at devicePath when its report descriptor makes it a reader interface, whatever
  // its identifiers; NO_DEVICE otherwise.
  HidHandle OpenReaderNode(const std::string& devicePath);
  std::uint16_t GetInputReportLength(HidHandle handle) override;
  // The length of the output report the reader protocol goes in.
  std::uint16_t GetOutputReportLength(HidHandle handle) override;
  // hidapi has no write time limit on Linux: the write returns when the kernel has sent the
  // report or given up (the USB HID driver bounds each transfer at 5 s). A write that failed,
  // went out short or came back later than timeoutMs counts as failed. A node that numbers its
  // reports has no report 0: a report handed over with id 0 goes out under the node's output
  // report id.
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  // hidraw leaves the report id out of unnumbered reports; it is put back here as 0. A signal
  // that arrives during the wait does not end it: the wait goes on to its time limit.
  bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  bool CloseHidDevice(HidHandle handle) override;
  // The node and its USB device as they were when the handle was opened.
  std::optional<DeviceIdentity> IdentityOf(HidHandle handle) override;
  // Locks the node (reader_lock.h) on an open file of it that is first asked which device it is:
  // a node of another device is refused without being locked.
  ReaderClaim ClaimReader(const std::string& path) override;
  void ReleaseReader() override;

  // The output report id the node's writes go out under (0 when unnumbered or not open).
  std::uint8_t GetOutputReportId(HidHandle handle);

 private:
  struct OpenDevice {
    hid_device_* device = nullptr;
    ReaderReports reports;
    DeviceIdentity identity;
  };
  OpenDevice* Find(HidHandle handle);
  // Opens the node when it is a reader interface whose open file answers as `required` (any
  // device when not given).
  HidHandle OpenNode(const std::string& devicePath, std::optional<HidIdentifiers> required);
  HidHandle Keep(hid_device_* device, const ReaderReports& reports, const std::string& devicePath);

  std::map<HidHandle, OpenDevice> open_;
  HidHandle nextHandle_ = 1;
  std::string claimed_;  // the node `lock_` is on
  ReaderLock lock_;
};

// The version of the hidapi library in use, e.g. "0.13.1".
std::string HidapiVersion();

}  // namespace cardsetup

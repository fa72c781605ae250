// The HID transport over hidapi (hidraw on Linux).
#pragma once

#include <map>
#include <string>

#include "link/hid_transport.h"
#include "link/report_descriptor.h"

struct hid_device_;

namespace cardsetup {

class HidapiTransport : public HidTransport {
 public:
  HidapiTransport();
  ~HidapiTransport() override;
  HidapiTransport(const HidapiTransport&) = delete;
  HidapiTransport& operator=(const HidapiTransport&) = delete;

  HidHandle OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) override;
  std::uint16_t GetInputReportLength(HidHandle handle) override;
  std::uint16_t GetOutputReportLength(HidHandle handle) override;
  // hidapi has no write time limit on Linux: the write returns when the kernel has sent the
  // report or given up (the USB HID driver bounds each transfer at 5 s). A write that failed,
  // went out short or came back later than timeoutMs counts as failed.
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  // hidraw leaves the report id out of unnumbered reports; it is put back here as 0.
  bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  bool CloseHidDevice(HidHandle handle) override;

 private:
  struct OpenDevice {
    hid_device_* device = nullptr;
    ReportLengths lengths;
  };
  OpenDevice* Find(HidHandle handle);

  std::map<HidHandle, OpenDevice> open_;
  HidHandle nextHandle_ = 1;
};

// The report descriptor of a hidraw node such as "/dev/hidraw3", read from sysfs; empty when it
// cannot be read.
std::string ReadHidrawReportDescriptor(const std::string& devicePath);

}  // namespace cardsetup

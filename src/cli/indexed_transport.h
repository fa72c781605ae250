// A transport that makes the chosen reader the first one: the reader commands always open reader
// 1, so with --index N this passes their opens on as the N-th.
#pragma once

#include "link/hid_transport.h"

namespace cardsetup {

class IndexedTransport : public HidTransport {
 public:
  IndexedTransport(HidTransport& inner, std::uint16_t firstIndex) : inner_(inner), first_(firstIndex) {}

  // Index i opens the inner transport's (firstIndex + i - 1)-th interface; none when that lies
  // beyond 65535 or i is 0.
  HidHandle OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) override;
  std::uint16_t GetInputReportLength(HidHandle handle) override { return inner_.GetInputReportLength(handle); }
  std::uint16_t GetOutputReportLength(HidHandle handle) override { return inner_.GetOutputReportLength(handle); }
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    return inner_.WriteReportTimed(handle, buffer, length, timeoutMs);
  }
  bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    return inner_.ReadReportTimed(handle, buffer, length, timeoutMs);
  }
  bool CloseHidDevice(HidHandle handle) override { return inner_.CloseHidDevice(handle); }
  std::optional<DeviceIdentity> IdentityOf(HidHandle handle) override { return inner_.IdentityOf(handle); }

 private:
  HidTransport& inner_;
  std::uint16_t first_;
};

}  // namespace cardsetup

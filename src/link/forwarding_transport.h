// A transport that passes every call on to another one: the base of transports that change one
// or two calls (a trace of every report, a reader that fails on purpose in a test).
#pragma once

#include "link/hid_transport.h"

namespace cardsetup {

class ForwardingTransport : public HidTransport {
 public:
  explicit ForwardingTransport(HidTransport& inner) : inner_(&inner) {}

  HidHandle OpenHidDevice(const std::string& path) override { return inner_->OpenHidDevice(path); }
  std::uint16_t GetInputReportLength(HidHandle handle) override { return inner_->GetInputReportLength(handle); }
  std::uint16_t GetOutputReportLength(HidHandle handle) override { return inner_->GetOutputReportLength(handle); }
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    return inner_->WriteReportTimed(handle, buffer, length, timeoutMs);
  }
  bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    return inner_->ReadReportTimed(handle, buffer, length, timeoutMs);
  }
  bool CloseHidDevice(HidHandle handle) override { return inner_->CloseHidDevice(handle); }
  std::optional<DeviceIdentity> IdentityOf(HidHandle handle) override { return inner_->IdentityOf(handle); }
  ReaderClaim ClaimReader(const std::string& path) override { return inner_->ClaimReader(path); }
  void ReleaseReader() override { inner_->ReleaseReader(); }

 protected:
  HidTransport& inner() { return *inner_; }
  // Passes the calls from now on to another transport (not while one of its devices is open).
  void ForwardTo(HidTransport& inner) { inner_ = &inner; }

 private:
  HidTransport* inner_;
};

}  // namespace cardsetup

// A transport over several readers: each open goes to the transport `Route` picks for its path,
// and every later call on the handle it gave to the same one.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "link/hid_transport.h"

namespace cardsetup::testing_support {

class RoutingTransport : public HidTransport {
 public:
  HidHandle OpenHidDevice(const std::string& path) override {
    HidTransport* to = Route(path);
    if (to == nullptr) return NO_DEVICE;
    const HidHandle inner = to->OpenHidDevice(path);
    if (inner == NO_DEVICE) return NO_DEVICE;
    open_[next_] = {to, inner, path};
    return next_++;
  }
  std::uint16_t GetInputReportLength(HidHandle h) override { return Has(h) ? To(h).GetInputReportLength(Inner(h)) : 0; }
  std::uint16_t GetOutputReportLength(HidHandle h) override { return Has(h) ? To(h).GetOutputReportLength(Inner(h)) : 0; }
  bool WriteReportTimed(HidHandle h, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    return Has(h) && To(h).WriteReportTimed(Inner(h), buffer, length, timeoutMs);
  }
  bool ReadReportTimed(HidHandle h, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    return Has(h) && To(h).ReadReportTimed(Inner(h), buffer, length, timeoutMs);
  }
  bool CloseHidDevice(HidHandle h) override {
    if (!Has(h)) return false;
    const bool closed = To(h).CloseHidDevice(Inner(h));
    open_.erase(h);
    return closed;
  }
  std::optional<DeviceIdentity> IdentityOf(HidHandle h) override {
    if (!Has(h)) return std::nullopt;
    return IdentityAt(open_.at(h).path, To(h), Inner(h));
  }

 protected:
  // The transport that reaches the reader at `path`; none when there is none there.
  virtual HidTransport* Route(const std::string& path) = 0;
  // What an open handle reached; by default what its transport says.
  virtual std::optional<DeviceIdentity> IdentityAt(const std::string&, HidTransport& to, HidHandle inner) { return to.IdentityOf(inner); }

 private:
  struct Open {
    HidTransport* to;
    HidHandle inner;
    std::string path;
  };
  bool Has(HidHandle h) const { return open_.count(h) != 0; }
  HidTransport& To(HidHandle h) { return *open_.at(h).to; }
  HidHandle Inner(HidHandle h) const { return open_.at(h).inner; }

  std::map<HidHandle, Open> open_;
  HidHandle next_ = 1;
};

}  // namespace cardsetup::testing_support

// --verbose: every output and input report in hex, with milliseconds since the program started,
// on standard error. Records are sealed before they reach a transport, so a plain password
// never passes through here.
#pragma once

#include <mutex>
#include <ostream>
#include <string>

#include "link/clock.h"
#include "link/hid_transport.h"

namespace cardsetup {

// Whole lines onto one stream, from any thread.
class TraceSink {
 public:
  explicit TraceSink(std::ostream& stream) : stream_(stream) {}
  void Line(const std::string& line);

 private:
  std::mutex mutex_;
  std::ostream& stream_;
};

class TracingTransport : public HidTransport {
 public:
  // `label` names the reader on every line (empty: none); times count from `startMs` on `clock`.
  TracingTransport(HidTransport& inner, Clock& clock, std::uint64_t startMs, TraceSink& sink, std::string label)
      : inner_(inner), clock_(clock), startMs_(startMs), sink_(sink), label_(std::move(label)) {}

  HidHandle OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) override;
  std::uint16_t GetInputReportLength(HidHandle handle) override { return inner_.GetInputReportLength(handle); }
  std::uint16_t GetOutputReportLength(HidHandle handle) override { return inner_.GetOutputReportLength(handle); }
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  bool CloseHidDevice(HidHandle handle) override;
  std::optional<DeviceIdentity> IdentityOf(HidHandle handle) override { return inner_.IdentityOf(handle); }

 private:
  void Trace(const std::string& what);

  HidTransport& inner_;
  Clock& clock_;
  std::uint64_t startMs_;
  TraceSink& sink_;
  std::string label_;
};

}  // namespace cardsetup

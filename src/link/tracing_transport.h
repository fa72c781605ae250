// A trace of every output and input report in hex, with milliseconds since the program started,
// on standard error. Records are sealed before they reach a transport, so a plain password
// never passes through here.
#pragma once

#include <mutex>
#include <ostream>
#include <string>

#include "link/clock.h"
#include "link/forwarding_transport.h"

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

class TracingTransport : public ForwardingTransport {
 public:
  // `label` names the reader on every line (empty: none); times count from `startMs` on `clock`.
  TracingTransport(HidTransport& inner, Clock& clock, std::uint64_t startMs, TraceSink& sink, std::string label)
      : ForwardingTransport(inner), clock_(clock), startMs_(startMs), sink_(sink), label_(std::move(label)) {}

  HidHandle OpenHidDevice(const std::string& path) override;
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  bool CloseHidDevice(HidHandle handle) override;

 private:
  void Trace(const std::string& what);

  Clock& clock_;
  std::uint64_t startMs_;
  TraceSink& sink_;
  std::string label_;
};

}  // namespace cardsetup

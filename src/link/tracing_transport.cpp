/*
 * Each override runs the inner transport's call first, then traces its outcome as one line:
 * elapsed milliseconds, the optional label, and the event with any report bytes in spaced hex. A
 * shared TraceSink writes whole lines under a lock.
 */
#include "link/tracing_transport.h"

#include "settings/hex_text.h"

#include <cstdio>

namespace cardsetup {
namespace {

// "0A 1B ...": the bytes as hex, a blank between two.
std::string SpacedHex(const std::uint8_t* bytes, std::size_t count) {
  const std::string hex = BytesToHex({bytes, count});
  std::string text;
  // Splits the hex text into two-character pairs: "0A1B" becomes "0A 1B", with no blank before the
  // first pair.
  for (std::size_t i = 0; i < hex.size(); i += 2) text += (i == 0 ? "" : " ") + hex.substr(i, 2);
  return text;
}

}  // namespace

void TraceSink::Line(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The lock keeps lines from different threads apart; the flush sends each line out at once.
  stream_ << line << '\n' << std::flush;
}

void TracingTransport::Trace(const std::string& what) {
  char time[32];
  // Times are elapsed since startMs_, padded to eight characters so the columns line up.
  std::snprintf(time, sizeof time, "%8llu ms ", static_cast<unsigned long long>(clock_.NowMs() - startMs_));
  sink_.Line(std::string(time) + (label_.empty() ? "" : label_ + " ") + what);
}

HidHandle TracingTransport::OpenHidDevice(const std::string& path) {
  const HidHandle handle = ForwardingTransport::OpenHidDevice(path);
  Trace(handle == NO_DEVICE ? "open failed" : "open");
  return handle;
}

bool TracingTransport::WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) {
  const bool written = ForwardingTransport::WriteReportTimed(handle, buffer, length, timeoutMs);
  Trace(std::string(written ? "out " : "out FAILED ") + SpacedHex(buffer, length));
  return written;
}

bool TracingTransport::ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) {
  const bool read = ForwardingTransport::ReadReportTimed(handle, buffer, length, timeoutMs);
  Trace(read ? "in  " + SpacedHex(buffer, length) : "in  nothing within " + std::to_string(timeoutMs) + " ms");
  return read;
}

bool TracingTransport::CloseHidDevice(HidHandle handle) {
  const bool closed = ForwardingTransport::CloseHidDevice(handle);
  Trace("close");
  return closed;
}

}  // namespace cardsetup

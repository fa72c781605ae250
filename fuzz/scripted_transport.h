// A HID transport that plays one scripted command's reports back to the reader link, on a manual
// clock, and aborts the moment the link uses it wrongly: a handle that is not open, a second open
// before a close, a read or write of another length than the one it reported, a time limit other
// than the protocol's.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "link/clock.h"
#include "link/hid_transport.h"
#include "link_script.h"

namespace cardsetup::fuzz {

class ScriptedTransport : public HidTransport {
 public:
  explicit ScriptedTransport(ManualClock& clock) : clock_(clock) {}

  // Takes the next command's script and forgets what the last one wrote and read.
  void Load(const ScriptedCommand& command);

  HidHandle OpenHidDevice(const std::string& path) override;
  std::uint16_t GetInputReportLength(HidHandle handle) override;
  std::uint16_t GetOutputReportLength(HidHandle handle) override;
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  bool CloseHidDevice(HidHandle handle) override;

  // Since the last Load.
  int openAttempts = 0;
  int opens = 0;
  int closes = 0;
  struct ReadCall {
    std::uint32_t timeoutMs;
    std::uint64_t endMs;  // clock when the call returned
    int served;           // index into served, or -1 when no report came
  };
  std::vector<ReadCall> reads;
  std::vector<std::vector<std::uint8_t>> written;  // every output report offered, the failing one too
  std::vector<std::vector<std::uint8_t>> served;   // every input report as the link's buffer held it
  std::uint64_t firstReadAtMs = 0;                 // clock when the link first asked for input

  bool isOpen() const { return open_ != NO_DEVICE; }
  bool inputAsked() const { return inputLengthAsked_; }

 private:
  void CheckOpen(HidHandle handle, const char* operation) const;
  std::uint16_t NextInputLength() const;
  bool Serve(std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs);

  ManualClock& clock_;
  ScriptedCommand command_;
  std::deque<ScriptedReport> pending_;
  HidHandle open_ = NO_DEVICE;
  HidHandle nextHandle_ = 100;
  std::uint16_t lastInputLength_ = 0;
  bool inputLengthAsked_ = false;
};

// Prints the broken rule and aborts, so that libFuzzer keeps the input.
[[noreturn]] void Violation(const char* what);

#define FUZZ_CHECK(condition, what) \
  do {                              \
    if (!(condition)) ::cardsetup::fuzz::Violation(what); \
  } while (0)

}  // namespace cardsetup::fuzz

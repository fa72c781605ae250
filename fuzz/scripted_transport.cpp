/*
 * Plays one command's scripted input reports back to the reader link on a manual clock and records
 * every write and read so the fuzzer can check them afterwards. Load resets the counters and
 * queues the reports. Every later call must use the handle from OpenHidDevice until
 * CloseHidDevice. The first GetInputReportLength stamps firstReadAtMs and marks that receiving has
 * begun, after which any write aborts. Each ReadReportTimed passes the front of the queue through
 * Serve, moving the clock as that report's arrival asks, and logs the timeout, the end time and
 * the served index.
 */
#include "scripted_transport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "link/reader_protocol.h"

namespace cardsetup::fuzz {

void Violation(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Called before each command. lastInputLength_ starts at the command's input length, so reads past
// the script still have a length to match.
void ScriptedTransport::Load(const ScriptedCommand& command) {
  command_ = command;
  pending_.assign(command.reports.begin(), command.reports.end());
  openAttempts = opens = closes = 0;
  reads.clear();
  written.clear();
  served.clear();
  firstReadAtMs = 0;
  lastInputLength_ = command.inputLength;
  inputLengthAsked_ = false;
}

void ScriptedTransport::CheckOpen(HidHandle handle, const char* operation) const {
  if (open_ == NO_DEVICE || handle != open_) {
    std::fprintf(stderr, "%s on handle %d, open is %d\n", operation, handle, open_);
    Violation("the link used a handle that is not open");
  }
}

HidHandle ScriptedTransport::OpenHidDevice(const std::string& path) {
  ++openAttempts;
  FUZZ_CHECK(path.empty(), "opened another node than the link's");
  FUZZ_CHECK(open_ == NO_DEVICE, "opened the reader while a handle was still open");
  if (command_.openFails) return NO_DEVICE;
  open_ = nextHandle_++;
  ++opens;
  return open_;
}

// The length the link must use for its next read: the front report's while one waits, otherwise
// the last one met or the command's own.
std::uint16_t ScriptedTransport::NextInputLength() const {
  return pending_.empty() ? lastInputLength_ : pending_.front().inputLength;
}

std::uint16_t ScriptedTransport::GetInputReportLength(HidHandle handle) {
  CheckOpen(handle, "GetInputReportLength");
  // Only the first ask stamps the time, so the fuzzer measures the sending time up to this point.
  if (!inputLengthAsked_) firstReadAtMs = clock_.NowMs();
  inputLengthAsked_ = true;
  return NextInputLength();
}

std::uint16_t ScriptedTransport::GetOutputReportLength(HidHandle handle) {
  CheckOpen(handle, "GetOutputReportLength");
  return command_.outputLength;
}

bool ScriptedTransport::WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length,
                                         std::uint32_t timeoutMs) {
  CheckOpen(handle, "WriteReportTimed");
  FUZZ_CHECK(length == command_.outputLength, "output report of another length than reported");
  FUZZ_CHECK(timeoutMs == WRITE_TIMEOUT_MS, "output report written with another time limit than 30 ms");
  FUZZ_CHECK(!inputLengthAsked_, "output report written after input was read");
  written.emplace_back(buffer, buffer + length);
  // failWriteAt counts from 1, so 0 never fails. The failing write is still recorded and spends
  // its whole timeout.
  if (written.size() == command_.failWriteAt) {
    clock_.SleepMs(timeoutMs);
    return false;
  }
  return true;
}

bool ScriptedTransport::ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length,
                                        std::uint32_t timeoutMs) {
  CheckOpen(handle, "ReadReportTimed");
  FUZZ_CHECK(inputLengthAsked_, "input report read without asking its length");
  FUZZ_CHECK(length == NextInputLength(), "input report read with another length than reported");
  FUZZ_CHECK(length >= MIN_INPUT_REPORT && length <= MAX_INPUT_REPORT, "input report length outside 2..1024 read");
  FUZZ_CHECK(timeoutMs <= START_BYTE_TIMEOUT_MS, "input report awaited longer than 1000 ms");
  const bool arrived = Serve(buffer, length, timeoutMs);
  // Serve has just appended the arrived report, so its index is served.size() - 1.
  reads.push_back({timeoutMs, clock_.NowMs(), arrived ? static_cast<int>(served.size()) - 1 : -1});
  return arrived;
}

bool ScriptedTransport::Serve(std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) {
  if (pending_.empty()) {  // the reader has nothing more to say
    clock_.SleepMs(timeoutMs);
    return false;
  }
  ScriptedReport& report = pending_.front();
  // Set before the arrival is looked at, so a lost or failed report's length still governs reads
  // once the queue is empty.
  lastInputLength_ = report.inputLength;
  switch (report.arrival) {
    case Arrival::Lost:
      pending_.pop_front();
      clock_.SleepMs(timeoutMs);
      return false;
    // Fails at once: no time passes.
    case Arrival::Failed:
      pending_.pop_front();
      return false;
    case Arrival::Late:
      // With delayMs 1200 and a 1000 ms wait, this read sleeps 1000 and fails, and the next read
      // gets the report after 200 ms.
      if (report.delayMs > timeoutMs) {  // comes in time for a later read
        report.delayMs = static_cast<std::uint16_t>(report.delayMs - timeoutMs);
        clock_.SleepMs(timeoutMs);
        return false;
      }
      clock_.SleepMs(report.delayMs);
      break;
    case Arrival::Now:
      break;
  }
  // The report id comes first, then the scripted bytes, zero-padded or cut to the link's length. A
  // fill shorter than that leaves the rest of the link's buffer as it was, and served records it
  // as such.
  std::vector<std::uint8_t> full{report.reportId};
  full.insert(full.end(), report.bytes.begin(), report.bytes.end());
  full.resize(length, 0);
  const std::size_t fill = std::min<std::size_t>(report.fill.value_or(length), length);
  std::copy_n(full.begin(), fill, buffer);
  served.emplace_back(buffer, buffer + length);
  pending_.pop_front();
  return true;
}

bool ScriptedTransport::CloseHidDevice(HidHandle handle) {
  FUZZ_CHECK(open_ != NO_DEVICE && handle == open_, "closed a handle that is not open");
  open_ = NO_DEVICE;
  ++closes;
  return true;
}

}  // namespace cardsetup::fuzz

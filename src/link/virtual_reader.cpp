/*
 * Each output report is one piece fed to the ReaderModel; when the model yields a request, the
 * answer is framed, split into input reports and queued for reads to hand out in order. The
 * VirtualFaults counters restart at each open, and every wait sleeps on the given clock.
 */
#include "link/virtual_reader.h"

#include <algorithm>

#include "link/reader_protocol.h"
#include "settings/password_seal.h"

namespace cardsetup {
namespace {
constexpr std::uint8_t STREAM_FILLER = 0x41;  // what a streaming reader sends: anything but 0x02
}

VirtualReader::VirtualReader(Clock& clock, const SettingsRecord& initial) : clock_(clock), model_(initial) {}

HidHandle VirtualReader::OpenHidDevice(const std::string& /*path*/) {
  ++openAttempts_;
  // An unplugged reader still counts the attempt.
  if (!plugged_) return NO_DEVICE;
  const HidHandle handle = nextHandle_++;
  handles_.insert(handle);
  ++opens_;
  // A new handle starts with no input waiting and the reader expecting a new request.
  piece_ = 0;
  inputReport_ = 0;
  streaming_ = false;
  input_.clear();
  model_.Restart();
  return handle;
}

std::uint16_t VirtualReader::GetInputReportLength(HidHandle handle) { return Usable(handle) ? reports.inputLength : 0; }

std::uint16_t VirtualReader::GetOutputReportLength(HidHandle handle) { return Usable(handle) ? reports.outputLength : 0; }

bool VirtualReader::WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) {
  if (!Usable(handle)) return false;
  ++piece_;
  // piece_ is at least 1 here, so a threshold of 0 never fires; a failing write spends its whole
  // time limit.
  if (piece_ == faults.failWriteAtPiece) {
    clock_.SleepMs(timeoutMs);
    return false;
  }
  // Only a whole output report with report id 0 is taken; the FRAME_PIECE bytes after the id go to
  // the model.
  if (length != reports.outputLength || length < MIN_OUTPUT_REPORT || buffer[0] != 0) return false;
  written_.emplace_back(buffer, buffer + length);
  if (auto request = model_.TakePiece({buffer + 1, FRAME_PIECE})) Respond(*request);
  // Unplug clears the queue, so the answer just queued is lost.
  if (piece_ == faults.unplugAfterPiece) Unplug();
  return true;
}

void VirtualReader::Respond(const std::vector<std::uint8_t>& request) {
  std::vector<std::uint8_t> payload = model_.Answer(request);
  if (payload.empty() || faults.silent) return;
  if (faults.streamEveryMs > 0) {
    streaming_ = true;
    return;
  }
  // One leading byte plus dataLimit data bytes remain: with dataLimit 4, a 10-byte payload keeps
  // 5.
  if (faults.dataLimit && payload.size() > 1 + *faults.dataLimit) payload.resize(1 + *faults.dataLimit);
  if (faults.emptyResponse) payload.clear();
  std::vector<std::uint8_t> frame = BuildFrame(payload);
  if (faults.oversizeLength) {
    frame[1] = 0x04;
    frame[2] = 0x01;
  }
  if (faults.corruptFrameByte && *faults.corruptFrameByte < frame.size()) frame[*faults.corruptFrameByte] ^= 0x5A;
  // Cutting follows corruption, so a flipped byte at or past the cut is never sent.
  if (faults.cutFrameAfter && *faults.cutFrameAfter < frame.size()) frame.resize(*faults.cutFrameAfter);

  std::vector<std::uint8_t> bytes = faults.strayBytes;
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  bytes.insert(bytes.end(), faults.trailingBytes.begin(), faults.trailingBytes.end());
  QueueInput(bytes);
}

// Packs a byte stream into input reports: report id, then as many bytes as fit, zero padded.
void VirtualReader::QueueInput(const std::vector<std::uint8_t>& bytes) {
  // With inputLength 9, room is 8: 20 bytes become reports carrying 8, 8 and 4 bytes, the last
  // zero padded. A length of 0 or 1 queues nothing.
  const std::size_t room = reports.inputLength > 1 ? reports.inputLength - 1u : 0;
  if (room == 0) return;
  for (std::size_t at = 0; at < bytes.size(); at += room) {
    std::vector<std::uint8_t> report(reports.inputLength, 0);
    report[0] = reports.inputReportId;
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), std::min(room, bytes.size() - at), report.begin() + 1);
    input_.push_back(std::move(report));
  }
}

bool VirtualReader::ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) {
  if (!Usable(handle)) return false;
  if (!input_.empty()) {
    const std::vector<std::uint8_t>& report = input_.front();
    // A shorter buffer gets the report's first bytes; a longer one keeps the rest of its bytes
    // unchanged.
    std::copy_n(report.begin(), std::min(length, report.size()), buffer);
    input_.pop_front();
    HandedOut();
    return true;
  }
  // A gap longer than the time limit falls through to a plain timeout.
  if (streaming_ && faults.streamEveryMs <= timeoutMs) {
    clock_.SleepMs(faults.streamEveryMs);
    std::fill_n(buffer, length, STREAM_FILLER);
    if (length > 0) buffer[0] = reports.inputReportId;
    HandedOut();
    return true;
  }
  clock_.SleepMs(timeoutMs);  // nothing arrives within the limit
  return false;
}

void VirtualReader::HandedOut() {
  if (++inputReport_ == faults.unplugAfterInputReport) Unplug();
}

ReaderClaim VirtualReader::ClaimReader(const std::string& /*path*/) {
  // Without a lockFile, or with the lock already held, the claim succeeds just as a freshly taken
  // lock does.
  if (lockFile.empty() || lock_.held()) return {};
  switch (ReaderLock::Take(lockFile, lock_, true)) {
    case LockTaking::Taken:
      return {};
    case LockTaking::InUse:
      return {ReaderClaim::Result::InUse, {}};
    case LockTaking::Failed:
      break;
  }
  return {ReaderClaim::Result::Unopened, {}};
}

bool VirtualReader::CloseHidDevice(HidHandle handle) {
  if (handles_.erase(handle) == 0) return false;
  ++closes_;
  return true;
}

void VirtualReader::Unplug() {
  plugged_ = false;
  streaming_ = false;
  // Open handles stay in handles_, but Usable refuses them until PlugIn.
  input_.clear();
}

}  // namespace cardsetup

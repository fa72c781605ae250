// A reader in software behind the HID transport: for trying the tool without hardware and for
// tests, which can give it other report lengths and make it misbehave on demand. Waits (time
// limits that pass, a streaming reader's gaps) happen on the clock it is given.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <vector>

#include "link/clock.h"
#include "link/hid_transport.h"
#include "link/reader_lock.h"
#include "link/reader_model.h"
#include "settings/seal_keys.h"

namespace cardsetup {

// Report lengths as the transport reports them, report id byte included.
struct VirtualReports {
  std::uint16_t inputLength = 9;
  std::uint16_t outputLength = 9;
  std::uint8_t inputReportId = 0;  // non-zero: the reader numbers its input reports
};

// Misbehaviour on demand. Pieces count the output reports since the last open, from 1; input
// reports count the reports handed out since the last open, from 1.
struct VirtualFaults {
  int failWriteAtPiece = 0;           // this write times out
  int unplugAfterPiece = 0;           // the reader disappears after this write
  int unplugAfterInputReport = 0;     // the reader disappears after handing out this input report
  bool silent = false;                // takes requests, never answers
  std::uint32_t streamEveryMs = 0;    // instead of answering, sends a report without 0x02 this often
  std::vector<std::uint8_t> strayBytes;     // sent before the response frame
  std::vector<std::uint8_t> trailingBytes;  // sent after it
  std::optional<std::size_t> corruptFrameByte;  // this byte of the response frame is flipped
  bool oversizeLength = false;                 // the length field says 1025
  std::optional<std::size_t> dataLimit;        // at most this many data bytes (still a good frame)
  bool emptyResponse = false;                  // a good frame with no payload at all
  std::optional<std::size_t> cutFrameAfter;    // only this many frame bytes are sent
};

class VirtualReader : public HidTransport {
 public:
  explicit VirtualReader(Clock& clock, const SettingsRecord& initial = SettingsRecord{});

  // The one reader behind this transport, whatever path it is asked for.
  HidHandle OpenHidDevice(const std::string& path) override;
  std::uint16_t GetInputReportLength(HidHandle handle) override;
  std::uint16_t GetOutputReportLength(HidHandle handle) override;
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override;
  bool CloseHidDevice(HidHandle handle) override;
  // Locks `lockFile` as a node is locked (reader_lock.h), so that programs sharing that file take
  // turns; without one there is nothing to take.
  ReaderClaim ClaimReader(const std::string& path) override;
  void ReleaseReader() override { lock_.Release(); }

  void Unplug();
  void PlugIn() { plugged_ = true; }

  ReaderModel& model() { return model_; }
  VirtualReports reports;
  VirtualFaults faults;
  // The file that stands for the reader's node when it is claimed; none: each program has a reader
  // of its own in memory, which no other can reach.
  std::string lockFile;

  int openAttempts() const { return openAttempts_; }
  int opens() const { return opens_; }
  int closes() const { return closes_; }
  std::size_t openHandles() const { return handles_.size(); }
  // Every output report it accepted, as written.
  const std::vector<std::vector<std::uint8_t>>& writtenReports() const { return written_; }

 private:
  bool Usable(HidHandle handle) const { return plugged_ && handles_.count(handle) != 0; }
  void Respond(const std::vector<std::uint8_t>& request);
  void QueueInput(const std::vector<std::uint8_t>& bytes);
  void HandedOut();  // counts an input report handed to the caller

  Clock& clock_;
  ReaderModel model_;
  bool plugged_ = true;
  std::set<HidHandle> handles_;
  HidHandle nextHandle_ = 1;
  int piece_ = 0;
  int inputReport_ = 0;
  bool streaming_ = false;
  std::deque<std::vector<std::uint8_t>> input_;
  std::vector<std::vector<std::uint8_t>> written_;
  int openAttempts_ = 0;
  int opens_ = 0;
  int closes_ = 0;
  ReaderLock lock_;
};

}  // namespace cardsetup

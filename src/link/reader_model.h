// The reader's side of the framed protocol, in software: it collects request frames from the
// 8-byte pieces of output reports and answers commands 0x16, 0x17, 0x19, 0x01 and 0x03 from the
// settings record it keeps. The virtual reader and the emulated test device answer through it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "settings/settings_record.h"

namespace cardsetup {

// A frame around `payload`: start byte, length, payload, check byte.
std::vector<std::uint8_t> BuildFrame(std::span<const std::uint8_t> payload);

class ReaderModel {
 public:
  explicit ReaderModel(const SettingsRecord& initial = SettingsRecord{}) : record(initial) {}

  // Takes the frame bytes of one output report. When they complete a well-formed request frame,
  // returns its payload. Bytes before a start byte and after the end of a frame are dropped.
  std::optional<std::vector<std::uint8_t>> TakePiece(std::span<const std::uint8_t> piece);

  // Forgets a partly received request.
  void Restart() { pending_.clear(); }

  // The response payload (status, then data) for a request payload; empty when the request is
  // not a command of this reader, which then does not answer.
  std::vector<std::uint8_t> Answer(std::span<const std::uint8_t> request);

  SettingsRecord record;                            // the reader's settings
  std::optional<SettingsRecord> lastReceivedRecord;  // the last 26-byte record written to it
  std::uint8_t status = 0x00;                       // non-zero: every command fails with it, nothing changes
  std::uint8_t pacingByte = 0x00;                   // the answer to 0x19
  std::vector<std::uint8_t> query01Data{'V', 'R', '0', '1'};  // the answer to 0x01
  // How many record bytes a read answer carries after its status byte (a faulty reader may send
  // fewer than the whole record); all of them when unset.
  std::optional<std::size_t> readAnswerBytes;

 private:
  std::vector<std::uint8_t> pending_;
};

}  // namespace cardsetup

/*
 * Plays the reader's side of the framed exchange. TakePiece gathers the frame bytes of successive
 * output reports in pending_ until a whole request frame stands, checks it and returns its
 * payload. Answer turns that payload into a response payload from the kept record and the
 * configured answers, and BuildFrame wraps a payload in a frame. pending_ carries bytes from one
 * TakePiece call to the next; Restart empties it.
 */
#include "link/reader_model.h"

#include <algorithm>

#include "link/reader_protocol.h"

namespace cardsetup {

std::vector<std::uint8_t> BuildFrame(std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> frame{FRAME_START, static_cast<std::uint8_t>(payload.size() >> 8),
                                  static_cast<std::uint8_t>(payload.size() & 0xFF)};
  frame.insert(frame.end(), payload.begin(), payload.end());
  // FrameCheck folds in the two length bytes as well as the payload, matching what
  // ReaderLink::ReceiveFrame checks.
  frame.push_back(FrameCheck(payload.data(), payload.size()));
  return frame;
}

std::optional<std::vector<std::uint8_t>> ReaderModel::TakePiece(std::span<const std::uint8_t> piece) {
  pending_.insert(pending_.end(), piece.begin(), piece.end());
  for (;;) {
    // Everything before the first start byte is dropped; with no start byte at all, pending_ ends
    // up empty.
    const auto start = std::find(pending_.begin(), pending_.end(), FRAME_START);
    pending_.erase(pending_.begin(), start);
    if (pending_.size() < 3) return std::nullopt;
    const std::size_t length = (static_cast<std::size_t>(pending_[1]) << 8) | pending_[2];
    // For example 02 05 00 gives 0x0500 = 1280, over 1020, so the 0x02 was ordinary data and the
    // scan goes on after it.
    if (length > MAX_REQUEST_PAYLOAD) {  // not a frame start after all: look for the next one
      pending_.erase(pending_.begin());
      continue;
    }
    // A 10-byte payload needs 14 bytes in all, so the frame waits for further pieces until they
    // have arrived.
    if (pending_.size() < length + FRAME_OVERHEAD) return std::nullopt;
    std::vector<std::uint8_t> payload(pending_.begin() + 3, pending_.begin() + 3 + static_cast<std::ptrdiff_t>(length));
    const bool good = FrameCheck(payload.data(), payload.size()) == pending_[3 + length];
    // A frame with a bad check byte is thrown away whole, so the next request starts from an empty
    // buffer.
    pending_.clear();  // the rest of the piece is padding
    if (good) return payload;
    return std::nullopt;
  }
}

std::vector<std::uint8_t> ReaderModel::Answer(std::span<const std::uint8_t> request) {
  if (request.size() < 2 || request[0] != COMMAND_CLASS) return {};
  const std::uint8_t code = request[1];
  const auto parameters = request.subspan(2);
  const bool known = code == CODE_WRITE_CONFIG || code == CODE_READ_CONFIG || code == CODE_QUERY_PACING ||
                     code == CODE_QUERY_01 || code == CODE_COMMAND_03;
  if (!known) return {};
  // A non-zero status answers with that one byte and leaves the record untouched.
  if (status != STATUS_OK) return {status};

  std::vector<std::uint8_t> answer{STATUS_OK};
  switch (code) {
    case CODE_WRITE_CONFIG: {
      // A shorter write replaces only the front of the record, e.g. 10 parameters overwrite bytes
      // 0 to 9. Only a write of exactly the record's size sets lastReceivedRecord.
      const std::size_t count = std::min(parameters.size(), record.size());
      std::copy_n(parameters.begin(), count, record.bytes.begin());
      if (parameters.size() == record.size()) {
        SettingsRecord received;
        std::copy_n(parameters.begin(), count, received.bytes.begin());
        lastReceivedRecord = received;
      }
      answer.insert(answer.end(), record.bytes.begin(), record.bytes.end());  // the record it now holds
      break;
    }
    case CODE_READ_CONFIG: {
      // readAnswerBytes is capped at the record size, so it can shorten the answer but never
      // lengthen it.
      const std::size_t count = std::min(readAnswerBytes.value_or(record.size()), record.size());
      answer.insert(answer.end(), record.bytes.begin(), record.bytes.begin() + static_cast<std::ptrdiff_t>(count));
      break;
    }
    case CODE_QUERY_PACING:
      answer.push_back(pacingByte);
      break;
    case CODE_QUERY_01:
      answer.insert(answer.end(), query01Data.begin(), query01Data.end());
      break;
    // Only 0x03 reaches here, because unknown codes were turned away above.
    default:  // 0x03: status only
      break;
  }
  return answer;
}

}  // namespace cardsetup

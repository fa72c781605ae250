#include "link/reader_commands.h"

#include <algorithm>

namespace cardsetup {
namespace {

// Opens the reader, sends class, code and parameters, and leaves the answer in FrameBuffer.
// Returns false (and sends nothing) when the reader cannot be opened.
bool Exchange(ReaderLink& link, std::uint8_t code, const std::uint8_t* parameters = nullptr, std::uint16_t count = 0) {
  if (link.OpenReader() != STATUS_OK) return false;
  link.FrameBuffer[0] = COMMAND_CLASS;
  link.FrameBuffer[1] = code;
  if (count > 0) std::copy_n(parameters, count, link.FrameBuffer.begin() + 2);
  link.ExchangeFrame(static_cast<std::uint16_t>(2 + count));
  return true;
}

// On success, copies up to `room` response data bytes to `target`.
std::uint8_t CopyResponse(ReaderLink& link, std::uint8_t* target, std::size_t room) {
  const std::uint8_t status = link.FrameBuffer[0];
  if (status == STATUS_OK) {
    const std::size_t count = std::min<std::size_t>(link.responseLength - 1u, room);
    std::copy_n(link.FrameBuffer.begin() + 1, count, target);
  }
  return status;
}

}  // namespace

std::uint8_t WriteConfig(ReaderLink& link, std::uint8_t* record, std::uint16_t length) {
  if (length > MAX_WRITE_CONFIG_PARAMETERS) return STATUS_LINK_FAILED;  // would not fit one request frame
  if (!Exchange(link, CODE_WRITE_CONFIG, record, length)) return STATUS_OPEN_FAILED;
  return CopyResponse(link, record, length);
}

std::uint8_t WriteConfig(ReaderLink& link, SettingsRecord& record) {
  return WriteConfig(link, record.data(), static_cast<std::uint16_t>(record.size()));
}

std::uint8_t ReadConfig(ReaderLink& link, SettingsRecord& record) {
  if (!Exchange(link, CODE_READ_CONFIG)) return STATUS_OPEN_FAILED;
  return CopyResponse(link, record.data(), record.size());
}

std::uint8_t QueryPacing(ReaderLink& link) {
  if (!Exchange(link, CODE_QUERY_PACING)) return STATUS_OPEN_FAILED;
  const std::uint8_t answer = link.FrameBuffer[1];
  link.pacingEnabled = answer != 0 && answer != 1;
  return answer;
}

std::uint8_t ReaderQuery01(ReaderLink& link, std::span<std::uint8_t> buffer) {
  if (!Exchange(link, CODE_QUERY_01)) return STATUS_OPEN_FAILED;
  return CopyResponse(link, buffer.data(), std::min<std::size_t>(buffer.size(), MAX_RESPONSE_PAYLOAD - 1));
}

std::uint8_t ReaderCommand03(ReaderLink& link) {
  if (!Exchange(link, CODE_COMMAND_03)) return STATUS_OPEN_FAILED;
  return link.FrameBuffer[0];
}

}  // namespace cardsetup

#include "link/reader_link.h"

#include <algorithm>
#include <vector>

#include "link/frame_output.h"

namespace cardsetup {

std::uint8_t ReaderLink::OpenReader() {
  if (!claimed_ && Claim().result != ReaderClaim::Result::Taken) return STATUS_OPEN_FAILED;
  currentDevice = pin_.Open(transport_);
  return currentDevice == NO_DEVICE ? STATUS_OPEN_FAILED : STATUS_OK;
}

ReaderClaim ReaderLink::Claim() {
  const ReaderClaim claim = transport_.ClaimReader(pin_.path());
  claimed_ = claim.result == ReaderClaim::Result::Taken;
  return claim;
}

void ReaderLink::Release() {
  if (claimed_) transport_.ReleaseReader();
  claimed_ = false;
}

void ReaderLink::CloseReader() {
  if (currentDevice != NO_DEVICE) transport_.CloseHidDevice(currentDevice);
  currentDevice = NO_DEVICE;
}

void ReaderLink::ExchangeFrame(std::uint16_t payloadLength) {
  bool good = false;
  if (payloadLength <= MAX_REQUEST_PAYLOAD) {
    std::array<std::uint8_t, MAX_REQUEST_PAYLOAD + FRAME_OVERHEAD> frame{};
    frame[0] = FRAME_START;
    frame[1] = static_cast<std::uint8_t>(payloadLength >> 8);
    frame[2] = static_cast<std::uint8_t>(payloadLength & 0xFF);
    std::copy_n(FrameBuffer.begin(), payloadLength, frame.begin() + 3);
    frame[3 + payloadLength] = FrameCheck(FrameBuffer.data(), payloadLength);

    EmptyPendingInput();
    good = SendFrame(frame.data(), payloadLength + FRAME_OVERHEAD) && ReceiveFrame();
  }
  if (!good) FrameBuffer[0] = STATUS_LINK_FAILED;
  CloseReader();
}

// One output report per 8-byte piece: report id 0, the piece, zeros up to the report length. The
// program does not end between two of them.
bool ReaderLink::SendFrame(const std::uint8_t* frame, std::size_t frameLength) {
  const FrameOutput output;
  if (!output.started()) return false;
  std::vector<std::uint8_t> report;
  for (std::size_t offset = 0; offset < frameLength; offset += FRAME_PIECE) {
    const std::size_t piece = std::min(FRAME_PIECE, frameLength - offset);
    const std::uint16_t reportLength = transport_.GetOutputReportLength(currentDevice);
    if (reportLength < MIN_OUTPUT_REPORT) return false;  // a full piece would not fit
    report.assign(reportLength, 0);
    std::copy_n(frame + offset, piece, report.begin() + 1);
    if (!transport_.WriteReportTimed(currentDevice, report.data(), report.size(), WRITE_TIMEOUT_MS)) return false;
    if (piece == FRAME_PIECE && pacingEnabled) clock_.SleepMs(PACING_PAUSE_MS);
  }
  return true;
}

// Skips input up to the start byte, then reads length, payload and check byte into FrameBuffer.
bool ReaderLink::ReceiveFrame() {
  // A reader that streams bytes without ever sending a start byte would otherwise hold the
  // program forever: the whole search is bounded.
  const std::uint64_t huntStart = clock_.NowMs();
  do {
    const std::uint64_t spent = clock_.NowMs() - huntStart;
    if (spent >= START_HUNT_LIMIT_MS) return false;
    const auto limit = static_cast<std::uint16_t>(std::min<std::uint64_t>(START_BYTE_TIMEOUT_MS, START_HUNT_LIMIT_MS - spent));
    if (!ReadLinkByte(FrameBuffer[0], limit)) return false;
  } while (FrameBuffer[0] != FRAME_START);

  if (!ReadLinkByte(FrameBuffer[1], FRAME_BYTE_TIMEOUT_MS)) return false;
  if (!ReadLinkByte(FrameBuffer[2], FRAME_BYTE_TIMEOUT_MS)) return false;
  const std::size_t length = (static_cast<std::size_t>(FrameBuffer[1]) << 8) | FrameBuffer[2];
  if (length > MAX_RESPONSE_PAYLOAD) return false;

  std::uint8_t check = FrameBuffer[1] ^ FrameBuffer[2];
  for (std::size_t i = 0; i <= length; ++i) {  // payload, then the check byte
    if (!ReadLinkByte(FrameBuffer[i], FRAME_BYTE_TIMEOUT_MS)) return false;
    check ^= FrameBuffer[i];
  }
  if (check != 0) return false;
  // An empty payload carries no status byte: what stands in FrameBuffer[0] is the check byte.
  if (length == 0) return false;
  responseLength = static_cast<std::uint16_t>(length);
  return true;
}

bool ReaderLink::ReadLinkByte(std::uint8_t& target, std::uint16_t timeoutMs) {
  if (pendingIndex_ < pendingCount_) {
    target = pendingInput_[pendingIndex_++];
    return true;
  }
  const std::uint16_t reportLength = transport_.GetInputReportLength(currentDevice);
  if (reportLength > MAX_INPUT_REPORT || reportLength < MIN_INPUT_REPORT) return false;
  std::vector<std::uint8_t> report(reportLength, 0);
  if (!transport_.ReadReportTimed(currentDevice, report.data(), report.size(), timeoutMs)) return false;
  target = report[1];  // report[0] is the report id
  std::copy(report.begin() + 2, report.end(), pendingInput_.begin());
  pendingCount_ = static_cast<std::uint16_t>(reportLength - 2);
  pendingIndex_ = 0;
  return true;
}

}  // namespace cardsetup

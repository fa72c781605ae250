// The link to the reader: opening it, and one framed request and response over its HID reports.
#pragma once

#include <array>
#include <cstdint>

#include "link/clock.h"
#include "link/hid_transport.h"
#include "link/reader_protocol.h"

namespace cardsetup {

// The process-wide link state. One object of this kind serves the whole program; every command
// opens the reader, runs one ExchangeFrame and leaves currentDevice closed.
class ReaderLink {
 public:
  ReaderLink(HidTransport& transport, Clock& clock) : transport_(transport), clock_(clock) {}
  ReaderLink(const ReaderLink&) = delete;
  ReaderLink& operator=(const ReaderLink&) = delete;

  // Opens the first reader interface into currentDevice: STATUS_OK, or STATUS_OPEN_FAILED.
  std::uint8_t OpenReader();

  // Sends the first payloadLength bytes of FrameBuffer as one request frame and receives the
  // response into FrameBuffer: afterwards FrameBuffer[0] is the reader's status or
  // STATUS_LINK_FAILED, FrameBuffer[1...] the response data. Always closes currentDevice.
  void ExchangeFrame(std::uint16_t payloadLength);

  // Next frame byte from the reader's input reports into target; on failure target is untouched.
  bool ReadLinkByte(std::uint8_t& target, std::uint16_t timeoutMs);

  // Closes currentDevice if it is open and marks it as none.
  void CloseReader();

  HidTransport& transport() { return transport_; }

  HidHandle currentDevice = NO_DEVICE;
  std::array<std::uint8_t, FRAME_BUFFER_SIZE> FrameBuffer{};
  bool pacingEnabled = false;
  std::uint16_t responseLength = 0;  // payload length of the last good response

 private:
  bool SendFrame(const std::uint8_t* frame, std::size_t frameLength);
  bool ReceiveFrame();
  void EmptyPendingInput() { pendingCount_ = pendingIndex_ = 0; }

  HidTransport& transport_;
  Clock& clock_;
  // Bytes of the last input report after its first frame byte, not yet consumed.
  std::array<std::uint8_t, MAX_INPUT_REPORT> pendingInput_{};
  std::uint16_t pendingCount_ = 0;
  std::uint16_t pendingIndex_ = 0;
};

}  // namespace cardsetup

// The link to the reader: opening it, and one framed request and response over its HID reports.
#pragma once

#include <array>
#include <cstdint>

#include "link/clock.h"
#include "link/hid_transport.h"
#include "link/reader_pin.h"
#include "link/reader_protocol.h"

namespace cardsetup {

// The link state of one reader: every command opens the reader the pin holds, runs one
// ExchangeFrame and leaves currentDevice closed. The reader is claimed for this program at the
// first open, and stays claimed until Release: an action holds it from its first frame to its
// last.
class ReaderLink {
 public:
  ReaderLink(HidTransport& transport, Clock& clock, ReaderPin pin = {})
      : transport_(transport), clock_(clock), pin_(std::move(pin)) {}
  ReaderLink(const ReaderLink&) = delete;
  ReaderLink& operator=(const ReaderLink&) = delete;

  // Opens the pinned reader into currentDevice, claiming it first where it is not claimed yet:
  // STATUS_OK, or STATUS_OPEN_FAILED (also when the claim was refused, or the pinned node now
  // belongs to another device: see pin().change()).
  std::uint8_t OpenReader();

  // Takes the pinned reader for this program alone among card-setup programs (reader_lock.h), at
  // once when it has it already; without waiting.
  ReaderClaim Claim();
  // Lets the claimed reader go.
  void Release();

  // Another reader from now on (not while an exchange runs); the one claimed before is let go.
  void PinTo(ReaderPin pin) {
    Release();
    pin_ = std::move(pin);
  }
  const ReaderPin& pin() const { return pin_; }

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
  ReaderPin pin_;
  bool claimed_ = false;
  // Bytes of the last input report after its first frame byte, not yet consumed.
  std::array<std::uint8_t, MAX_INPUT_REPORT> pendingInput_{};
  std::uint16_t pendingCount_ = 0;
  std::uint16_t pendingIndex_ = 0;
};

}  // namespace cardsetup

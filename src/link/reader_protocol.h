// The reader's framed protocol: identifiers, frame bytes, command codes, status bytes and time limits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cardsetup {

inline constexpr std::uint16_t READER_VID = 0x0801;
inline constexpr std::uint16_t READER_PID = 0x0005;

// Status byte: the result of every reader command but QueryPacing. Any other value is the
// reader's own status.
inline constexpr std::uint8_t STATUS_OK = 0x00;
inline constexpr std::uint8_t STATUS_OPEN_FAILED = 0xF1;
inline constexpr std::uint8_t STATUS_LINK_FAILED = 0xFF;

// Frame: 0x02, payload length (high, low), payload, check byte (exclusive-or of the two length
// bytes and every payload byte).
inline constexpr std::uint8_t FRAME_START = 0x02;
inline constexpr std::size_t FRAME_OVERHEAD = 4;
inline constexpr std::size_t FRAME_PIECE = 8;              // frame bytes carried by one output report
inline constexpr std::size_t MAX_REQUEST_PAYLOAD = 1020;   // a request frame fits 1024 bytes
inline constexpr std::size_t MAX_RESPONSE_PAYLOAD = 1024;
inline constexpr std::size_t FRAME_BUFFER_SIZE = MAX_RESPONSE_PAYLOAD + 1;  // payload and check byte
inline constexpr std::size_t MAX_INPUT_REPORT = 1024;
inline constexpr std::size_t MIN_OUTPUT_REPORT = 1 + FRAME_PIECE;  // report id and one full piece
inline constexpr std::size_t MIN_INPUT_REPORT = 2;                 // report id and one frame byte

// Request payload: command class, command code, parameters.
inline constexpr std::uint8_t COMMAND_CLASS = 0x0C;
inline constexpr std::uint8_t CODE_WRITE_CONFIG = 0x16;
inline constexpr std::uint8_t CODE_READ_CONFIG = 0x17;
inline constexpr std::uint8_t CODE_QUERY_PACING = 0x19;
inline constexpr std::uint8_t CODE_QUERY_01 = 0x01;
inline constexpr std::uint8_t CODE_COMMAND_03 = 0x03;
inline constexpr std::size_t MAX_WRITE_CONFIG_PARAMETERS = MAX_REQUEST_PAYLOAD - 2;

// Time limits, in milliseconds.
inline constexpr std::uint32_t WRITE_TIMEOUT_MS = 30;         // each output report
inline constexpr std::uint16_t START_BYTE_TIMEOUT_MS = 1000;  // each input report awaited before the start byte
inline constexpr std::uint16_t FRAME_BYTE_TIMEOUT_MS = 50;    // each input report awaited after it
inline constexpr std::uint32_t PACING_PAUSE_MS = 17;          // after each full piece when pacing is on
inline constexpr std::uint32_t START_HUNT_LIMIT_MS = 5000;    // the whole search for the start byte

// The check byte of a frame carrying this payload.
inline std::uint8_t FrameCheck(const std::uint8_t* payload, std::size_t length) {
  std::uint8_t check = static_cast<std::uint8_t>((length >> 8) ^ (length & 0xFF));
  for (std::size_t i = 0; i < length; ++i) check ^= payload[i];
  return check;
}

}  // namespace cardsetup

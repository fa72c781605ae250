// The reader's commands. Each opens the reader, runs one framed exchange and closes it again.
#pragma once

#include <cstdint>
#include <span>

#include "link/reader_link.h"
#include "settings/settings_record.h"

namespace cardsetup {

// Sends the first `length` bytes of `record` (at most 1018) as the reader's settings. On
// STATUS_OK the response data replace the first bytes of `record` (never more than `length`).
// Returns the status byte.
std::uint8_t WriteConfig(ReaderLink& link, std::uint8_t* record, std::uint16_t length);
std::uint8_t WriteConfig(ReaderLink& link, SettingsRecord& record);

// Reads the reader's settings into `record` (on STATUS_OK only). Returns the status byte.
std::uint8_t ReadConfig(ReaderLink& link, SettingsRecord& record);

// Asks whether the reader needs paced output and sets link.pacingEnabled from the answer (also
// after a failed exchange, from whatever FrameBuffer[1] then holds). Returns that byte, or
// STATUS_OPEN_FAILED without touching the flag when the reader cannot be opened.
std::uint8_t QueryPacing(ReaderLink& link);

// Command 0x01: on STATUS_OK the response data (at most 1023 bytes, never more than the buffer
// holds) are copied into `buffer`. Returns the status byte.
std::uint8_t ReaderQuery01(ReaderLink& link, std::span<std::uint8_t> buffer);

// Command 0x03. Returns the status byte.
std::uint8_t ReaderCommand03(ReaderLink& link);

}  // namespace cardsetup

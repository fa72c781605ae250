// What both faces do with a reader in one action: read its settings after the settling pause, and
// send a record with the retry rule. The form runs these on its worker, the companion on each
// reader's thread; the constants exist here only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "link/clock.h"
#include "link/reader_link.h"
#include "settings/settings_record.h"

namespace cardsetup {

// A settings record is sent at most this many times before the action gives up.
inline constexpr int WRITE_ATTEMPTS = 3;
// The pause before the reader is asked for its settings.
inline constexpr std::uint32_t READ_SETTLE_MS = 200;

struct ReadOutcome {
  // STATUS_OK only with a whole record; a reader that answered with fewer bytes gives
  // STATUS_LINK_FAILED with `received` saying how many came.
  std::uint8_t status = STATUS_LINK_FAILED;
  std::optional<SettingsRecord> record;
  std::size_t received = 0;  // record bytes in the reader's answer
  bool shortAnswer() const { return status == STATUS_LINK_FAILED && received > 0 && received < RECORD_SIZE; }
};

// Waits READ_SETTLE_MS on `clock`, then one ReadConfig.
ReadOutcome ReadSettings(ReaderLink& link, Clock& clock);

enum class Pacing {
  Ask,   // ask the reader whether it needs paced output first ("Set Device", the companion)
  Keep,  // send with the pacing in force ("Set Default")
};

// Sends `record` with WriteConfig until the reader takes it, at most WRITE_ATTEMPTS times, one
// straight after the other and the same record each time; every failure is retried, an open
// failure included. Returns the last status.
std::uint8_t SendSettings(ReaderLink& link, const SettingsRecord& record, Pacing pacing);

}  // namespace cardsetup

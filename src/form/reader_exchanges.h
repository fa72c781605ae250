// The reader side of the form's device actions: what runs while the form waits, off the window's
// thread. Each takes what it needs by value and touches nothing of the form; the form shows the
// outcome when the exchange has ended.
#pragma once

#include <cstdint>

#include "link/clock.h"
#include "link/reader_link.h"
#include "settings/settings_record.h"

namespace cardsetup {

// A settings record is sent at most this many times before the action gives up.
inline constexpr int WRITE_ATTEMPTS = 3;
// The pause before "Get Settings From Device" asks the reader.
inline constexpr std::uint32_t READ_SETTLE_MS = 200;

// The final status of an exchange, and the record as it stands after it: what the reader
// answered to a successful write or read, otherwise the record as it was given.
struct ExchangeOutcome {
  std::uint8_t status = STATUS_LINK_FAILED;
  SettingsRecord record;
};

// "Set Device": asks whether the reader wants paced output (the answer sets the link's pacing
// flag, nothing else), then sends the record.
ExchangeOutcome ExchangeSetDevice(ReaderLink& link, const SettingsRecord& record);

// "Set Default" and the second half of "Set Device": sends the record up to WRITE_ATTEMPTS times,
// one attempt right after the other; every failure is retried, an open failure included. After a
// final status that is neither success nor an open failure, the reader is left closed.
ExchangeOutcome ExchangeSendRecord(ReaderLink& link, const SettingsRecord& record);

// "Get Settings From Device": waits READ_SETTLE_MS on `clock`, then reads the reader's record in
// one attempt. A reader that answers with less than a whole record fails the read. After a
// failure other than an open failure, the reader is left closed.
ExchangeOutcome ExchangeGetSettings(ReaderLink& link, Clock& clock);

}  // namespace cardsetup

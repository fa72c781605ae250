// The reader side of the form's device actions: what runs while the form waits, off the window's
// thread. Each takes what it needs by value and touches nothing of the form; the form shows the
// outcome when the exchange has ended.
#pragma once

#include <cstdint>

#include "link/clock.h"
#include "link/reader_link.h"
#include "settings/settings_record.h"

namespace cardsetup {

// The final status of an exchange, and its record: the one read, or the one sent.
struct ExchangeOutcome {
  std::uint8_t status = STATUS_LINK_FAILED;
  SettingsRecord record;
};

// "Set Device": asks whether the reader wants paced output (the answer sets the link's pacing
// flag, nothing else), then sends the record with the retry rule.
ExchangeOutcome ExchangeSetDevice(ReaderLink& link, const SettingsRecord& record);

// "Set Default": sends the record with the retry rule and the pacing in force. After a final
// status that is neither success nor an open failure, the reader is left closed.
ExchangeOutcome ExchangeSendRecord(ReaderLink& link, const SettingsRecord& record);

// "Get Settings From Device": the settling pause on `clock`, then one read of a whole record.
// After a failure other than an open failure, the reader is left closed.
ExchangeOutcome ExchangeGetSettings(ReaderLink& link, Clock& clock);

}  // namespace cardsetup

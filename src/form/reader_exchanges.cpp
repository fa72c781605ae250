#include "form/reader_exchanges.h"

#include "link/reader_commands.h"

namespace cardsetup {

ExchangeOutcome ExchangeSetDevice(ReaderLink& link, const SettingsRecord& record) {
  // The pacing answer decides how every later send is timed; the answer itself is not needed here.
  QueryPacing(link);
  return ExchangeSendRecord(link, record);
}

ExchangeOutcome ExchangeSendRecord(ReaderLink& link, const SettingsRecord& record) {
  ExchangeOutcome outcome{STATUS_LINK_FAILED, record};
  for (int attempt = 0; attempt < WRITE_ATTEMPTS; ++attempt) {
    // A failed attempt leaves the record as it was, so every attempt sends the same bytes.
    outcome.status = WriteConfig(link, outcome.record);
    if (outcome.status == STATUS_OK) break;
  }
  if (outcome.status != STATUS_OK && outcome.status != STATUS_OPEN_FAILED) link.CloseReader();
  return outcome;
}

ExchangeOutcome ExchangeGetSettings(ReaderLink& link, Clock& clock) {
  ExchangeOutcome outcome;
  clock.SleepMs(READ_SETTLE_MS);
  outcome.status = ReadConfig(link, outcome.record);
  // A reader that answers with less than a whole record has not said what it holds.
  if (outcome.status == STATUS_OK && link.responseLength < 1u + RECORD_SIZE) outcome.status = STATUS_LINK_FAILED;
  if (outcome.status != STATUS_OK && outcome.status != STATUS_OPEN_FAILED) link.CloseReader();
  return outcome;
}

}  // namespace cardsetup

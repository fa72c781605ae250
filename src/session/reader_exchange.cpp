#include "session/reader_exchange.h"

#include "link/reader_commands.h"

namespace cardsetup {

ReadOutcome ReadSettings(ReaderLink& link, Clock& clock) {
  clock.SleepMs(READ_SETTLE_MS);
  ReadOutcome outcome;
  SettingsRecord record;
  outcome.status = ReadConfig(link, record);
  if (outcome.status != STATUS_OK) return outcome;
  // ReadConfig takes as many bytes as came; a short answer would show zeros as settings.
  outcome.received = link.responseLength > 0 ? link.responseLength - 1u : 0u;
  if (outcome.received < RECORD_SIZE) {
    outcome.status = STATUS_LINK_FAILED;
    return outcome;
  }
  outcome.record = record;
  return outcome;
}

std::uint8_t SendSettings(ReaderLink& link, const SettingsRecord& record, Pacing pacing) {
  // The pacing answer decides how every later send is timed; the send goes ahead whatever it is.
  if (pacing == Pacing::Ask) QueryPacing(link);
  std::uint8_t status = STATUS_LINK_FAILED;
  for (int attempt = 0; attempt < WRITE_ATTEMPTS; ++attempt) {
    SettingsRecord sent = record;  // WriteConfig puts the reader's answer in its place
    status = WriteConfig(link, sent);
    if (status == STATUS_OK) break;
  }
  return status;
}

}  // namespace cardsetup

/*
 * Runs each device action's exchange on the link and returns its final status together with the
 * record sent, or the record read (an empty record when none came).
 */
#include "form/reader_exchanges.h"

#include "session/reader_exchange.h"

namespace cardsetup {
namespace {

ExchangeOutcome Send(ReaderLink& link, const SettingsRecord& record, Pacing pacing) {
  ExchangeOutcome outcome{SendSettings(link, record, pacing), record};
  // After any status other than success or an open failure the reader is closed, so the next
  // exchange opens it anew. An open failure leaves the link as it is.
  if (outcome.status != STATUS_OK && outcome.status != STATUS_OPEN_FAILED) link.CloseReader();
  return outcome;
}

}  // namespace

ExchangeOutcome ExchangeSetDevice(ReaderLink& link, const SettingsRecord& record) {
  return Send(link, record, Pacing::Ask);
}

ExchangeOutcome ExchangeSendRecord(ReaderLink& link, const SettingsRecord& record) {
  return Send(link, record, Pacing::Keep);
}

ExchangeOutcome ExchangeGetSettings(ReaderLink& link, Clock& clock) {
  const ReadOutcome read = ReadSettings(link, clock);
  ExchangeOutcome outcome{read.status, read.record.value_or(SettingsRecord{})};
  if (outcome.status != STATUS_OK && outcome.status != STATUS_OPEN_FAILED) link.CloseReader();
  return outcome;
}

}  // namespace cardsetup

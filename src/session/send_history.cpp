/*
 * Maps a reader's identity and an action's outcome onto the fields and the outcome word that a
 * history entry records.
 */
#include "session/send_history.h"

namespace cardsetup {

HistoryReader HistoryReaderOf(const DeviceIdentity& reader) {
  return {reader.path, reader.serial, reader.manufacturer, reader.product, reader.usbPort};
}

const char* HistoryOutcomeOf(const ActionOutcome& outcome) {
  // The order of the checks decides the word: an unsent record comes first, then a verify failure,
  // even when the stage is ReadBack.
  if (!outcome.sent) return history_outcome::NOT_SENT;
  if (outcome.verifyFailed()) return history_outcome::VERIFY_FAILED;
  if (outcome.stage == Stage::ReadBack) return history_outcome::READ_BACK_FAILED;
  return history_outcome::DONE;
}

}  // namespace cardsetup

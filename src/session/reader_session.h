// One action on one reader, for both faces: read its settings, or send a record (the pacing
// question, the retries, the read-back), built on the reader's own where the action needs it. Each
// returns what happened as an ActionOutcome and writes no text. The link is pinned to the reader,
// which each action claims for this program from its first step to its last; it is left closed and
// let go after every action, a failed one included.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "link/clock.h"
#include "link/reader_link.h"
#include "session/action_outcome.h"
#include "session/reader_exchange.h"
#include "session/send_history.h"
#include "session/stop_token.h"
#include "settings/seal_keys.h"
#include "settings/settings_record.h"

namespace cardsetup {

struct SendOptions {
  Pacing pacing = Pacing::Ask;  // ask the reader about pacing first, or keep the pacing in force
  bool readBack = true;         // read the record back after it went out and compare
  // Where the reader's record is kept before the send (see send_history.h); none: it is not.
  const SendHistory* history = nullptr;
  // Send the record as it is given, without the record rules: a record the reader itself held,
  // sent back.
  bool asGiven = false;
};

// Builds the record to send on the reader's own record; nothing (and why, in `refusal`) when it
// cannot be built so.
using BuildOnReader = std::function<std::optional<SettingsRecord>(const SettingsRecord& current, std::string& refusal)>;

// While another card-setup program has the reader, an action that may wait tries again after
// pauses that grow from the first to the longest.
inline constexpr std::uint32_t FIRST_CLAIM_PAUSE_MS = 50;
inline constexpr std::uint32_t LONGEST_CLAIM_PAUSE_MS = 800;

class ReaderSession {
 public:
  // `readerWaitMs`: how long an action waits, on `clock`, for a reader another card-setup program
  // has; 0: it ends at once with Stage::Lock.
  ReaderSession(ReaderLink& link, Clock& clock, StopToken stop = {}, std::uint32_t readerWaitMs = 0)
      : link_(link), clock_(clock), stop_(stop), readerWaitMs_(readerWaitMs) {}

  // The reader's whole record, after the settling pause.
  ActionOutcome Read();

  // Sends `record` as the record rules keep it (`corrected` names what they changed). With a
  // history, the reader's record is read first (`before`) and kept there.
  ActionOutcome Send(const SettingsRecord& record, const SendOptions& options);

  // Reads the reader's record, builds the one to send on it (`before` holds the reader's), then
  // sends that as Send does. A refusal is Stage::Build, with the reason in `refusal`.
  ActionOutcome SendBuiltOnReader(const BuildOnReader& build, const SendOptions& options, std::string* refusal = nullptr);

  // The factory defaults, the password sealed under `keys`.
  ActionOutcome SendDefaults(const SealKeys& keys, const SendOptions& options);

  ReaderLink& link() { return link_; }

 private:
  // Reads into `outcome` (record or failure at `stage`); false when there is no whole record.
  bool ReadInto(ActionOutcome& outcome, Stage stage, std::optional<SettingsRecord>& into);
  // Sends the record, with its entry in the history where there is one (`before` is read by then).
  void SendRecord(ActionOutcome& outcome, SettingsRecord record, const SendOptions& options);
  // The pacing question, the sends and the read-back.
  void Exchange(ActionOutcome& outcome, const SettingsRecord& record, const SendOptions& options);
  // A stop was asked for before `stage`: marks the outcome so.
  bool StoppedBefore(ActionOutcome& outcome, Stage stage);
  // Claims the reader before the action's first step, `first`, waiting while another program has
  // it; false when the action cannot begin (the outcome says why).
  bool Begin(ActionOutcome& outcome, Stage first);
  // The outcome of a failed step: the stage, the status and what the pin met.
  void Failed(ActionOutcome& outcome, Stage stage, std::uint8_t status);
  ActionOutcome Finished(ActionOutcome outcome);

  ReaderLink& link_;
  Clock& clock_;
  StopToken stop_;
  std::uint32_t readerWaitMs_;
  bool exchanged_ = false;  // the reader was reached in this action
};

}  // namespace cardsetup

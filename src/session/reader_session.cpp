/*
 * Runs each action on one reader as a chain of steps sharing one ActionOutcome. Begin claims the
 * reader, ReadInto and Exchange do the read, pacing, send and read-back, Failed records where a
 * step broke, and Finished closes and releases the reader. Stop requests are checked in Begin and
 * before the write, never after it. exchanged_ notes within one action whether the reader was
 * reached, which turns an early open failure into Stage::Open.
 */
#include "session/reader_session.h"

#include <algorithm>

#include "link/reader_commands.h"
#include "settings/password_seal.h"
#include "settings/record_rules.h"

namespace cardsetup {
namespace {

std::vector<SettingId> DifferingSettingIds(const SettingsRecord& sent, const SettingsRecord& kept) {
  std::vector<SettingId> differing;
  for (const Setting& setting : SettingTable()) {
    // Only the bits each setting owns are compared, so spare bits outside every setting never show
    // up here.
    if (OwnedBitsDiffer(sent, kept, setting)) differing.push_back(setting.id);
  }
  return differing;
}

}  // namespace

bool ReaderSession::StoppedBefore(ActionOutcome& outcome, Stage stage) {
  // Marks the step that would have run next; status is left as it was.
  if (!stop_.requested()) return false;
  outcome.stage = stage;
  outcome.stopRequested = true;
  return true;
}

bool ReaderSession::Begin(ActionOutcome& outcome, Stage first) {
  if (StoppedBefore(outcome, first)) return false;
  const std::uint64_t start = clock_.NowMs();
  std::uint32_t pause = FIRST_CLAIM_PAUSE_MS;
  for (;;) {
    const ReaderClaim claim = link_.Claim();
    if (claim.result == ReaderClaim::Result::OtherDevice) {
      outcome.otherDevice = claim.found;
      Failed(outcome, Stage::Open, STATUS_OPEN_FAILED);
      return false;
    }
    // A node that cannot be opened is left to the first step, whose open says so.
    if (claim.result != ReaderClaim::Result::InUse) return true;
    const std::uint64_t waited = clock_.NowMs() - start;
    if (waited >= readerWaitMs_) break;
    // Each sleep is cut to the wait that is left, and the pause doubles up to
    // LONGEST_CLAIM_PAUSE_MS, so the claim is tried once more right as readerWaitMs_ runs out.
    clock_.SleepMs(static_cast<std::uint32_t>(std::min<std::uint64_t>(pause, readerWaitMs_ - waited)));
    pause = std::min(pause * 2, LONGEST_CLAIM_PAUSE_MS);
    if (StoppedBefore(outcome, first)) return false;
  }
  // Waited out while another program held the reader: Stage::Lock, which readerInUse reports.
  outcome.status = STATUS_OPEN_FAILED;
  outcome.stage = Stage::Lock;
  return false;
}

void ReaderSession::Failed(ActionOutcome& outcome, Stage stage, std::uint8_t status) {
  outcome.status = status;
  // An open failure before anything was exchanged: the reader was never reached.
  outcome.stage = status == STATUS_OPEN_FAILED && !exchanged_ && !outcome.sent ? Stage::Open : stage;
  // A pin change is recorded whichever step failed.
  if (link_.pin().change()) outcome.pinChange = link_.pin().change();
}

ActionOutcome ReaderSession::Finished(ActionOutcome outcome) {
  link_.CloseReader();  // whatever happened, the reader is not left open, nor held from others
  link_.Release();
  outcome.reader = link_.pin().identity();
  // The next action on this session starts as not having reached the reader.
  exchanged_ = false;
  return outcome;
}

bool ReaderSession::ReadInto(ActionOutcome& outcome, Stage stage, std::optional<SettingsRecord>& into) {
  const ReadOutcome read = ReadSettings(link_, clock_);
  // Any status but an open failure means the reader was reached.
  if (read.status != STATUS_OPEN_FAILED) exchanged_ = true;
  if (!read.record) {
    // Kept so that shortAnswer can tell apart a reader that sent fewer bytes than a record holds.
    outcome.received = read.received;
    Failed(outcome, stage, read.status);
    return false;
  }
  into = read.record;
  return true;
}

ActionOutcome ReaderSession::Read() {
  ActionOutcome outcome;
  if (!Begin(outcome, Stage::Read)) return Finished(outcome);
  ReadInto(outcome, Stage::Read, outcome.record);
  return Finished(outcome);
}

void ReaderSession::SendRecord(ActionOutcome& outcome, SettingsRecord record, const SendOptions& options) {
  // The rules correct the record in place; the corrected record is the one stored in the outcome,
  // the history and the send.
  if (!options.asGiven) outcome.corrected = ApplyRecordRules(record);
  outcome.record = record;
  if (options.history == nullptr) {
    Exchange(outcome, record, options);
    return;
  }
  // The entry is on disk before anything is sent.
  const SendHistory& history = *options.history;
  HistoryEntry entry;
  entry.program = history.program;
  entry.action = history.action;
  entry.reader = HistoryReaderOf(link_.pin().identity());
  // Both callers that pass a history read outcome.before first and return if that read fails, so a
  // record is there.
  entry.before = *outcome.before;
  entry.sent = record;
  // The entry is stored first with stage "history"; after the exchange its outcome, status, stage
  // and read-back are filled in and it goes to Finish with the file.
  entry.stage = StageName(Stage::History);
  const HistoryWrite written = history.store.Add(entry);
  if (!written.ok()) {
    outcome.stage = Stage::History;
    outcome.historyError = written.error;
    // The action stops at the history step with the status still STATUS_OK and nothing sent.
    return;
  }
  outcome.historyFile = written.file;
  Exchange(outcome, record, options);
  entry.outcome = HistoryOutcomeOf(outcome);
  entry.status = outcome.status;
  entry.stage = StageName(outcome.stage);
  entry.readBack = outcome.readBack;
  history.store.Finish(written.file, entry, outcome.sent);
}

void ReaderSession::Exchange(ActionOutcome& outcome, const SettingsRecord& record, const SendOptions& options) {
  const bool askPacing = options.pacing == Pacing::Ask;
  // After a read of the reader's record (for a record built on it, or for the history), the reader
  // is held already.
  if (!Begin(outcome, askPacing ? Stage::Pacing : Stage::Write)) return;
  if (askPacing) {
    // Its answer sets the pacing of the sends; they go ahead whatever it is.
    if (QueryPacing(link_) != STATUS_OPEN_FAILED) exchanged_ = true;
    if (StoppedBefore(outcome, Stage::Write)) return;
  }
  // Keep, since the pacing question has already been asked above or was not wanted.
  const std::uint8_t status = SendSettings(link_, record, Pacing::Keep);
  if (status != STATUS_OPEN_FAILED) exchanged_ = true;
  if (status != STATUS_OK) {
    Failed(outcome, Stage::Write, status);
    return;
  }
  outcome.sent = true;
  // Once the settings have gone out they are read back whatever comes: no stop here.
  if (!options.readBack) return;
  if (!ReadInto(outcome, Stage::ReadBack, outcome.readBack)) return;
  outcome.differing = DifferingSettingIds(record, *outcome.readBack);
  // The whole record is compared, spare bits included, so a mismatch can leave differing empty.
  if (*outcome.readBack != record) {
    outcome.stage = Stage::ReadBack;
    outcome.status = STATUS_OK;
  }
}

ActionOutcome ReaderSession::Send(const SettingsRecord& record, const SendOptions& options) {
  ActionOutcome outcome;
  if (options.history != nullptr) {
    // What the reader holds goes into the history first.
    if (!Begin(outcome, Stage::Read)) return Finished(outcome);
    if (!ReadInto(outcome, Stage::Read, outcome.before)) return Finished(outcome);
  }
  SendRecord(outcome, record, options);
  return Finished(outcome);
}

ActionOutcome ReaderSession::SendBuiltOnReader(const BuildOnReader& build, const SendOptions& options, std::string* refusal) {
  ActionOutcome outcome;
  if (!Begin(outcome, Stage::Read)) return Finished(outcome);
  if (!ReadInto(outcome, Stage::Read, outcome.before)) return Finished(outcome);
  std::string why;
  // A refusal leaves no record: the action stops at Build with nothing sent, and why goes to
  // refusal when the caller asks for it.
  const std::optional<SettingsRecord> record = build(*outcome.before, why);
  if (!record) {
    outcome.stage = Stage::Build;
    if (refusal != nullptr) *refusal = why;
    return Finished(outcome);
  }
  SendRecord(outcome, *record, options);
  return Finished(outcome);
}

ActionOutcome ReaderSession::SendDefaults(const SealKeys& keys, const SendOptions& options) {
  return Send(SealedFactoryDefaults(keys), options);
}

}  // namespace cardsetup

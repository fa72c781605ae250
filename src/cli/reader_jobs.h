// What the commands do on one reader, through its session: read its record, send one (built on
// the reader's own where the command needs it) and read it back to check; and the words for what
// came of it. Each job runs on a session of its own, so that readers can be served on threads of
// their own.
#pragma once

#include <QJsonObject>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/seal_key_notes.h"
#include "link/reader_interfaces.h"
#include "session/action_outcome.h"
#include "session/reader_session.h"
#include "settings/seal_keys.h"
#include "settings/setting_assignment.h"
#include "settings/settings_record.h"

namespace cardsetup {

// One reader, its session, and where its job reports.
struct ReaderRun {
  const ReaderInterface& reader;
  ReaderSession& session;
  std::ostream& out;
  std::ostream& err;
};

struct ReadPlan {
  bool json = false;
  std::string save;                // a profile file to write instead of printing
  QJsonObject* collect = nullptr;  // set: the record goes here instead of being printed
};

int ReadJob(ReaderRun& run, const ReadPlan& plan);

struct SendPlan {
  enum class Kind { Record, SettingsFile, Changes } kind = Kind::Record;
  SettingsRecord record;                // Record: sent as it is; SettingsFile: the file's record
  std::vector<Assignment> assignments;  // Changes: applied to the reader's record, passwords sealed
  std::string what;                     // for messages: "the factory settings"
  bool verify = true;
  // The keys in force, when they can be had: what tells a password sealed here from the reader's.
  std::optional<SealKeys> keys;
  // Shared by the readers of one command; none gives no warning.
  std::shared_ptr<PlaceholderWarning> placeholder;
  const SendHistory* history = nullptr;  // where what the reader held is kept first; none: not kept
  bool asGiven = false;                  // Record: sent byte for byte, without the record rules
};

// The keys in force into the plan, with the warnings about them (key files now; the placeholder
// when a password sealed under it goes out).
void KnowSealKeys(SendPlan& plan, std::ostream& err);

// Sends the plan's record to the reader and reads it back. The reader's record is read first
// where the record is built on it, and where the record carries a password sealed here (so that
// replacing one sealed under another key can be told: --json's REPLACED_FOREIGN_SEAL). With
// `collect`, what --json tells of the outcome beyond the exit status goes there (see
// CollectOutcome).
int SendJob(ReaderRun& run, const SendPlan& plan, QJsonObject* collect = nullptr);

// The reader's whole record, or its exit status in `exitCode` after saying on run.err what went
// wrong, starting with `failure`. With `collect`, the read's outcome goes there (CollectOutcome).
std::optional<SettingsRecord> FetchRecord(ReaderRun& run, const std::string& failure, int& exitCode, QJsonObject* collect = nullptr);

// The status byte, the stage where the action stopped, whether the record was sent and the history
// entry written first, as --json gives them ("status", "stage", "sent", "history").
void CollectOutcome(const ActionOutcome& outcome, QJsonObject& collect);

// A word or two for an exit status, as written (the "outcome" of --json): "done", "verify failed", ...
std::string OutcomeText(int exitCode);

// The same in the user's language, for the table of --all and the lines of watch.
std::string TranslatedOutcomeText(int exitCode);

}  // namespace cardsetup

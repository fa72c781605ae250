// What the commands do on one reader: read its record, send one (after reading it first where
// the record to send depends on it) and read it back to check. Each job runs on its own link, so
// that several readers can be served on threads of their own.
#pragma once

#include <QJsonObject>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/record_assignment.h"
#include "link/clock.h"
#include "session/reader_exchange.h"
#include "link/hid_transport.h"
#include "link/reader_link.h"
#include "settings/seal_keys.h"
#include "settings/settings_record.h"

namespace cardsetup {

// One reader and where its job reports.
struct ReaderRun {
  HidTransport& transport;  // its reader 1 is the reader
  Clock& clock;
  std::uint16_t index;  // as 'list' numbers it, for messages
  std::ostream& out;
  std::ostream& err;
};

struct ReadPlan {
  bool json = false;
  std::string save;                 // a profile file to write instead of printing
  QJsonObject* collect = nullptr;   // set: the record goes here instead of being printed
};

int ReadJob(ReaderRun& run, const ReadPlan& plan);

struct SendPlan {
  enum class Kind { Record, SettingsFile, Changes } kind = Kind::Record;
  SettingsRecord record;                // Record: sent as it is; SettingsFile: the file's record
  std::vector<Assignment> assignments;  // Changes: applied to the reader's record
  std::optional<SealKeys> keys;         // Changes with a plain password
  std::string what;                     // for messages: "the factory settings"
  bool verify = true;
};

// With `collect`, a read-back that differs puts the names of the differing settings there as
// "differs" (for --json).
int SendJob(ReaderRun& run, const SendPlan& plan, QJsonObject* collect = nullptr);

// The reader's whole record after the pause, or its exit status in `exitCode` after saying on
// run.err what went wrong, starting with `failure`.
std::optional<SettingsRecord> FetchRecord(ReaderRun& run, ReaderLink& link, const std::string& failure, int& exitCode);

// A word or two for an exit status, as written (the "outcome" of --json): "done", "verify failed", ...
std::string OutcomeText(int exitCode);

// The same in the user's language, for the table of --all and the lines of watch.
std::string TranslatedOutcomeText(int exitCode);

}  // namespace cardsetup

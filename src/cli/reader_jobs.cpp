#include "cli/reader_jobs.h"

#include <algorithm>

#include "cli/cli_help.h"
#include "cli/exit_codes.h"
#include "cli/foreign_seal_note.h"
#include "cli/interruption.h"
#include "cli/reader_outcome.h"
#include "cli/record_differences.h"
#include "cli/record_report.h"
#include "cli/settings_source.h"
#include "settings/password_seal.h"
#include "settings/profile.h"
#include "settings/setting_assignment.h"
#include "settings/settings_text.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

std::string ReaderNumber(const ReaderRun& run) { return std::to_string(run.reader.index); }

// The exit status of an outcome that did not get to its end, after saying why, starting with
// `failure` for a step that failed.
int Failed(ReaderRun& run, const ActionOutcome& outcome, const std::string& failure) {
  ReportFailure(run.err, failure, outcome, run.reader);
  return ExitCodeForStatus(outcome.status);
}

// The work was asked to stop (Ctrl-C) before this reader's next step: says so, and gives the
// status for it.
int Stopped(ReaderRun& run, const std::string& what) {
  run.err << CLI_NAME << ": " << what << '\n';
  return StoppedStatus();
}

// The record to send built on the reader's own: a "Card setup.txt" merged with what it cannot
// carry, or `set`'s changes; both kept to the record rules, saying what they changed. Nothing
// after saying why nothing can be sent.
std::optional<SettingsRecord> BuildOnReaders(ReaderRun& run, const SendPlan& plan, const SettingsRecord& current, std::string& refusal) {
  const std::string reader = ReaderNumber(run);
  SettingsRecord record;
  if (plan.kind == SendPlan::Kind::SettingsFile) {
    std::vector<SettingId> corrected;
    record = WithReaderOnlySettings(plan.record, current, &corrected);
    run.err << CLI_NAME << ": "
            << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "a \"Card setup.txt\" cannot carry these settings; kept those of reader %1: %2"),
                  {reader, KeptSettingsText(current)})
            << '\n';
    if (!corrected.empty()) {
      run.err << CLI_NAME << ": "
              << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "settings outside the record rules, corrected for reader %1: %2"),
                    {reader, SettingNames(corrected)})
              << '\n';
    }
    return record;
  }
  record = current;
  const AppliedAssignments applied = ApplyAssignments(record, plan.assignments, nullptr);  // passwords sealed already
  if (!applied.error.empty()) {
    refusal = Tr(applied.error);
    return std::nullopt;
  }
  if (!applied.alsoChanged.empty()) {
    run.err << CLI_NAME << ": "
            << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cleared with these changes on reader %1, as the record rules require: %2"),
                  {reader, SettingNames(applied.alsoChanged)})
            << '\n';
  }
  return record;
}

// A read-back that differs from what was sent: both records and the settings that differ.
int ReportNotKept(ReaderRun& run, const ActionOutcome& outcome, QJsonObject* collect) {
  const std::string sent = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "sent:"));
  const std::string readBack = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "read back:"));
  const std::size_t column = std::max(DisplayWidth(sent), DisplayWidth(readBack)) + 1;
  run.err << CLI_NAME << ": "
          << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the reader did not keep the settings: reader %1 gave back a record other than the one sent"),
                {ReaderNumber(run)})
          << '\n'
          << "  " << PadToColumns(sent, column) << RecordHex(*outcome.record) << '\n'
          << "  " << PadToColumns(readBack, column) << RecordHex(*outcome.readBack) << '\n';
  const std::vector<SettingDifference> differences = DifferingSettings(*outcome.record, *outcome.readBack);
  run.err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "  settings that differ:")) << '\n';
  PrintDifferences(run.err, differences, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "sent")), Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "read back")));
  if (collect != nullptr) collect->insert("differs", DifferingNames(differences));
  return EXIT_VERIFY_FAILED;
}

// What failed when the first step did: the read of the reader's record, or the pacing query and
// the sends after it.
std::string FirstStepFailure(const SendPlan& plan, bool readFirst) {
  if (!readFirst) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "sending %1 failed %2 times"), {plan.what, std::to_string(WRITE_ATTEMPTS)});
  if (plan.kind == SendPlan::Kind::Record && plan.history == nullptr) {
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reading the settings to be replaced failed; nothing was sent"));
  }
  return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reading the settings to keep failed; nothing was sent"));
}

// Says what came of a send, and gives its exit status.
int ReportSend(ReaderRun& run, const SendPlan& plan, bool readFirst, const ActionOutcome& outcome, const std::string& refusal,
               QJsonObject* collect) {
  const std::string reader = ReaderNumber(run);
  if (outcome.stopRequested && !outcome.sent) {
    return Stopped(run, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "stopped before %1 went to reader %2; it was not changed"), {plan.what, reader}));
  }
  switch (outcome.stage) {
    case Stage::Lock:
      return Failed(run, outcome, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "nothing was sent")));
    case Stage::Open:
    case Stage::Read:
      return Failed(run, outcome, FirstStepFailure(plan, readFirst));
    case Stage::Build:
      run.err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reader %1: %2; nothing was sent"), {reader, refusal}) << '\n';
      return EXIT_BAD_INPUT;
    case Stage::History:
      run.err << CLI_NAME << ": "
              << Tr(QT_TRANSLATE_NOOP("cardsetup::cli",
                                      "reader %1: its settings could not be kept in its history: %2; nothing was sent "
                                      "(--no-history sends without it)"),
                    {reader, Tr(outcome.historyError)})
              << '\n';
      return EXIT_BAD_INPUT;
    case Stage::Pacing:
    case Stage::Write:
      return Failed(run, outcome, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "sending %1 failed %2 times"), {plan.what, std::to_string(WRITE_ATTEMPTS)}));
    case Stage::ReadBack:
    case Stage::Done:
      break;
  }
  run.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Sent %1 to reader %2."), {plan.what, reader}) << '\n';
  if (outcome.stage == Stage::ReadBack) {
    if (!outcome.verifyFailed()) return Failed(run, outcome, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reading the settings back failed")));
    return ReportNotKept(run, outcome, collect);
  }
  if (plan.verify) run.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Read back from reader %1: it keeps them."), {reader}) << '\n';
  return EXIT_DONE;
}

}  // namespace

std::optional<SettingsRecord> FetchRecord(ReaderRun& run, const std::string& failure, int& exitCode, QJsonObject* collect) {
  const ActionOutcome read = run.session.Read();
  if (collect != nullptr) CollectOutcome(read, *collect);
  if (read.stopRequested) {
    exitCode = Stopped(run, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "stopped before reader %1 was read"), {ReaderNumber(run)}));
    return std::nullopt;
  }
  if (read.record) return read.record;
  exitCode = Failed(run, read, failure);
  return std::nullopt;
}

int ReadJob(ReaderRun& run, const ReadPlan& plan) {
  int exitCode = EXIT_DONE;
  const auto record = FetchRecord(run, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reading the settings failed")), exitCode);
  if (!record) return exitCode;
  if (plan.collect != nullptr) {
    *plan.collect = ProfileJson(*record);
    NoteForeignSeal(run.err, *record);
  } else if (!plan.save.empty()) {
    const FileWriteResult saved = SaveProfile(*record, plan.save);
    if (!saved.refusal.empty()) {
      // The refusal names the file itself.
      run.err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1; the profile was not saved"), {Tr(saved.refusal)}) << '\n';
      return EXIT_BAD_INPUT;
    }
    if (saved.result != SaveResult::Saved) {
      const std::string error = saved.result == SaveResult::OpenFailed
                                    ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot create: %1"), {saved.reason})
                                    : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot write: %1"), {saved.reason});
      run.err << CLI_NAME << ": " << plan.save << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1; the profile was not saved"), {error}) << '\n';
      return EXIT_BAD_INPUT;
    }
    run.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Saved the settings of reader %1 to %2."), {ReaderNumber(run), saved.path}) << '\n';
  } else {
    plan.json ? PrintRecordJson(run.out, *record) : PrintRecordText(run.out, *record);
    plan.json ? NoteForeignSeal(run.err, *record) : PrintForeignSealLine(run.out, *record);
  }
  return EXIT_DONE;
}

void KnowSealKeys(SendPlan& plan, std::ostream& err) {
  WarnOfKeyFiles(err);
  const SealKeysResult keys = LoadSealKeys();
  plan.keys = keys.keys;
  plan.placeholder = std::make_shared<PlaceholderWarning>(keys);
}

namespace {

// The reader's record is read before sending: the record is built on it, or carries a password
// sealed here that may take the place of one sealed under another key.
bool ReadsFirst(const SendPlan& plan) {
  return plan.kind != SendPlan::Kind::Record || (plan.keys && PasswordSealedUnder(plan.record, *plan.keys));
}

void WarnBeforeSending(ReaderRun& run, const SendPlan& plan, const SettingsRecord& sent, const SettingsRecord* held) {
  if (plan.placeholder) plan.placeholder->BeforeSending(run.err, sent, held);
}

// A password sealed under another key, in use on the reader, gave way to one sealed here: said on
// standard error and in --json.
void NoteWhatTheSendReplaced(ReaderRun& run, const SendPlan& plan, const ActionOutcome& outcome, QJsonObject* collect) {
  if (!outcome.sent || !outcome.before || !outcome.record || !plan.keys) return;
  if (!ReplacesPasswordSealedUnderOtherKey(*outcome.before, *outcome.record, *plan.keys)) return;
  NoteReplacedForeignSeal(run.err, ReaderNumber(run));
  if (collect != nullptr) collect->insert(REPLACED_FOREIGN_SEAL, true);
}

}  // namespace

int SendJob(ReaderRun& run, const SendPlan& plan, QJsonObject* collect) {
  const SendOptions options{Pacing::Ask, plan.verify, plan.history, plan.asGiven};
  // A send that keeps a history reads the reader first too.
  const bool readFirst = ReadsFirst(plan);
  std::string refusal;
  ActionOutcome outcome;
  if (readFirst) {
    outcome = run.session.SendBuiltOnReader(
        [&](const SettingsRecord& current, std::string& why) {
          std::optional<SettingsRecord> record = plan.kind == SendPlan::Kind::Record ? plan.record : BuildOnReaders(run, plan, current, why);
          if (record) WarnBeforeSending(run, plan, *record, &current);
          return record;
        },
        options, &refusal);
  } else {
    WarnBeforeSending(run, plan, plan.record, nullptr);
    outcome = run.session.Send(plan.record, options);
  }
  if (collect != nullptr) CollectOutcome(outcome, *collect);
  NoteWhatTheSendReplaced(run, plan, outcome, collect);
  return ReportSend(run, plan, readFirst || plan.history != nullptr, outcome, refusal, collect);
}

void CollectOutcome(const ActionOutcome& outcome, QJsonObject& collect) {
  collect.insert("status", outcome.status);
  collect.insert("stage", StageName(outcome.stage));
  collect.insert("sent", outcome.sent);
  if (!outcome.historyFile.empty()) collect.insert("history", QString::fromStdString(outcome.historyFile));
}

namespace {

// The outcome word of the table of exit statuses (marked for the catalogue there); "%1" stands for
// a status the table does not hold.
const char* OutcomeSource(int exitCode) {
  const ExitStatusSpec* status = FindExitStatus(exitCode);
  return status != nullptr ? status->outcome : QT_TRANSLATE_NOOP("cardsetup::cli", "exit status %1");
}

}  // namespace

std::string OutcomeText(int exitCode) {
  const std::string code = std::to_string(exitCode);
  return FillArguments(OutcomeSource(exitCode), std::span<const std::string>(&code, 1));
}

std::string TranslatedOutcomeText(int exitCode) { return Tr(OutcomeSource(exitCode), {std::to_string(exitCode)}); }

}  // namespace cardsetup

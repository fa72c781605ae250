#include "cli/reader_jobs.h"

#include <algorithm>

#include "cli/cli_help.h"
#include "cli/exit_codes.h"
#include "cli/interruption.h"
#include "cli/pinned_transport.h"
#include "cli/foreign_seal_note.h"
#include "cli/reader_outcome.h"
#include "cli/record_differences.h"
#include "cli/record_report.h"
#include "cli/settings_source.h"
#include "link/reader_commands.h"
#include "link/reader_link.h"
#include "link/reader_protocol.h"
#include "session/reader_exchange.h"
#include "settings/profile.h"
#include "text/cli_text.h"

namespace cardsetup {

std::optional<SettingsRecord> FetchRecord(ReaderRun& run, ReaderLink& link, const std::string& failure, int& exitCode) {
  const ReadOutcome read = ReadSettings(link, run.clock);
  if (read.record) return read.record;
  exitCode = ExitCodeForStatus(read.status);
  if (read.status == STATUS_LINK_FAILED && read.received > 0) {
    // A short answer would have shown zeros as settings.
    run.err << CLI_NAME << ": "
            << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1: the reader sent %2 bytes of its %3-byte settings record; try again"),
                  {failure, std::to_string(read.received), std::to_string(RECORD_SIZE)})
            << '\n';
  } else {
    ReportFailure(run.err, failure, read.status, run.index);
  }
  return std::nullopt;
}

namespace {

// The record to send built on the reader's own: a "Card setup.txt" merged with what it cannot
// carry, or `set`'s changes; both kept to the record rules, saying what they changed. False after
// saying why nothing can be sent.
bool BuildOnReaders(ReaderRun& run, const SendPlan& plan, const SettingsRecord& current, SettingsRecord& record) {
  const std::string reader = std::to_string(run.index);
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
  } else {
    record = current;
    const AppliedAssignments applied = ApplyAssignments(record, plan.assignments, plan.keys ? &*plan.keys : nullptr);
    if (!applied.error.empty()) {
      run.err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reader %1: %2; nothing was sent"), {reader, applied.error}) << '\n';
      return false;
    }
    if (!applied.alsoChanged.empty()) {
      run.err << CLI_NAME << ": "
              << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cleared with these changes on reader %1, as the record rules require: %2"),
                    {reader, SettingNames(applied.alsoChanged)})
              << '\n';
    }
  }
  return true;
}

// The work was asked to stop (Ctrl-C) before this reader's next step: says so, and gives the
// status for it.
int Stopped(ReaderRun& run, const std::string& what) {
  run.err << CLI_NAME << ": " << what << '\n';
  return StoppedStatus();
}

// Before each step that would send the reader its settings: nothing has changed on it yet.
bool StoppedBeforeSending(ReaderRun& run, const SendPlan& plan, int& exitCode) {
  if (!StopRequested()) return false;
  exitCode = Stopped(run, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "stopped before %1 went to reader %2; it was not changed"),
                             {plan.what, std::to_string(run.index)}));
  return true;
}

}  // namespace

int ReadJob(ReaderRun& run, const ReadPlan& plan) {
  if (StopRequested()) {
    return Stopped(run, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "stopped before reader %1 was read"), {std::to_string(run.index)}));
  }
  ReaderLink link(run.transport, run.clock);
  int exitCode = EXIT_DONE;
  const auto record = FetchRecord(run, link, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reading the settings failed")), exitCode);
  if (!record) return exitCode;
  if (plan.collect != nullptr) {
    *plan.collect = ProfileJson(*record);
    NoteForeignSeal(run.err, *record);
  } else if (!plan.save.empty()) {
    const FileWriteResult saved = SaveProfile(*record, plan.save);
    if (saved.result != SaveResult::Saved) {
      const std::string error = saved.result == SaveResult::OpenFailed
                                    ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot create: %1"), {saved.reason})
                                    : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot write: %1"), {saved.reason});
      run.err << CLI_NAME << ": " << plan.save << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1; the profile was not saved"), {error}) << '\n';
      return EXIT_BAD_INPUT;
    }
    run.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Saved the settings of reader %1 to %2."), {std::to_string(run.index), plan.save}) << '\n';
  } else {
    plan.json ? PrintRecordJson(run.out, *record) : PrintRecordText(run.out, *record);
    plan.json ? NoteForeignSeal(run.err, *record) : PrintForeignSealLine(run.out, *record);
  }
  return EXIT_DONE;
}

int SendJob(ReaderRun& run, const SendPlan& plan, QJsonObject* collect) {
  PinnedTransport pinned(run.transport, run.err, run.index);  // every step on the reader of the first
  ReaderLink link(pinned, run.clock);
  SettingsRecord record = plan.record;
  int exitCode = EXIT_DONE;
  if (StoppedBeforeSending(run, plan, exitCode)) return exitCode;
  if (plan.kind != SendPlan::Kind::Record) {
    const auto current =
        FetchRecord(run, link, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reading the settings to keep failed; nothing was sent")), exitCode);
    if (!current) return exitCode;
    if (!BuildOnReaders(run, plan, *current, record)) return EXIT_BAD_INPUT;
  }
  // The steps that change nothing may be cut short; once the settings have gone out they are
  // read back whatever comes.
  if (StoppedBeforeSending(run, plan, exitCode)) return exitCode;
  QueryPacing(link);  // its answer sets the pacing of the sends; they go ahead whatever it is
  if (StoppedBeforeSending(run, plan, exitCode)) return exitCode;
  const std::uint8_t status = SendSettings(link, record, Pacing::Keep);
  if (status != STATUS_OK) {
    ReportFailure(run.err, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "sending %1 failed %2 times"), {plan.what, std::to_string(WRITE_ATTEMPTS)}), status,
                  run.index);
    return ExitCodeForStatus(status);
  }
  run.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Sent %1 to reader %2."), {plan.what, std::to_string(run.index)}) << '\n';
  if (!plan.verify) return EXIT_DONE;

  const auto kept = FetchRecord(run, link, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reading the settings back failed")), exitCode);
  if (!kept) return exitCode;
  if (*kept != record) {
    const std::string sent = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "sent:"));
    const std::string readBack = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "read back:"));
    const std::size_t column = std::max(DisplayWidth(sent), DisplayWidth(readBack)) + 1;
    run.err << CLI_NAME << ": "
            << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the reader did not keep the settings: reader %1 gave back a record other than the one sent"),
                  {std::to_string(run.index)})
            << '\n'
            << "  " << PadToColumns(sent, column) << RecordHex(record) << '\n'
            << "  " << PadToColumns(readBack, column) << RecordHex(*kept) << '\n';
    const std::vector<SettingDifference> differences = DifferingSettings(record, *kept);
    run.err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "  settings that differ:")) << '\n';
    PrintDifferences(run.err, differences, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "sent")),
                     Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "read back")));
    if (collect != nullptr) collect->insert("differs", DifferingNames(differences));
    return EXIT_VERIFY_FAILED;
  }
  run.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Read back from reader %1: it keeps them."), {std::to_string(run.index)})
          << '\n';
  return EXIT_DONE;
}

namespace {

// Marked for the catalogue; "%1" is the exit status.
const char* OutcomeSource(int exitCode) {
  if (IsStoppedStatus(exitCode)) return QT_TRANSLATE_NOOP("cardsetup::cli", "stopped");
  switch (exitCode) {
    case EXIT_DONE: return QT_TRANSLATE_NOOP("cardsetup::cli", "done");
    case EXIT_BAD_INPUT: return QT_TRANSLATE_NOOP("cardsetup::cli", "failed (see above)");
    case EXIT_NO_READER: return QT_TRANSLATE_NOOP("cardsetup::cli", "no reader (status 0xF1)");
    case EXIT_LINK_FAILED: return QT_TRANSLATE_NOOP("cardsetup::cli", "link failure (status 0xFF)");
    case EXIT_READER_STATUS: return QT_TRANSLATE_NOOP("cardsetup::cli", "refused by the reader");
    case EXIT_VERIFY_FAILED: return QT_TRANSLATE_NOOP("cardsetup::cli", "verify failed");
    default: return QT_TRANSLATE_NOOP("cardsetup::cli", "exit status %1");
  }
}

}  // namespace

std::string OutcomeText(int exitCode) {
  std::string text = OutcomeSource(exitCode);
  if (const std::size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, std::to_string(exitCode));
  return text;
}

std::string TranslatedOutcomeText(int exitCode) { return Tr(OutcomeSource(exitCode), {std::to_string(exitCode)}); }

}  // namespace cardsetup

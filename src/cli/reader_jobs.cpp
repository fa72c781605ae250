#include "cli/reader_jobs.h"

#include <algorithm>

#include "cli/cli_help.h"
#include "cli/exit_codes.h"
#include "cli/foreign_seal_note.h"
#include "cli/reader_outcome.h"
#include "cli/record_differences.h"
#include "cli/record_report.h"
#include "cli/settings_source.h"
#include "link/reader_commands.h"
#include "link/reader_link.h"
#include "link/reader_protocol.h"
#include "settings/profile.h"
#include "text/cli_text.h"

namespace cardsetup {

std::optional<SettingsRecord> FetchRecord(ReaderRun& run, ReaderLink& link, const std::string& failure, int& exitCode) {
  run.clock.SleepMs(READ_PAUSE_MS);
  SettingsRecord record;
  const std::uint8_t status = ReadConfig(link, record);
  if (status != STATUS_OK) {
    ReportFailure(run.err, failure, status, run.index);
    exitCode = ExitCodeForStatus(status);
    return std::nullopt;
  }
  // ReadConfig takes as many bytes as came; a short answer would show zeros as settings.
  const std::size_t received = link.responseLength - 1u;
  if (received < RECORD_SIZE) {
    run.err << CLI_NAME << ": "
            << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1: the reader sent %2 bytes of its %3-byte settings record; try again"),
                  {failure, std::to_string(received), std::to_string(RECORD_SIZE)})
            << '\n';
    exitCode = EXIT_LINK_FAILED;
    return std::nullopt;
  }
  return record;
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

}  // namespace

int ReadJob(ReaderRun& run, const ReadPlan& plan) {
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
  ReaderLink link(run.transport, run.clock);
  SettingsRecord record = plan.record;
  int exitCode = EXIT_DONE;
  if (plan.kind != SendPlan::Kind::Record) {
    const auto current =
        FetchRecord(run, link, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "reading the settings to keep failed; nothing was sent")), exitCode);
    if (!current) return exitCode;
    if (!BuildOnReaders(run, plan, *current, record)) return EXIT_BAD_INPUT;
  }
  const std::uint8_t status = SendRecord(link, record);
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

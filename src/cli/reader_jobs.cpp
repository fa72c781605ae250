#include "cli/reader_jobs.h"

#include "cli/cli_help.h"
#include "cli/exit_codes.h"
#include "cli/reader_outcome.h"
#include "cli/record_fields.h"
#include "cli/record_report.h"
#include "cli/settings_source.h"
#include "link/reader_commands.h"
#include "link/reader_link.h"
#include "link/reader_protocol.h"

namespace cardsetup {
namespace {

// The reader's whole record after the pause, or its exit status after saying what went wrong.
std::optional<SettingsRecord> FetchRecord(ReaderRun& run, ReaderLink& link, std::string_view failure, int& exitCode) {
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
    run.err << CLI_NAME << ": " << failure << ": the reader sent " << received << " bytes of its " << RECORD_SIZE
            << "-byte settings record; try again\n";
    exitCode = EXIT_LINK_FAILED;
    return std::nullopt;
  }
  return record;
}

}  // namespace

int ReadJob(ReaderRun& run, const ReadPlan& plan) {
  ReaderLink link(run.transport, run.clock);
  int exitCode = EXIT_DONE;
  const auto record = FetchRecord(run, link, "reading the settings failed", exitCode);
  if (!record) return exitCode;
  if (plan.collect != nullptr) {
    *plan.collect = RecordJson(*record);
  } else if (!plan.save.empty()) {
    const std::string error = SaveProfile(*record, plan.save);
    if (!error.empty()) {
      run.err << CLI_NAME << ": " << plan.save << ": " << error << "; the profile was not saved\n";
      return EXIT_BAD_INPUT;
    }
    run.out << "Saved the settings of reader " << run.index << " to " << plan.save << ".\n";
  } else {
    plan.json ? PrintRecordJson(run.out, *record) : PrintRecordText(run.out, *record);
  }
  return EXIT_DONE;
}

int SendJob(ReaderRun& run, const SendPlan& plan) {
  ReaderLink link(run.transport, run.clock);
  SettingsRecord record = plan.record;
  int exitCode = EXIT_DONE;
  if (plan.kind != SendPlan::Kind::Record) {
    const auto current = FetchRecord(run, link, "reading the settings to keep failed; nothing was sent", exitCode);
    if (!current) return exitCode;
    if (plan.kind == SendPlan::Kind::SettingsFile) {
      record = WithReaderOnlySettings(plan.record, *current);
      run.err << CLI_NAME << ": a \"Card setup.txt\" cannot carry these settings; kept those of reader " << run.index
              << ": " << KeptSettingsText(*current) << '\n';
    } else {
      record = *current;
      ApplyAssignments(record, plan.assignments, plan.keys ? &*plan.keys : nullptr);
    }
  }
  const std::uint8_t status = SendRecord(link, record);
  if (status != STATUS_OK) {
    ReportFailure(run.err, "sending " + plan.what + " failed " + std::to_string(WRITE_ATTEMPTS) + " times", status, run.index);
    return ExitCodeForStatus(status);
  }
  run.out << "Sent " << plan.what << " to reader " << run.index << ".\n";
  if (!plan.verify) return EXIT_DONE;

  const auto kept = FetchRecord(run, link, "reading the settings back failed", exitCode);
  if (!kept) return exitCode;
  if (*kept != record) {
    run.err << CLI_NAME << ": the reader did not keep the settings: reader " << run.index
            << " gave back a record other than the one sent\n"
            << "  sent:      " << RecordHex(record) << "\n"
            << "  read back: " << RecordHex(*kept) << '\n';
    return EXIT_VERIFY_FAILED;
  }
  run.out << "Read back from reader " << run.index << ": it keeps them.\n";
  return EXIT_DONE;
}

std::string OutcomeText(int exitCode) {
  switch (exitCode) {
    case EXIT_DONE: return "done";
    case EXIT_BAD_INPUT: return "failed (see above)";
    case EXIT_NO_READER: return "no reader (status 0xF1)";
    case EXIT_LINK_FAILED: return "link failure (status 0xFF)";
    case EXIT_READER_STATUS: return "refused by the reader";
    case EXIT_VERIFY_FAILED: return "verify failed";
    default: return "exit status " + std::to_string(exitCode);
  }
}

}  // namespace cardsetup

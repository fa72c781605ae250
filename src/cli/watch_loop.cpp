/*
 * Runs the `watch` command: WatchReaders hands each reader it meets to ServeAndReport, which
 * serves it through the caller's ServeReader and prints one line, in text or JSON, as it finishes.
 * Every outcome goes into one Tally shared by all calls, whose counts are printed and whose
 * combined exit status is returned when the watch ends.
 */
#include "cli/watch_loop.h"

#include <QJsonDocument>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <sstream>
#include <string>

#include "cli/cli_help.h"
#include "text/cli_text.h"
#include "text/printable_text.h"
#include "cli/exit_codes.h"
#include "cli/interruption.h"
#include "cli/reader_answers.h"
#include "cli/reader_jobs.h"
#include "fleet/reader_watch.h"

namespace cardsetup {
namespace {

std::string TimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // 16 bytes hold "HH:MM:SS" and its terminating zero with room to spare.
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

// Counts per outcome for the closing summary; exitCode starts at EXIT_DONE and absorbs each
// reader's status through CombinedExit.
struct Tally {
  int done = 0;
  int failed = 0;
  int stopped = 0;
  int exitCode = EXIT_DONE;
};

// Serves one reader (none when it is not listed or cannot be opened) and writes its line.
void ServeAndReport(const std::optional<ReaderInterface>& reader, const std::string& path, const ServeReader& serve,
                    bool json, Tally& tally, std::ostream& out, std::ostream& err) {
  // A reader that is not listed or cannot be opened keeps this status and is never served.
  int code = EXIT_NO_READER;
  // Messages are buffered so a reader's error text reaches err in one piece, before its outcome
  // line.
  std::ostringstream jobErr;
  QJsonObject collected;
  if (reader && reader->openable) {
    code = serve(*reader, jobErr, json ? &collected : nullptr);
  } else {
    jobErr << CLI_NAME << ": "
           << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 cannot be opened: check its permissions and the udev rule (see 'man card-setup-cli')"), {PrintableText(path)})
           << '\n';
  }
  err << jobErr.str();
  if (json) {
    // An unlisted node gets a default ReaderInterface so the JSON object still names its path.
    ReaderInterface named = reader.value_or(ReaderInterface{});
    named.path = path;
    out << QJsonDocument(OutcomeObject(named, code, collected)).toJson(QJsonDocument::Compact).toStdString() << '\n'
        << std::flush;
  } else {
    out << TimeOfDay() << "  " << PrintableText(path) << "  " << (reader && !reader->serial.empty() ? PrintableText(reader->serial) : "-") << "  "
        << TranslatedOutcomeText(code) << '\n'
        << std::flush;
  }
  (code == EXIT_DONE ? tally.done : IsStoppedStatus(code) ? tally.stopped : tally.failed) += 1;
  // The line above files each code as done, stopped or failed; here it is folded into the run's
  // status.
  tally.exitCode = CombinedExit(tally.exitCode, code);
}

void PrintTally(const Tally& tally, std::ostream& out) {
  const std::string done = std::to_string(tally.done);
  const std::string failed = std::to_string(tally.failed);
  // With readers stopped, all three counts are named; otherwise only the done count picks "reader"
  // (exactly 1) or "readers".
  if (tally.stopped > 0) {
    out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Stopped: %1 done, %2 failed, %3 stopped before they were done."),
              {done, failed, std::to_string(tally.stopped)});
  } else {
    out << Tr(tally.done == 1 ? QT_TRANSLATE_NOOP("cardsetup::cli", "Stopped: %1 reader done, %2 failed.")
                              : QT_TRANSLATE_NOOP("cardsetup::cli", "Stopped: %1 readers done, %2 failed."),
              {done, failed});
  }
  out << '\n';
}

}  // namespace

std::string ArrivalsProblemText(const ArrivalsProblem& problem) {
  switch (problem.kind) {
    case ArrivalsProblem::Kind::NoUdevDaemon:
      return Tr(QT_TRANSLATE_NOOP("cardsetup::cli",
                                  "cannot watch for readers being plugged in: no udev daemon is running (there is no %1), "
                                  "so none would ever be reported; use --poll to look for them every half second instead"),
                {problem.where});
    case ArrivalsProblem::Kind::MonitorSetup:
      return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot watch for readers being plugged in: the udev monitor could not be set up"));
    case ArrivalsProblem::Kind::MonitorFailed:
      return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "watching for readers stopped: the udev monitor failed (%1)"), {std::strerror(problem.error)});
  }
  return {};
}

int WatchAndReport(ReaderDirectory& directory, ReaderArrivals& arrivals, bool includePresent, bool json, const ServeReader& serve,
                 std::ostream& out, std::ostream& err) {
  const WakeOnStop wake(arrivals);
  err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "waiting for readers to be plugged in; Ctrl-C ends")) << '\n' << std::flush;
  Tally tally;
  // The callback captures the tally by reference, so every reader met updates the same counts.
  const std::optional<ArrivalsProblem> problem =
      WatchReaders(directory, arrivals, includePresent, CompanionStop(),
                              [&](const std::optional<ReaderInterface>& reader, const std::string& path) {
                                ServeAndReport(reader, path, serve, json, tally, out, err);
                              });
  // An arrivals failure is explained on err and also counts as a missing reader in the exit
  // status.
  if (problem) {
    err << CLI_NAME << ": " << ArrivalsProblemText(*problem) << '\n';
    tally.exitCode = CombinedExit(tally.exitCode, EXIT_NO_READER);
  }
  PrintTally(tally, json ? err : out);
  return tally.exitCode;
}

}  // namespace cardsetup

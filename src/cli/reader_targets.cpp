/*
 * Picks the readers a command works on and runs a Job on them. ChoiceOf turns the options into a
 * ReaderChoice, and SelectReaders resolves it against the current listing. A selection problem is
 * worded by ReportUnchosen, which also gives the exit status. RunOnChosen then hands one reader to
 * RunOnOne, or every selected reader to RunOnAll, both through the fleet's RunOnReader(s) with the
 * options from FleetOptionsFor. Under RunOnAll each job writes into its own Result. The buffers
 * are copied onto the command's streams, in listing order, only after RunOnReaders returns.
 */
#include "cli/reader_targets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_help.h"
#include "cli/exit_codes.h"
#include "cli/interruption.h"
#include "cli/reader_answers.h"
#include "cli/record_report.h"
#include "text/cli_text.h"
#include "text/printable_text.h"

namespace cardsetup {

// Returns true when UnsoundReaderVariable gives nothing; otherwise the message quotes the value
// the variable actually holds.
bool ReaderVariableChecked(std::ostream& err) {
  const std::optional<std::string> value = UnsoundReaderVariable();
  if (!value) return true;
  err << CLI_NAME << ": "
      << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "environment variable %1 may only be \"%2\" (a reader in software), or unset for real "
                                            "readers; it is \"%3\""),
            {READER_VARIABLE, VIRTUAL_READER_VALUE, *value})
      << '\n';
  return false;
}

// Options are tried in a fixed order: --all, then --path, then --serial, then --index, and the
// first one set wins. Non-index choices carry index 1. No option set gives the default-constructed
// choice.
ReaderChoice ChoiceOf(const CliArguments& args) {
  if (args.all) return {ReaderChoice::By::All, 1, {}};
  if (!args.path.empty()) return {ReaderChoice::By::Path, 1, args.path};
  if (!args.serial.empty()) return {ReaderChoice::By::Serial, 1, args.serial};
  if (args.indexGiven) return {ReaderChoice::By::Index, args.index, {}};
  return {};
}

std::optional<TraceSink> TraceFor(const CliArguments& args, std::ostream& err) {
  if (!args.verbose) return std::nullopt;
  // The TraceSink is built in place inside the optional, bound to `err`.
  return std::optional<TraceSink>(std::in_place, err);
}

FleetOptions FleetOptionsFor(const CliArguments& args, TraceSink* trace, bool labelled) {
  FleetOptions options;
  options.stop = CompanionStop();
  // Seconds to milliseconds, so --wait 5 gives 5000.
  options.readerWaitMs = args.waitSeconds * 1000u;
  options.trace = trace;
  options.labelled = labelled;
  return options;
}

namespace {

// Why the choice finds no reader to work on, said on `err`; the exit status for it.
int ReportUnchosen(const SelectedReaders& selected, const ReaderChoice& choice, std::ostream& err) {
  using Problem = SelectedReaders::Problem;
  // Only the wording depends on this: any choice that is not by path is worded as one by serial
  // number.
  const bool byPath = choice.by == ReaderChoice::By::Path;
  err << CLI_NAME << ": ";
  // Several matches mean the choice was ambiguous, so the status is EXIT_BAD_INPUT rather than
  // EXIT_NO_READER. Both wordings point to --path as the way to single one out.
  if (selected.problem == Problem::Several) {
    err << Tr(byPath ? QT_TRANSLATE_NOOP("cardsetup::cli", "%1 readers at %2: choose one by --path")
                     : QT_TRANSLATE_NOOP("cardsetup::cli", "%1 readers with serial number %2: choose one by --path"),
              {std::to_string(selected.matching), PrintableText(choice.value)})
        << '\n';
    return EXIT_BAD_INPUT;
  }
  if (selected.problem == Problem::NotOpenable) {
    err << Tr(byPath ? QT_TRANSLATE_NOOP("cardsetup::cli",
                                         "the reader at %1 cannot be opened: check its permissions and the udev rule, "
                                         "or whether another program holds it (see 'man card-setup-cli')")
                     : QT_TRANSLATE_NOOP("cardsetup::cli",
                                         "the reader with serial number %1 cannot be opened: check its permissions and "
                                         "the udev rule, or whether another program holds it (see 'man card-setup-cli')"),
              {PrintableText(choice.value)})
        << '\n';
    return EXIT_NO_READER;
  }
  // Nothing matched. The wording follows how the reader was asked for; --all and the default
  // choice share the generic line.
  switch (choice.by) {
    case ReaderChoice::By::Path:
      err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader at %1: see '%2 list'"), {PrintableText(choice.value), CLI_NAME});
      break;
    case ReaderChoice::By::Serial:
      err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader with serial number %1: see '%2 list'"), {PrintableText(choice.value), CLI_NAME});
      break;
    case ReaderChoice::By::Index:
      err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader number %1 found: see '%2 list' for the readers this user can open (and "
                                                "'man card-setup-cli')"),
                {std::to_string(choice.index), CLI_NAME});
      break;
    default:
      err << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader found: is one plugged in, and may this user open it? (see 'man card-setup-cli')"));
      break;
  }
  err << '\n';
  return EXIT_NO_READER;
}

// The reader a JSON answer names when none was found: what the choice asked for.
ReaderInterface Asked(const ReaderChoice& choice) {
  // Only the field the choice was made by is set; the others keep their defaults, so the JSON
  // answer names just what the user gave.
  ReaderInterface asked;
  if (choice.by == ReaderChoice::By::Path) asked.path = choice.value;
  if (choice.by == ReaderChoice::By::Serial) asked.serial = choice.value;
  if (choice.by == ReaderChoice::By::Index) asked.index = choice.index;
  return asked;
}

// One reader's job: its exit status, what it printed, and its result for --json.
struct Result {
  // Separate buffers per reader keep each job's output apart until RunOnAll writes them out in
  // order.
  int code = EXIT_DONE;
  std::ostringstream out;
  std::ostringstream err;
  QJsonObject json;
};

// What --all prints after the readers' own lines: one row per reader with its outcome.
void PrintOutcomeTable(const std::vector<ReaderInterface>& readers, const std::vector<Result>& results, std::ostream& out) {
  // Columns by terminal width, so that headings in any language line up.
  const std::string pathHeading = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "path"));
  const std::string serialHeading = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "serial"));
  // Each column starts at its heading's display width and grows to the widest path or serial
  // shown. Display width is used rather than byte count.
  std::size_t pathWidth = DisplayWidth(pathHeading);
  std::size_t serialWidth = DisplayWidth(serialHeading);
  for (const ReaderInterface& reader : readers) {
    pathWidth = std::max(pathWidth, DisplayWidth(PrintableText(reader.path)));
    serialWidth = std::max(serialWidth, DisplayWidth(PrintableText(reader.serial)));
  }
  auto row = [&](const std::string& index, const std::string& path, const std::string& serial, const std::string& outcome) {
    // The index is padded to 7 columns; path and serial are padded to their widest entry plus two
    // spaces of gap. The outcome comes last, unpadded.
    out << PadToColumns(index, 7, 1) << PadToColumns(path, pathWidth + 2) << PadToColumns(serial, serialWidth + 2) << outcome << '\n';
  };
  out << '\n';
  row(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "index")), pathHeading, serialHeading, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "outcome")));
  for (std::size_t i = 0; i < readers.size(); ++i) {
    row(std::to_string(readers[i].index), PrintableText(readers[i].path), readers[i].serial.empty() ? "-" : PrintableText(readers[i].serial),
        TranslatedOutcomeText(results[i].code));
  }
}

// A reader's entry in the JSON array of --all.
QJsonObject JsonEntry(const ReaderInterface& reader, const Result& result, JsonAnswer answer) {
  // An Outcome answer merges what the job collected into the outcome object. A Record answer gives
  // the bare outcome, with "settings" holding the collected record only when the job ended
  // EXIT_DONE.
  if (answer == JsonAnswer::Outcome) return OutcomeObject(reader, result.code, result.json);
  QJsonObject entry = OutcomeObject(reader, result.code, {});
  if (result.code == EXIT_DONE) entry.insert("settings", result.json);
  return entry;
}

int RunOnOne(const CommandCall& call, const ReaderInterface& reader, const FleetOptions& options, const Job& job, JsonAnswer answer) {
  int exitCode = EXIT_DONE;
  // Without --json, or when the answer is the record itself, the job writes straight onto the
  // command's streams and is given no collect object.
  if (!call.args.json || answer == JsonAnswer::Record) {
    RunOnReader(call.readers, reader, [&](const ReaderInterface& r, ReaderSession& session) {
      ReaderRun run{r, session, call.out, call.err};
      exitCode = job(run, nullptr);
    }, options);
    return exitCode;
  }
  // The outcome object is all that goes to standard output.
  std::ostringstream said;
  QJsonObject collected;
  // With an Outcome answer under --json, the job's standard output goes into `said`, which is
  // never printed. Only the object built from exitCode and `collected` reaches call.out, while
  // errors still go to call.err.
  RunOnReader(call.readers, reader, [&](const ReaderInterface& r, ReaderSession& session) {
    ReaderRun run{r, session, said, call.err};
    exitCode = job(run, &collected);
  }, options);
  PrintJson(call.out, QJsonDocument(OutcomeObject(reader, exitCode, collected)));
  return exitCode;
}

int RunOnAll(const CommandCall& call, const std::vector<ReaderInterface>& readers, const FleetOptions& options, const Job& job,
             JsonAnswer answer) {
  std::vector<Result> results(readers.size());
  RunOnReaders(call.readers, readers, [&](const ReaderInterface& reader, ReaderSession& session) {
    // The slot is found from the reader's address within `readers`. This relies on RunOnReaders
    // passing references into that same vector.
    Result& result = results[static_cast<std::size_t>(&reader - readers.data())];
    ReaderRun run{reader, session, result.out, result.err};
    // A collect object is passed only under --json.
    result.code = job(run, call.args.json ? &result.json : nullptr);
  }, options);
  int worst = EXIT_DONE;
  QJsonArray array;
  for (std::size_t i = 0; i < readers.size(); ++i) {
    const Result& result = results[i];
    // CombinedExit folds every reader's code into one status, whether or not that reader printed
    // anything.
    worst = CombinedExit(worst, result.code);
    // A reader's error text goes through NamedByReader before reaching the shared stream.
    if (!result.err.str().empty()) call.err << NamedByReader(result.err.str(), readers[i]);
    if (call.args.json) {
      array.append(JsonEntry(readers[i], result, answer));
    } else if (!result.out.str().empty()) {
      // Records one after the other: each under its reader.
      if (answer == JsonAnswer::Record) call.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Reader %1 (%2):"), {std::to_string(readers[i].index), PrintableText(readers[i].path)}) << '\n';
      call.out << result.out.str();
    }
  }
  // With --json, one array holds every reader's entry; otherwise the outcome table follows the
  // readers' own lines.
  if (call.args.json) {
    PrintJson(call.out, QJsonDocument(array));
  } else {
    PrintOutcomeTable(readers, results, call.out);
  }
  return worst;
}

}  // namespace

// Makes the same selection as RunOnChosen but runs no job. On a problem it sets exitCode and
// returns nullopt.
std::optional<std::vector<ReaderInterface>> ChosenReaders(const CommandCall& call, int& exitCode) {
  const ReaderChoice choice = ChoiceOf(call.args);
  const std::vector<ReaderInterface> listing = call.readers.List();
  SelectedReaders selected = SelectReaders(listing, choice);
  if (selected.problem != SelectedReaders::Problem::None) {
    exitCode = ReportUnchosen(selected, choice, call.err);
    return std::nullopt;
  }
  // front() is the reader taken when one was picked out of several without being chosen.
  if (selected.oneOfSeveral) NoteUnchosenOfSeveral(listing, selected.readers.front(), call.err);
  return std::move(selected.readers);
}

int RunOnChosen(const CommandCall& call, const Job& job, JsonAnswer answer) {
  // The trace lives in this frame, so the pointer handed to the fleet options stays valid for the
  // whole run.
  std::optional<TraceSink> trace = TraceFor(call.args, call.err);
  const ReaderChoice choice = ChoiceOf(call.args);
  const std::vector<ReaderInterface> listing = call.readers.List();
  const SelectedReaders selected = SelectReaders(listing, choice);
  if (selected.problem != SelectedReaders::Problem::None) {
    const int exitCode = ReportUnchosen(selected, choice, call.err);
    // Even without a reader, --json gets an answer. It is an empty array for --all; otherwise it
    // is an outcome object for the reader asked for, with stage "open" and sent false.
    if (call.args.json) {
      if (call.args.all) {
        PrintJson(call.out, QJsonDocument(QJsonArray()));
      } else {
        QJsonObject none;
        none.insert("stage", "open");
        none.insert("sent", false);
        PrintJson(call.out, QJsonDocument(OutcomeObject(Asked(choice), exitCode, none)));
      }
    }
    return exitCode;
  }
  if (selected.oneOfSeveral) NoteUnchosenOfSeveral(listing, selected.readers.front(), call.err);
  // `labelled` is args.all, so trace lines name their reader only when several readers run.
  const FleetOptions options = FleetOptionsFor(call.args, trace ? &*trace : nullptr, call.args.all);
  return call.args.all ? RunOnAll(call, selected.readers, options, job, answer) : RunOnOne(call, selected.readers.front(), options, job, answer);
}

}  // namespace cardsetup

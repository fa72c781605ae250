#include "cli/reader_targets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_help.h"
#include "cli/exit_codes.h"
#include "cli/indexed_transport.h"
#include "cli/interruption.h"
#include "cli/reader_answers.h"
#include "cli/record_report.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

void AddTrace(Target& target, TraceSink* trace, bool labelled) {
  if (trace == nullptr) return;
  target.tracer = std::make_unique<TracingTransport>(*target.owned, *target.clock, target.clock->NowMs(), *trace,
                                                     labelled ? target.reader.path : std::string());
}

}  // namespace

Target TargetFor(ReaderAccess& access, const ReaderInterface& reader, TraceSink* trace, bool labelled) {
  Target target;
  target.reader = reader;
  target.owned = access.TransportFor(reader);
  target.clock = &access.ClockFor(reader);
  AddTrace(target, trace, labelled);
  return target;
}

std::optional<TraceSink> TraceFor(const CliArguments& args, std::ostream& err) {
  if (!args.verbose) return std::nullopt;
  return std::optional<TraceSink>(std::in_place, err);
}

bool ReaderVariableChecked(std::ostream& err) {
  std::string readerError;
  if (ReaderVariableIsSound(readerError)) return true;
  err << CLI_NAME << ": " << readerError << '\n';
  return false;
}

namespace {

// The one reader the options choose, or the exit status after saying why there is none.
std::optional<Target> ChooseOne(ReaderAccess& access, const CliArguments& args, TraceSink* trace, std::ostream& err, int& exitCode) {
  if (args.path.empty() && args.serial.empty()) {
    Target target;
    const std::vector<ReaderInterface> readers = access.ListReaders();
    if (!args.indexGiven) NoteUnchosenOfSeveral(readers, args.index, err);
    for (const ReaderInterface& reader : readers) {
      if (reader.openable && reader.index == args.index) target.reader = reader;
    }
    target.reader.index = args.index;
    target.owned = std::make_unique<IndexedTransport>(access.Transport(), args.index);
    target.clock = &access.LinkClock();
    AddTrace(target, trace, false);
    return target;
  }
  const bool byPath = !args.path.empty();
  const std::string& wanted = byPath ? args.path : args.serial;
  std::vector<ReaderInterface> matching;
  for (const ReaderInterface& reader : access.ListReaders()) {
    if ((byPath ? reader.path : reader.serial) == wanted) matching.push_back(reader);
  }
  if (matching.empty()) {
    err << CLI_NAME << ": "
        << Tr(byPath ? QT_TRANSLATE_NOOP("cardsetup::cli", "no reader at %1: see '%2 list'")
                     : QT_TRANSLATE_NOOP("cardsetup::cli", "no reader with serial number %1: see '%2 list'"),
              {wanted, CLI_NAME})
        << '\n';
    exitCode = EXIT_NO_READER;
    return std::nullopt;
  }
  if (matching.size() > 1) {
    err << CLI_NAME << ": "
        << Tr(byPath ? QT_TRANSLATE_NOOP("cardsetup::cli", "%1 readers at %2: choose one by --path")
                     : QT_TRANSLATE_NOOP("cardsetup::cli", "%1 readers with serial number %2: choose one by --path"),
              {std::to_string(matching.size()), wanted})
        << '\n';
    exitCode = EXIT_BAD_INPUT;
    return std::nullopt;
  }
  if (!matching[0].openable) {
    err << CLI_NAME << ": "
        << Tr(byPath ? QT_TRANSLATE_NOOP("cardsetup::cli",
                                         "the reader at %1 cannot be opened: check its permissions and the udev rule, "
                                         "or whether another program holds it (see 'man card-setup-cli')")
                     : QT_TRANSLATE_NOOP("cardsetup::cli",
                                         "the reader with serial number %1 cannot be opened: check its permissions and "
                                         "the udev rule, or whether another program holds it (see 'man card-setup-cli')"),
              {wanted})
        << '\n';
    exitCode = EXIT_NO_READER;
    return std::nullopt;
  }
  return TargetFor(access, matching[0], trace, false);
}

// One reader's job under --all: its exit status, what it printed, and its result for --json.
struct Result {
  int code = EXIT_DONE;
  std::ostringstream out;
  std::ostringstream err;
  QJsonObject json;
};

// What --all prints after the readers' own lines: one row per reader with its outcome.
void PrintOutcomeTable(const std::vector<Target>& targets, const std::vector<Result>& results, std::ostream& out) {
  // Columns by terminal width, so that headings in any language line up.
  const std::string pathHeading = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "path"));
  const std::string serialHeading = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "serial"));
  std::size_t pathWidth = DisplayWidth(pathHeading);
  std::size_t serialWidth = DisplayWidth(serialHeading);
  for (const Target& t : targets) {
    pathWidth = std::max(pathWidth, DisplayWidth(t.reader.path));
    serialWidth = std::max(serialWidth, DisplayWidth(t.reader.serial));
  }
  auto row = [&](const std::string& index, const std::string& path, const std::string& serial, const std::string& outcome) {
    out << PadToColumns(index, 7, 1) << PadToColumns(path, pathWidth + 2) << PadToColumns(serial, serialWidth + 2)
        << outcome << '\n';
  };
  out << '\n';
  row(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "index")), pathHeading, serialHeading, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "outcome")));
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const ReaderInterface& reader = targets[i].reader;
    row(std::to_string(reader.index), reader.path, reader.serial.empty() ? "-" : reader.serial,
        TranslatedOutcomeText(results[i].code));
  }
}

int RunOnOne(ReaderAccess& access, const CliArguments& args, TraceSink* trace, const Job& job, JsonAnswer answer, std::ostream& out,
             std::ostream& err) {
  int exitCode = EXIT_DONE;
  std::optional<Target> target = ChooseOne(access, args, trace, err, exitCode);
  if (!target) return exitCode;
  if (!args.json || answer == JsonAnswer::Record) {
    ReaderRun run{target->transport(), *target->clock, target->reader.index, out, err};
    return job(run, nullptr);
  }
  // The outcome object is all that goes to standard output.
  std::ostringstream said;
  QJsonObject collected;
  ReaderRun run{target->transport(), *target->clock, target->reader.index, said, err};
  exitCode = job(run, &collected);
  PrintJson(out, QJsonDocument(OutcomeObject(target->reader, exitCode, collected)));
  return exitCode;
}

int RunOnAll(ReaderAccess& access, const CliArguments& args, TraceSink* trace, const Job& job, JsonAnswer answer, std::ostream& out,
             std::ostream& err) {
  std::vector<Target> targets;
  for (const ReaderInterface& reader : access.ListReaders()) {
    if (reader.openable) targets.push_back(TargetFor(access, reader, trace, true));
  }
  if (targets.empty()) {
    err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader found: is one plugged in, and may this user open it? (see 'man card-setup-cli')"))
        << '\n';
    return EXIT_NO_READER;
  }
  std::vector<Result> results(targets.size());
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      threads.emplace_back([&, i] {
        ReaderRun run{targets[i].transport(), *targets[i].clock, targets[i].reader.index, results[i].out, results[i].err};
        results[i].code = job(run, args.json ? &results[i].json : nullptr);
      });
    }
  }
  int worst = EXIT_DONE;
  QJsonArray array;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const ReaderInterface& reader = targets[i].reader;
    const Result& result = results[i];
    worst = CombinedExit(worst, result.code);
    if (!result.err.str().empty()) err << NamedByReader(result.err.str(), reader);
    if (args.json && answer == JsonAnswer::Outcome) {
      array.append(OutcomeObject(reader, result.code, result.json));
      continue;
    }
    if (args.json) {
      QJsonObject entry;
      entry.insert("index", reader.index);
      entry.insert("path", QString::fromStdString(reader.path));
      entry.insert("serial", QString::fromStdString(reader.serial));
      entry.insert("outcome", QString::fromStdString(OutcomeText(result.code)));
      entry.insert("exitStatus", result.code);
      if (result.code == EXIT_DONE) entry.insert("settings", result.json);
      array.append(entry);
      continue;
    }
    if (!result.out.str().empty()) {
      if (args.command == "read") {
        out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Reader %1 (%2):"), {std::to_string(reader.index), reader.path}) << '\n';
      }
      out << result.out.str();
    }
  }
  if (args.json) {
    PrintJson(out, QJsonDocument(array));
    return worst;
  }
  PrintOutcomeTable(targets, results, out);
  return worst;
}

}  // namespace

int RunOnChosen(const CommandCall& call, const Job& job, JsonAnswer answer) {
  std::optional<TraceSink> trace = TraceFor(call.args, call.err);
  TraceSink* sink = trace ? &*trace : nullptr;
  return call.args.all ? RunOnAll(call.access, call.args, sink, job, answer, call.out, call.err)
                       : RunOnOne(call.access, call.args, sink, job, answer, call.out, call.err);
}

}  // namespace cardsetup

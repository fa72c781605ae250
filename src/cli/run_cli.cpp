#include "cli/run_cli.h"

#include <hidapi.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>

#include "cli/cli_arguments.h"
#include "cli/cli_help.h"
#include "cli/cli_text.h"
#include "cli/exit_codes.h"
#include "cli/indexed_transport.h"
#include "cli/interruption.h"
#include "cli/reader_jobs.h"
#include "cli/reader_outcome.h"
#include "cli/record_assignment.h"
#include "cli/record_report.h"
#include "cli/settings_source.h"
#include "cli/tracing_transport.h"
#include "cli/watch_command.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"

#ifndef CARD_SETUP_VERSION
#define CARD_SETUP_VERSION "unknown"
#endif

namespace cardsetup {
namespace {

constexpr std::size_t ANY = static_cast<std::size_t>(-1);  // one or more operands

// What each command takes besides its operands.
enum Takes : unsigned {
  JSON = 1u << 0,
  SAVE = 1u << 1,
  CHOOSE = 1u << 2,  // --index, --path, --serial, --all
  VERIFY = 1u << 3,  // --no-verify
  PRESENT = 1u << 4,  // --include-present, --poll
  VERBOSE = 1u << 5,
};

struct CommandRules {
  std::string_view name;
  std::size_t operands;  // exactly this many, or ANY
  unsigned takes;
};

constexpr CommandRules kRules[] = {
    {"list", 0, JSON},
    {"read", 0, JSON | SAVE | CHOOSE | VERBOSE},
    {"defaults", 0, CHOOSE | VERIFY | VERBOSE},
    {"write", 1, CHOOSE | VERIFY | VERBOSE},
    {"set", ANY, CHOOSE | VERIFY | VERBOSE},
    {"show", 1, JSON},
    {"watch", 1, PRESENT | VERBOSE},
};

int UsageError(std::ostream& err, std::string_view why) {
  err << CLI_NAME << ": " << why << "\n" << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Try '%1 help'."), {CLI_NAME}) << '\n';
  return EXIT_BAD_INPUT;
}

// The option that the command does not take, or empty.
std::string MisplacedOption(const CliArguments& args, unsigned takes) {
  if (args.json && !(takes & JSON)) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--json goes only with list, read and show"));
  if (!args.save.empty() && !(takes & SAVE)) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--save goes only with read"));
  const bool chose = args.indexGiven || !args.path.empty() || !args.serial.empty() || args.all;
  if (chose && !(takes & CHOOSE)) {
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--index, --path, --serial and --all go only with read, defaults, write and set"));
  }
  if (args.noVerify && !(takes & VERIFY)) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--no-verify goes only with defaults, write and set"));
  if (args.includePresent && !(takes & PRESENT)) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--include-present goes only with watch"));
  if (args.poll && !(takes & PRESENT)) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--poll goes only with watch"));
  if (args.verbose && !(takes & VERBOSE)) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--verbose goes only with commands that talk to a reader"));
  if (!args.save.empty() && (args.json || args.all)) {
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--save writes one reader's profile: not with --json or --all"));
  }
  return {};
}

// Where a sealing key comes from, as the settings library names it, in the user's language.
std::string KeySourceText(KeySource source) {
  [[maybe_unused]] static constexpr const char* kNames[] = {
      QT_TRANSLATE_NOOP("cardsetup::cli", "built-in placeholder"),
      QT_TRANSLATE_NOOP("cardsetup::cli", "build setting"),
      QT_TRANSLATE_NOOP("cardsetup::cli", "environment"),
  };
  return Tr(KeySourceName(source));
}

void PrintVersion(std::ostream& out) {
  out << CLI_NAME << ' ' << CARD_SETUP_VERSION << '\n' << "hidapi " << hid_version_str() << '\n';
  const SealKeysResult keys = LoadSealKeys();
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "sealing key: %1; seal filler: %2"),
            {KeySourceText(keys.deviceKeySource), KeySourceText(keys.sealFillerSource)});
  if (!keys.error.empty()) out << " (" << keys.error << ")";
  out << '\n';
}

// The one-line warning before a record goes out sealed under a key no reader firmware uses.
void WarnOfPlaceholder(std::ostream& err) {
  const SealKeysResult keys = LoadSealKeys();
  if (!keys.placeholderInForce()) return;
  const char* warning;
  if (keys.deviceKeySource == KeySource::Placeholder && keys.sealFillerSource == KeySource::Placeholder) {
    warning = QT_TRANSLATE_NOOP("cardsetup::cli",
                                "warning: the password sealing key and filler are the built-in placeholders: a reader "
                                "cannot open a password sealed under that (set %1 and %2, see README)");
  } else if (keys.deviceKeySource == KeySource::Placeholder) {
    warning = QT_TRANSLATE_NOOP("cardsetup::cli",
                                "warning: the password sealing key is the built-in placeholder: a reader cannot open a "
                                "password sealed under that (set %1 and %2, see README)");
  } else {
    warning = QT_TRANSLATE_NOOP("cardsetup::cli",
                                "warning: the password sealing filler is the built-in placeholder: a reader cannot "
                                "open a password sealed under that (set %1 and %2, see README)");
  }
  err << CLI_NAME << ": " << Tr(warning, {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE}) << '\n';
}

int List(ReaderAccess& access, const CliArguments& args, std::ostream& out, std::ostream& err) {
  const std::vector<ReaderInterface> readers = access.ListReaders();
  const bool anyUsable = std::any_of(readers.begin(), readers.end(), [](const ReaderInterface& r) { return r.openable; });
  if (args.json) {
    QJsonArray list;
    for (const ReaderInterface& reader : readers) {
      QJsonObject entry;
      entry.insert("index", reader.index != 0 ? QJsonValue(reader.index) : QJsonValue());
      entry.insert("path", QString::fromStdString(reader.path));
      entry.insert("manufacturer", QString::fromStdString(reader.manufacturer));
      entry.insert("product", QString::fromStdString(reader.product));
      entry.insert("serial", QString::fromStdString(reader.serial));
      entry.insert("openable", reader.openable);
      list.append(entry);
    }
    PrintJson(out, QJsonDocument(list));
  } else {
    for (const ReaderInterface& reader : readers) {
      out << (reader.index != 0 ? std::to_string(reader.index) : "-") << "  " << reader.path;
      std::string name = reader.manufacturer;
      if (!reader.product.empty()) name += (name.empty() ? "" : " ") + reader.product;
      if (!name.empty()) out << "  " << name;
      if (!reader.serial.empty()) out << "  " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "serial %1"), {reader.serial});
      if (!reader.openable) {
        out << "  "
            << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "(cannot be opened: check its permissions and the udev rule, or whether another "
                                                    "program holds it)"));
      }
      out << '\n';
    }
  }
  if (anyUsable) return EXIT_DONE;
  err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader found: is it plugged in, and may this user open it? (see README)"))
      << '\n';
  return EXIT_NO_READER;
}

// One reader to run a job on, with the transport that reaches it.
struct Target {
  ReaderInterface reader;
  std::unique_ptr<HidTransport> owned;
  std::unique_ptr<TracingTransport> tracer;
  Clock* clock = nullptr;
  HidTransport& transport() { return tracer ? static_cast<HidTransport&>(*tracer) : *owned; }
};

void AddTrace(Target& target, TraceSink* trace, bool labelled) {
  if (trace == nullptr) return;
  target.tracer = std::make_unique<TracingTransport>(*target.owned, *target.clock, target.clock->NowMs(), *trace,
                                                     labelled ? target.reader.path : std::string());
}

Target TargetFor(ReaderAccess& access, const ReaderInterface& reader, TraceSink* trace, bool labelled) {
  Target target;
  target.reader = reader;
  target.owned = access.TransportFor(reader);
  target.clock = &access.ClockFor(reader);
  AddTrace(target, trace, labelled);
  return target;
}

// The one reader the options choose, or the exit status after saying why there is none.
std::optional<Target> ChooseOne(ReaderAccess& access, const CliArguments& args, TraceSink* trace, std::ostream& err, int& exitCode) {
  if (args.path.empty() && args.serial.empty()) {
    Target target;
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
                                         "or whether another program holds it (see README)")
                     : QT_TRANSLATE_NOOP("cardsetup::cli",
                                         "the reader with serial number %1 cannot be opened: check its permissions and "
                                         "the udev rule, or whether another program holds it (see README)"),
              {wanted})
        << '\n';
    exitCode = EXIT_NO_READER;
    return std::nullopt;
  }
  return TargetFor(access, matching[0], trace, false);
}

using Job = std::function<int(ReaderRun&, QJsonObject* collect)>;

int RunOnOne(ReaderAccess& access, const CliArguments& args, TraceSink* trace, const Job& job, std::ostream& out, std::ostream& err) {
  int exitCode = EXIT_DONE;
  std::optional<Target> target = ChooseOne(access, args, trace, err, exitCode);
  if (!target) return exitCode;
  ReaderRun run{target->transport(), *target->clock, target->reader.index, out, err};
  return job(run, nullptr);
}

// Every reader that can be opened, each on a thread of its own; then a table, or with --json one
// array. The exit status is the highest of theirs.
int RunOnAll(ReaderAccess& access, const CliArguments& args, TraceSink* trace, const Job& job, std::ostream& out, std::ostream& err) {
  std::vector<Target> targets;
  for (const ReaderInterface& reader : access.ListReaders()) {
    if (reader.openable) targets.push_back(TargetFor(access, reader, trace, true));
  }
  if (targets.empty()) {
    err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader found: is one plugged in, and may this user open it? (see README)"))
        << '\n';
    return EXIT_NO_READER;
  }
  struct Result {
    int code = EXIT_DONE;
    std::ostringstream out;
    std::ostringstream err;
    QJsonObject json;
  };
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
    if (!result.err.str().empty()) err << result.err.str();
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
  return worst;
}

// The record a settings source holds and how to send it; nothing after saying what is wrong.
std::optional<SendPlan> PlanFromFile(const std::string& path, std::ostream& err) {
  const SettingsSource source = LoadSettingsSource(path);
  if (!source.record) {
    err << CLI_NAME << ": " << path << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1; nothing was sent"), {source.error}) << '\n';
    return std::nullopt;
  }
  SendPlan plan;
  plan.kind = source.kind == SourceKind::Profile ? SendPlan::Kind::Record : SendPlan::Kind::SettingsFile;
  plan.record = *source.record;
  plan.what = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the settings of %1"), {path});
  return plan;
}

int Watch(ReaderAccess& access, const CliArguments& args, TraceSink* trace, std::ostream& out, std::ostream& err) {
  std::optional<SendPlan> plan = PlanFromFile(args.operands[0], err);
  if (!plan) return EXIT_BAD_INPUT;
  std::string error;
  std::unique_ptr<ReaderArrivals> arrivals = args.poll ? access.PolledArrivals() : access.Arrivals(error);
  if (!arrivals) {
    err << CLI_NAME << ": " << error << "\n";
    return EXIT_NO_READER;
  }
  WarnOfPlaceholder(err);
  const ServeReader serve = [&](const ReaderInterface& reader, std::ostream& jobErr) {
    Target target = TargetFor(access, reader, trace, true);
    std::ostringstream jobOut;  // the reader's line in the watch says it all
    ReaderRun run{target.transport(), *target.clock, reader.index, jobOut, jobErr};
    return SendJob(run, *plan);
  };
  return WatchReaders(access, *arrivals, args.includePresent, serve, out, err);
}

int Help(const CliArguments& args, std::ostream& out, std::ostream& err) {
  if (args.operands.size() > 1) return UsageError(err, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "help takes at most one command")));
  if (args.operands.empty()) {
    out << GeneralHelp();
    return EXIT_DONE;
  }
  const std::string text = CommandHelp(args.operands[0]);
  if (text.empty()) return UsageError(err, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "there is no command \"%1\""), {args.operands[0]}));
  out << text;
  return EXIT_DONE;
}

int RunCommand(const CliArguments& args, std::ostream& out, std::ostream& err, ReaderAccess& access) {
  if (args.version && args.error.empty()) {
    PrintVersion(out);
    return EXIT_DONE;
  }
  if (args.command.empty()) {
    if (args.help && args.error.empty()) {
      out << GeneralHelp();
      return EXIT_DONE;
    }
    return UsageError(err, args.error.empty() ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no command given")) : args.error);
  }
  if (const std::string help = args.help ? CommandHelp(args.command) : std::string(); !help.empty()) {
    out << help;
    return EXIT_DONE;
  }
  if (args.command == "help") {
    if (!args.error.empty()) return UsageError(err, args.error);
    return Help(args, out, err);
  }
  const CommandRules* rules = nullptr;
  for (const CommandRules& r : kRules) {
    if (r.name == args.command) rules = &r;
  }
  if (rules == nullptr) return UsageError(err, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "unknown command \"%1\""), {args.command}));
  if (!args.error.empty()) return UsageError(err, args.error);
  if (rules->operands == ANY ? args.operands.empty() : args.operands.size() != rules->operands) {
    return UsageError(err, Tr(rules->operands == 0     ? QT_TRANSLATE_NOOP("cardsetup::cli", "%1 takes no arguments")
                              : rules->operands == ANY ? QT_TRANSLATE_NOOP("cardsetup::cli", "%1 needs at least one NAME=VALUE")
                                                       : QT_TRANSLATE_NOOP("cardsetup::cli", "%1 takes one FILE"),
                              {args.command}));
  }
  if (const std::string misplaced = MisplacedOption(args, rules->takes); !misplaced.empty()) return UsageError(err, misplaced);

  if (args.command == "show") {
    const SettingsSource source = LoadSettingsSource(args.operands[0]);
    if (!source.record) {
      err << CLI_NAME << ": " << args.operands[0] << ": " << source.error << '\n';
      return EXIT_BAD_INPUT;
    }
    args.json ? PrintRecordJson(out, *source.record) : PrintRecordText(out, *source.record);
    return EXIT_DONE;
  }

  // Everything else reaches readers.
  std::string readerError;
  if (!ReaderVariableIsSound(readerError)) {
    err << CLI_NAME << ": " << readerError << '\n';
    return EXIT_BAD_INPUT;
  }
  if (args.command == "list") return List(access, args, out, err);

  std::optional<TraceSink> traceSink;
  if (args.verbose) traceSink.emplace(err);
  TraceSink* trace = traceSink ? &*traceSink : nullptr;
  if (args.command == "watch") return Watch(access, args, trace, out, err);

  Job job;
  if (args.command == "read") {
    ReadPlan read{args.json, args.save, nullptr};
    job = [read](ReaderRun& run, QJsonObject* collect) {
      ReadPlan plan = read;
      plan.collect = collect;
      return ReadJob(run, plan);
    };
  } else {
    SendPlan plan;
    if (args.command == "defaults") {
      const SealKeysResult keys = LoadSealKeys();
      if (!keys.keys) {
        err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot seal the password: %1; nothing was sent"), {keys.error}) << '\n';
        return EXIT_BAD_INPUT;
      }
      plan.record = MakeFactoryDefaults();
      SealPassword(plan.record, *keys.keys);
      plan.what = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the factory settings"));
    } else if (args.command == "write") {
      std::optional<SendPlan> fromFile = PlanFromFile(args.operands[0], err);
      if (!fromFile) return EXIT_BAD_INPUT;
      plan = std::move(*fromFile);
    } else {  // set
      ParsedAssignments parsed = ParseAssignments(args.operands);
      if (!parsed.error.empty()) {
        err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1; nothing was sent"), {parsed.error}) << '\n';
        return EXIT_BAD_INPUT;
      }
      if (parsed.needsKeys) {
        const SealKeysResult keys = LoadSealKeys();
        if (!keys.keys) {
          err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot seal the password: %1; nothing was sent"), {keys.error}) << '\n';
          return EXIT_BAD_INPUT;
        }
        plan.keys = *keys.keys;
      }
      plan.kind = SendPlan::Kind::Changes;
      plan.assignments = std::move(parsed.assignments);
      plan.what = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the changed settings"));
    }
    plan.verify = !args.noVerify;
    WarnOfPlaceholder(err);
    job = [plan = std::move(plan)](ReaderRun& run, QJsonObject*) { return SendJob(run, plan); };
  }
  return args.all ? RunOnAll(access, args, trace, job, out, err) : RunOnOne(access, args, trace, job, out, err);
}

}  // namespace

int RunCli(std::span<const std::string> argv, std::ostream& out, std::ostream& err, ReaderAccess& access) {
  const CliArguments args = ParseCliArguments(argv);
  // Ctrl-C while the command works on readers: see interruption.h.
  constexpr std::string_view kReaderWork[] = {"read", "defaults", "write", "set", "watch"};
  std::optional<StopOnSignals> stop;
  if (std::find(std::begin(kReaderWork), std::end(kReaderWork), args.command) != std::end(kReaderWork)) stop.emplace();
  errno = 0;
  int exitCode = RunCommand(args, out, err, access);
  out.flush();
  if (!out) {
    const int reason = errno;
    err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "writing to standard output failed"))
        << (reason != 0 ? std::string(": ") + std::strerror(reason) : "") << '\n';
    if (exitCode == EXIT_DONE) exitCode = EXIT_BAD_INPUT;
  }
  return exitCode;
}

}  // namespace cardsetup

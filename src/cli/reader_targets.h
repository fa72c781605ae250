// The readers a command works on: the one that --index, --path or --serial chooses, or with --all
// every reader that can be opened, each with the transport that reaches it; and one job run on
// each of them.
#pragma once

#include <QJsonObject>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/cli_arguments.h"
#include "cli/command_table.h"
#include "cli/reader_access.h"
#include "cli/reader_jobs.h"
#include "cli/tracing_transport.h"
#include "link/clock.h"
#include "link/hid_transport.h"
#include "link/reader_interfaces.h"

namespace cardsetup {

// One reader to run a job on, with the transport that reaches it.
struct Target {
  ReaderInterface reader;
  std::unique_ptr<HidTransport> owned;
  std::unique_ptr<TracingTransport> tracer;
  Clock* clock = nullptr;
  HidTransport& transport() { return tracer ? static_cast<HidTransport&>(*tracer) : *owned; }
};

// A listed reader on a transport of its own; with a trace, its lines name the reader when `labelled`.
Target TargetFor(ReaderAccess& access, const ReaderInterface& reader, TraceSink* trace, bool labelled);

// The trace of --verbose onto `err`; none without it.
std::optional<TraceSink> TraceFor(const CliArguments& args, std::ostream& err);

// True when CARD_SETUP_READER is sound; otherwise says why on `err`.
bool ReaderVariableChecked(std::ostream& err);

// What a command does on one reader; with --all --json it puts its result into `collect`.
using Job = std::function<int(ReaderRun&, QJsonObject* collect)>;

// What --json prints for a command: the record (read) or the outcome of each reader (the
// commands that send or compare).
enum class JsonAnswer { Record, Outcome };

// The job on the one reader that --index, --path or --serial chooses; with --all on every reader
// that can be opened, each on a thread of its own, then a table (or with --json one array) and
// the highest of their exit statuses; their lines on standard error name the reader. With
// --verbose, every report traced. Without a choice among several readers, a note says which is used.
int RunOnChosen(const CommandCall& call, const Job& job, JsonAnswer answer = JsonAnswer::Record);

}  // namespace cardsetup

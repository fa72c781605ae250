// The readers a command works on, as --index, --path, --serial or --all choose them, and one job
// run on each of them through the fleet: a session pinned to each reader, several at once on
// threads of their own.
#pragma once

#include <QJsonObject>
#include <functional>
#include <optional>
#include <ostream>

#include "cli/cli_arguments.h"
#include "cli/command_table.h"
#include "cli/reader_jobs.h"
#include "fleet/fleet_run.h"
#include "fleet/reader_selection.h"

namespace cardsetup {

// True when CARD_SETUP_READER is sound; otherwise says why on `err`.
bool ReaderVariableChecked(std::ostream& err);

// The choice of readers the options make.
ReaderChoice ChoiceOf(const CliArguments& args);

// The trace of --verbose onto `err`; none without it.
std::optional<TraceSink> TraceFor(const CliArguments& args, std::ostream& err);

// The companion's stop request, the wait for a reader in use that --wait asks for, and with a trace
// every report traced (its lines naming the reader when `labelled`).
FleetOptions FleetOptionsFor(const CliArguments& args, TraceSink* trace, bool labelled);

// What a command does on one reader; with --json it puts its result into `collect`.
using Job = std::function<int(ReaderRun&, QJsonObject* collect)>;

// What --json prints for a command: the record (read) or the outcome of each reader (the
// commands that send or compare).
enum class JsonAnswer { Record, Outcome };

// The readers the options choose (one, or with --all every one that can be opened); nothing after
// saying on `err` why there is none, with its exit status in `exitCode`. A note says which reader
// is used when it was taken out of several without being chosen.
std::optional<std::vector<ReaderInterface>> ChosenReaders(const CommandCall& call, int& exitCode);

// The job on the one reader the options choose; with --all on every reader that can be opened,
// each on a thread of its own, then a table (or with --json one array) and the highest of their
// exit statuses; their lines on standard error name the reader. With --verbose, every report
// traced. Without a choice among several readers, a note says which is used. With --json there is
// always a JSON answer, also when no reader is found.
int RunOnChosen(const CommandCall& call, const Job& job, JsonAnswer answer = JsonAnswer::Record);

}  // namespace cardsetup

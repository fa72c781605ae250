// watch: writes a profile or a "Card setup.txt" to every reader plugged in, until Ctrl-C.
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/commands/send_commands.h"
#include "cli/exit_codes.h"
#include "cli/history_keeping.h"
#include "cli/reader_targets.h"
#include "cli/seal_key_notes.h"
#include "cli/watch_loop.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

// The plan is read before anything else, so a bad profile ends with EXIT_BAD_INPUT before the
// program listens for readers. Each later failure also returns before any reader is served.
int Watch(ReaderDirectory& directory, const CliArguments& args, TraceSink* trace, std::ostream& out, std::ostream& err) {
  std::optional<SendPlan> plan = PlanFromFile(args.operands[0], err);
  if (!plan) return EXIT_BAD_INPUT;
  ArrivalsProblem problem;
  // With --poll, PolledArrivals takes no problem to fill. Otherwise a null result from Arrivals
  // leaves its reason in `problem`, which the error line below turns into text.
  std::unique_ptr<ReaderArrivals> arrivals = args.poll ? directory.PolledArrivals() : directory.Arrivals(problem);
  if (!arrivals) {
    err << CLI_NAME << ": " << ArrivalsProblemText(problem) << "\n";
    return EXIT_NO_READER;
  }
  HistoryKeeping history;
  if (!history.Prepare(args, err)) return EXIT_BAD_INPUT;
  // The plan points into `history`, which lives until Watch returns, so it outlasts every job that
  // WatchAndReport serves.
  plan->history = history.send();
  KnowSealKeys(*plan, err);
  const FleetOptions options = FleetOptionsFor(args, trace, true);
  // The callback runs once for each reader served. Its output is dropped, and its status is the
  // one SendJob gives; it stays EXIT_DONE if RunOnReader never calls the inner lambda.
  const ServeReader serve = [&](const ReaderInterface& reader, std::ostream& jobErr, QJsonObject* collect) {
    std::ostringstream jobOut;  // the reader's line in the watch says it all
    int exitCode = EXIT_DONE;
    RunOnReader(directory, reader, [&](const ReaderInterface& r, ReaderSession& session) {
      ReaderRun run{r, session, jobOut, jobErr};
      exitCode = SendJob(run, *plan, collect);
    }, options);
    return exitCode;
  };
  return WatchAndReport(directory, *arrivals, args.includePresent, args.json, serve, out, err);
}

}  // namespace

int RunWatch(const CommandCall& call) {
  std::optional<TraceSink> trace = TraceFor(call.args, call.err);
  // The trace is null when TraceFor gives none. The optional outlives the Watch call, so the
  // pointer stays valid for every reader served.
  return Watch(call.readers, call.args, trace ? &*trace : nullptr, call.out, call.err);
}

}  // namespace cardsetup

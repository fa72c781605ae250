// watch: writes a profile or a "Card setup.txt" to every reader plugged in, until Ctrl-C.
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/commands/send_commands.h"
#include "cli/exit_codes.h"
#include "cli/reader_arrivals.h"
#include "cli/reader_targets.h"
#include "cli/seal_key_notes.h"
#include "cli/watch_loop.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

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
  const ServeReader serve = [&](const ReaderInterface& reader, std::ostream& jobErr, QJsonObject* collect) {
    Target target = TargetFor(access, reader, trace, true);
    std::ostringstream jobOut;  // the reader's line in the watch says it all
    ReaderRun run{target.transport(), *target.clock, reader.index, jobOut, jobErr};
    return SendJob(run, *plan, collect);
  };
  return WatchReaders(access, *arrivals, args.includePresent, args.json, serve, out, err);
}

}  // namespace

int RunWatch(const CommandCall& call) {
  if (!ReaderVariableChecked(call.err)) return EXIT_BAD_INPUT;
  std::optional<TraceSink> trace = TraceFor(call.args, call.err);
  return Watch(call.access, call.args, trace ? &*trace : nullptr, call.out, call.err);
}

}  // namespace cardsetup

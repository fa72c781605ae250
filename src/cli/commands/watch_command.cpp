// watch: writes a profile or a "Card setup.txt" to every reader plugged in, until Ctrl-C.
#include <algorithm>
#include <chrono>
#include <ctime>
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
#include "text/cli_text.h"

namespace cardsetup {
namespace {

std::string TimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

int Watch(ReaderAccess& access, const CliArguments& args, TraceSink* trace, std::ostream& out, std::ostream& err) {
  std::optional<SendPlan> plan = PlanFromFile(args.operands[0], err);
  if (!plan) return EXIT_BAD_INPUT;
  std::string error;
  std::unique_ptr<ReaderArrivals> arrivals = access.Arrivals(error);
  if (!arrivals) {
    err << CLI_NAME << ": " << error << "\n";
    return EXIT_BAD_INPUT;
  }
  WarnOfPlaceholder(err);
  StopOnSignals stop(*arrivals);
  err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "waiting for readers to be plugged in; Ctrl-C ends")) << '\n' << std::flush;

  int done = 0;
  int failed = 0;
  int worst = EXIT_DONE;
  auto serve = [&](const std::optional<ReaderInterface>& reader, const std::string& path) {
    int code = EXIT_NO_READER;
    std::ostringstream jobErr;
    if (reader && reader->openable) {
      Target target = TargetFor(access, *reader, trace, true);
      std::ostringstream jobOut;  // the per-reader line below says it all
      ReaderRun run{target.transport(), *target.clock, reader->index, jobOut, jobErr};
      code = SendJob(run, *plan);
    } else {
      jobErr << CLI_NAME << ": "
             << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 cannot be opened: check its permissions and the udev rule (see 'man card-setup-cli')"), {path})
             << '\n';
    }
    err << jobErr.str();
    out << TimeOfDay() << "  " << path << "  " << (reader && !reader->serial.empty() ? reader->serial : "-") << "  "
        << TranslatedOutcomeText(code) << '\n'
        << std::flush;
    (code == EXIT_DONE ? done : failed) += 1;
    worst = std::max(worst, code);
  };
  if (args.includePresent) {
    for (const ReaderInterface& reader : access.ListReaders()) {
      if (stop.requested()) break;
      if (reader.openable) serve(reader, reader.path);
    }
  }
  while (!stop.requested()) {
    const std::optional<std::string> path = arrivals->WaitForArrival(std::chrono::seconds(1));
    if (!path || stop.requested()) continue;
    std::optional<ReaderInterface> found;
    for (const ReaderInterface& reader : access.ListReaders()) {
      if (reader.path == *path) found = reader;
    }
    serve(found, *path);
  }
  out << Tr(done == 1 ? QT_TRANSLATE_NOOP("cardsetup::cli", "Stopped: %1 reader done, %2 failed.")
                      : QT_TRANSLATE_NOOP("cardsetup::cli", "Stopped: %1 readers done, %2 failed."),
            {std::to_string(done), std::to_string(failed)})
      << '\n';
  return worst;
}

}  // namespace

int RunWatch(const CommandCall& call) {
  if (!ReaderVariableChecked(call.err)) return EXIT_BAD_INPUT;
  std::optional<TraceSink> trace = TraceFor(call.args, call.err);
  return Watch(call.access, call.args, trace ? &*trace : nullptr, call.out, call.err);
}

}  // namespace cardsetup

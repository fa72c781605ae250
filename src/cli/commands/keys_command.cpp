// keys: what the desk's keyboard layout makes of the keys the reader presses for its settings.
#include "cli/check_inputs.h"
#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "cli/typing_report.h"
#include "typing/layout_check.h"
#include "typing/reader_output.h"

namespace cardsetup {

int RunKeys(const CommandCall& call) {
  const std::optional<LayoutInForce> desk = DeskLayout(call.args, call.err);
  if (!desk) return EXIT_BAD_INPUT;
  int exitCode = EXIT_DONE;
  const std::optional<SettingsRecord> record =
      SettingsToCheck(call, call.args.operands.empty() ? std::string() : call.args.operands.front(), exitCode);
  if (!record) return exitCode;
  const LayoutCheck check = CheckLayout(ReaderOutputOf(*record), *desk->layout);
  call.args.json ? PrintLayoutCheckJson(call.out, check, *desk) : PrintLayoutCheck(call.out, check, *desk);
  return check.Differing().empty() ? EXIT_DONE : EXIT_VERIFY_FAILED;
}

}  // namespace cardsetup

// help: the overview, or one command's help.
#include <string>

#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "text/cli_text.h"

namespace cardsetup {

int RunHelp(const CommandCall& call) {
  if (call.args.operands.empty()) {
    call.out << GeneralHelp();
    return EXIT_DONE;
  }
  const std::string& topic = call.args.operands[0];
  const std::string text = CommandHelp(topic);
  if (text.empty()) return UsageError(call.err, Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "there is no command \"%1\""), {topic}));
  call.out << text;
  return EXIT_DONE;
}

}  // namespace cardsetup

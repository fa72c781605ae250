// help: the overview, one command's help, or the settings' names.
#include <string>

#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/exit_codes.h"

namespace cardsetup {

int RunHelp(const CommandCall& call) {
  if (call.args.operands.empty()) {
    call.out << GeneralHelp();
    return EXIT_DONE;
  }
  const std::string& topic = call.args.operands[0];
  const std::string text = topic == SETTINGS_TOPIC ? SettingsHelp() : CommandHelp(topic);
  if (text.empty()) return UsageError(call.err, UnknownCommandText(topic));
  call.out << text;
  return EXIT_DONE;
}

}  // namespace cardsetup

// The program's help and the faults of a command line it names, made from the command table.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/command_table.h"

namespace cardsetup {

inline constexpr const char* CLI_NAME = "card-setup-cli";

// `help settings`: the topic of `help` that is not a command.
inline constexpr std::string_view SETTINGS_TOPIC = "settings";

// The overview: usage, the commands and options of the table, exit status, environment; in the
// user's language.
std::string GeneralHelp();

// One command's usage line and description; empty for a name that is not a command.
std::string CommandHelp(std::string_view command);

// The words of the command table for the shell completion, one list a line:
//   commands NAME...              every command
//   options * OPTION...           the options every command takes
//   options COMMAND OPTION...     those that COMMAND takes besides
//   values OPTION VALUE           an option that takes a value, and what it takes (FILE, N, ...)
//   operands COMMAND WHAT         what COMMAND takes after it (FILE, NAME=VALUE, COMMAND)
void PrintCompletionWords(std::ostream& out);

// "a", "a and b", "a, b and c", in the user's language.
std::string InWords(const std::vector<std::string>& items);

// What is wrong with the options given to `command` ("--json goes only with list, read and
// show"); empty when nothing is.
std::string MisplacedOption(const CliArguments& args, const CommandSpec& command);

// That there is no command `name`, with the one it is near to, if any ("did you mean ...?").
std::string UnknownCommandText(std::string_view name);

// The settings' names, as `set`, `read --json` and profiles spell them, each beside its label on
// the form, in the user's language; `password` last.
std::string SettingsHelp();

// A fault of the command line: says `why` on `err` and where to find help; returns EXIT_BAD_INPUT.
int UsageError(std::ostream& err, std::string_view why);

}  // namespace cardsetup

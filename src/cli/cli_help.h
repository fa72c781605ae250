// The program's help texts.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace cardsetup {

inline constexpr const char* CLI_NAME = "card-setup-cli";

// The overview: commands, options, exit status, environment; in the user's language.
std::string GeneralHelp();

// One command's usage and description; empty for a name that is not a command.
std::string CommandHelp(std::string_view command);

// A fault of the command line: says `why` on `err` and where to find help; returns EXIT_BAD_INPUT.
int UsageError(std::ostream& err, std::string_view why);

}  // namespace cardsetup

// The program's help texts.
#pragma once

#include <string>
#include <string_view>

namespace cardsetup {

inline constexpr const char* CLI_NAME = "card-setup-cli";

// The overview: commands, options, exit status, environment; in the user's language.
std::string GeneralHelp();

// One command's usage and description; empty for a name that is not a command.
std::string CommandHelp(std::string_view command);

}  // namespace cardsetup

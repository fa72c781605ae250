// The program's help texts.
#pragma once

#include <string_view>

namespace cardsetup {

inline constexpr const char* CLI_NAME = "card-setup-cli";

// The overview: commands, options, exit status, environment.
std::string_view GeneralHelp();

// One command's usage and description; empty for a name that is not a command.
std::string_view CommandHelp(std::string_view command);

}  // namespace cardsetup

// What `test` and `keys` check against: the settings (a file's, or the chosen reader's) and the
// desk's keyboard layout (chosen with --layout, or the one in force).
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/command_table.h"
#include "settings/settings_record.h"
#include "typing/layout_in_force.h"

namespace cardsetup {

// The settings of `file` (a profile or a "Card setup.txt") when it is not empty, else of the
// reader the options choose. None, with the exit status in `exitCode`
// after saying why on call.err, when there are none.
std::optional<SettingsRecord> SettingsToCheck(const CommandCall& call, const std::string& file, int& exitCode);

// The layout --layout names, or the one in force; none, after saying why on `err`, when xkb-data
// does not know the one named or cannot be read.
std::optional<LayoutInForce> DeskLayout(const CliArguments& args, std::ostream& err);

}  // namespace cardsetup

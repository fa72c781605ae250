// The handlers of the companion's commands, one file each under commands/ (defaults, write and set
// share send_commands.cpp). The command table names them.
#pragma once

#include "cli/command_table.h"

namespace cardsetup {

int RunList(const CommandCall& call);
int RunRead(const CommandCall& call);
int RunDefaults(const CommandCall& call);
int RunWrite(const CommandCall& call);
int RunSet(const CommandCall& call);
int RunShow(const CommandCall& call);
int RunVerify(const CommandCall& call);
int RunWatch(const CommandCall& call);
int RunHistory(const CommandCall& call);
int RunRestore(const CommandCall& call);
int RunDiff(const CommandCall& call);
int RunHelp(const CommandCall& call);
int RunTest(const CommandCall& call);
int RunKeys(const CommandCall& call);

}  // namespace cardsetup

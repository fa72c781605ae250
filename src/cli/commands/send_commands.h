// What defaults, write, set and watch send, and how.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/command_table.h"
#include "cli/reader_jobs.h"

namespace cardsetup {

// The record a profile or a "Card setup.txt" holds and how to send it; nothing after saying on
// `err` what is wrong with the file.
std::optional<SendPlan> PlanFromFile(const std::string& path, std::ostream& err);

// Sends the plan to the readers the options choose, keeping what each held in its history (unless
// --no-history) and reading each back (unless --no-verify).
int SendToChosen(const CommandCall& call, SendPlan plan);

}  // namespace cardsetup

// What defaults, write, set and watch send, and how.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/reader_jobs.h"

namespace cardsetup {

// The record a profile or a "Card setup.txt" holds and how to send it; nothing after saying on
// `err` what is wrong with the file.
std::optional<SendPlan> PlanFromFile(const std::string& path, std::ostream& err);

}  // namespace cardsetup

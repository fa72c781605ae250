// The command-line program as a function: arguments in, text out, exit status back.
#pragma once

#include <unistd.h>

#include <ostream>
#include <span>
#include <string>

#include "link/reader_directory.h"

namespace cardsetup {

// Runs one command (args without the program name). Results go to `out`, failures and usage
// faults to `err`; what a command reads comes from `input`. The return value is one of the EXIT_*
// codes.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err, ReaderDirectory& readers,
           int input = STDIN_FILENO);

}  // namespace cardsetup

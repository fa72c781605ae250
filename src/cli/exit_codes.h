// What the program's exit status tells a calling script: the statuses by name, and the one table
// that describes them, from which the help's list, the manual page's EXIT STATUS section and each
// reader's outcome are written.
#pragma once

#include <csignal>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_table.h"

namespace cardsetup {

inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_BAD_INPUT = 1;   // command line, settings file or sealing key
inline constexpr int EXIT_NO_READER = 2;   // status 0xF1: no reader could be opened
inline constexpr int EXIT_LINK_FAILED = 3; // status 0xFF: no answer, or not a sound one
inline constexpr int EXIT_READER_STATUS = 4;  // the reader answered with a status of its own
inline constexpr int EXIT_VERIFY_FAILED = 5;  // the reader's record is not the one wanted (read back, or verify)
inline constexpr int EXIT_INTERRUPTED = 128 + SIGINT;   // 130: stopped by Ctrl-C
inline constexpr int EXIT_TERMINATED = 128 + SIGTERM;   // 143: stopped by SIGTERM

// The exit status for a reader command's status byte.
int ExitCodeForStatus(std::uint8_t status);

struct ExitStatusSpec {
  int status;
  const char* outcome;  // a reader's outcome in a word or two, as its line and --json's "outcome"
                        // give it ("verify failed"); marked for the catalogue
  const char* meaning;  // its line under the help's "Exit status:"; marked
  const char* detail;   // what the manual page adds, in English and roff; nullptr for nothing
  // The commands that can end with it, as the command table names them; empty for every command
  // (unless `reaching` says otherwise).
  std::span<const std::string_view> commands;
  // A stop by a signal: the commands that end with it are those that stop between exchanges
  // (CommandSpec::stopsBetweenExchanges) and those `commands` names besides.
  bool stop = false;
  // Not None: the commands that can end with it are those that reach readers at least so far.
  ReaderUse reaching = ReaderUse::None;
};

// Every status, lowest first.
std::span<const ExitStatusSpec> ExitStatuses();

// The row of a status; nullptr for one the program does not give.
const ExitStatusSpec* FindExitStatus(int status);

// Every command can end with the status.
inline bool EveryCommand(const ExitStatusSpec& status) {
  return status.commands.empty() && status.reaching == ReaderUse::None && !status.stop;
}

// The commands that can end with the status, in the order of the command table.
std::vector<std::string_view> CommandsEndingWith(const ExitStatusSpec& status);

// The help's section: "Exit status:", a line a status, and how --all and watch combine them; in
// the user's language.
std::string ExitStatusHelp();

// The manual page's EXIT STATUS section as help2man takes it from an include file, in English:
// every status with the commands that end with it, what it means and what the page adds.
void PrintExitStatusSection(std::ostream& out);

}  // namespace cardsetup

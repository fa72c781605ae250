// The companion's commands as one table: each command's name, its operands, the options it takes,
// its help and its handler; and its options, each declared once: what the parser accepts and
// where it records it, and how the help and the completion show it. The program dispatches by
// looking the command up here; the parser, the help, the messages about misplaced options and the
// shell completion's word lists are made from the same rows.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/cli_arguments.h"
#include "link/reader_directory.h"

namespace cardsetup {

// The options that only some commands take, as bits of CommandSpec::takes.
namespace takes {
inline constexpr unsigned JSON = 1u << 0;             // --json
inline constexpr unsigned SAVE = 1u << 1;             // --save FILE
inline constexpr unsigned CHOOSE = 1u << 2;           // --index, --path, --serial: one reader
inline constexpr unsigned ALL = 1u << 11;             // --all: every reader
inline constexpr unsigned NO_VERIFY = 1u << 3;        // --no-verify
inline constexpr unsigned INCLUDE_PRESENT = 1u << 4;  // --include-present
inline constexpr unsigned POLL = 1u << 6;             // --poll
inline constexpr unsigned VERBOSE = 1u << 5;          // --verbose
inline constexpr unsigned LAYOUT = 1u << 7;           // --layout LAYOUT[:VARIANT]
inline constexpr unsigned SETTINGS = 1u << 8;         // --settings FILE
inline constexpr unsigned SHOW_NUMBERS = 1u << 9;     // --show-numbers
inline constexpr unsigned COUNT = 1u << 10;           // --count N
inline constexpr unsigned WAIT = 1u << 12;            // --wait SECONDS
inline constexpr unsigned NO_HISTORY = 1u << 13;      // --no-history
inline constexpr unsigned TO_OTHER_READER = 1u << 14; // --to-other-reader
}  // namespace takes

enum class Operands {
  None,
  OneFile,      // FILE
  Assignments,  // NAME=VALUE ..., at least one
  HelpTopic,    // [COMMAND]; every option is left alone, as with COMMAND --help
  OptionalFile, // [FILE]
  OptionalEntry,  // [ENTRY]: a history entry by its number or its file
  TwoFiles,       // A B
};

// What a handler is given: the command line, the readers, and where to write.
struct CommandCall {
  const CliArguments& args;
  ReaderDirectory& readers;
  std::ostream& out;
  std::ostream& err;
  int input;  // standard input, as a descriptor (what `test` reads the reader's typing from)
};

// Whether a command reaches readers: not at all, to list them, or to exchange frames with them.
enum class ReaderUse { None, Lists, Exchanges };

struct CommandSpec {
  std::string_view name;
  Operands operands;
  unsigned takes;  // bits of `takes`
  int (*handler)(const CommandCall& call);  // returns the exit status
  // What it does with readers; a command that reaches them is refused a CARD_SETUP_READER other
  // than "virtual" before its handler runs.
  ReaderUse readers;
  // Whether Ctrl-C and SIGTERM, while it runs, ask it to stop once the exchange with a reader in
  // progress has ended (interruption.h; before anything has gone to a reader they end it at once):
  // true for the commands whose steps with a reader look for that request. Any other ends at once
  // on them, as a program does.
  bool stopsBetweenExchanges;
  const char* summary;  // its line in the overview; marked for the catalogue, as is `help`
  const char* help;     // what follows its usage line in its own help
};

// Where the help shows an option.
enum class OptionPlace {
  Synopsis,       // after the command, in its usage line and in the overview's list (--json)
  AfterCommand,   // after the command in its usage line; described under the overview's options
  BeforeCommand,  // before the command in its usage line (the choice of readers); described too
  Described,      // only described under the overview's options
  Hidden,         // for the build only: neither in the help nor in the completion
};

// Records an option given on the command line in `args` (with its value, "" for a switch); says
// what is wrong with the value, or nothing.
using OptionStore = std::string (*)(CliArguments& args, const std::string& value);

struct OptionSpec {
  std::string_view name;   // "--index"
  std::string_view value;  // what it takes ("N"); empty for a switch
  unsigned group;          // its bit of `takes`; 0 for one that every command takes
  OptionPlace place;
  const char* description;  // its line under the overview's options (marked); nullptr for none
  bool namesCommands;       // that line starts with the commands that take it
  const char* misplaced;    // the message for a command that does not take it (marked), where not
                            // "OPTION goes only with COMMANDS"; nullptr otherwise
  OptionStore store;        // where the parser records it
  std::string_view shortName = {};  // "-h"
};

// Every command, in the order the help lists them.
std::span<const CommandSpec> Commands();

// The command of that name; nullptr when there is none.
const CommandSpec* FindCommand(std::string_view name);

// Every option, in the order the help lists them.
std::span<const OptionSpec> Options();

}  // namespace cardsetup

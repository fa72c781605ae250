// The companion's commands as one table: each command's name, its operands, the options it takes
// and its handler. The program dispatches by looking the command up here.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "cli/cli_arguments.h"
#include "cli/reader_access.h"

namespace cardsetup {

// The options that only some commands take, as bits of CommandSpec::takes.
namespace takes {
inline constexpr unsigned JSON = 1u << 0;             // --json
inline constexpr unsigned SAVE = 1u << 1;             // --save FILE
inline constexpr unsigned CHOOSE = 1u << 2;           // --index, --path, --serial, --all
inline constexpr unsigned NO_VERIFY = 1u << 3;        // --no-verify
inline constexpr unsigned INCLUDE_PRESENT = 1u << 4;  // --include-present
inline constexpr unsigned VERBOSE = 1u << 5;          // --verbose
}  // namespace takes

enum class Operands {
  None,
  OneFile,      // FILE
  Assignments,  // NAME=VALUE ..., at least one
  HelpTopic,    // [COMMAND]; every option is left alone, as with COMMAND --help
};

// What a handler is given: the command line, the readers, and where to write.
struct CommandCall {
  const CliArguments& args;
  ReaderAccess& access;
  std::ostream& out;
  std::ostream& err;
};

struct CommandSpec {
  std::string_view name;
  Operands operands;
  unsigned takes;  // bits of `takes`
  int (*handler)(const CommandCall& call);  // returns the exit status
};

// Every command, in the order the help lists them.
std::span<const CommandSpec> Commands();

// The command of that name; nullptr when there is none.
const CommandSpec* FindCommand(std::string_view name);

// The bits of `takes` for the options given on the command line.
unsigned GivenOptions(const CliArguments& args);

}  // namespace cardsetup

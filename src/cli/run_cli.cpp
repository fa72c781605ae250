/*
 * Parses the arguments, finds the command in the command table, and checks the call in a fixed
 * order before handing it to the command's handler. Informational flags answer first, then help,
 * then parse, operand and option faults, each ending as a usage error on err. Around the command,
 * RunCli sets up Ctrl-C handling for commands that stop between exchanges, and turns a failed
 * write to standard output into a failure status.
 */
#include "cli/run_cli.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "cli/cli_arguments.h"
#include "cli/cli_help.h"
#include "cli/command_table.h"
#include "cli/exit_codes.h"
#include "cli/interruption.h"
#include "cli/reader_targets.h"
#include "cli/seal_key_notes.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

// What is wrong with the operands for this command; empty when nothing is.
std::string OperandFault(const CommandSpec& command, const CliArguments& args) {
  const std::size_t count = args.operands.size();
  // Each operand kind has its own count rule: exactly zero, one or two, at least one, or at most
  // one. The message names the command so the user sees which call was wrong.
  switch (command.operands) {
    case Operands::None:
      return count == 0 ? std::string() : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 takes no arguments"), {command.name});
    case Operands::OneFile:
      return count == 1 ? std::string() : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 takes one FILE"), {command.name});
    case Operands::Assignments:
      return count >= 1 ? std::string() : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 needs at least one NAME=VALUE"), {command.name});
    case Operands::HelpTopic:
      return count <= 1 ? std::string() : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "help takes at most one command"));
    case Operands::OptionalFile:
      return count <= 1 ? std::string() : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 takes at most one FILE"), {command.name});
    case Operands::OptionalEntry:
      return count <= 1 ? std::string() : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 takes at most one ENTRY"), {command.name});
    case Operands::TwoFiles:
      return count == 2 ? std::string() : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 takes two files, A and B"), {command.name});
  }
  // Reached only when the operand kind matches none of the cases above; such a command is taken as
  // having no fault.
  return {};
}

int RunCommand(const CliArguments& args, std::ostream& out, std::ostream& err, ReaderDirectory& readers, int input) {
  if (args.version && args.error.empty()) {
    PrintVersion(out);
    WarnOfKeyFiles(err);
    return EXIT_DONE;
  }
  if (args.completionWords && args.error.empty()) {
    PrintCompletionWords(out);
    return EXIT_DONE;
  }
  if (args.exitStatusSection && args.error.empty()) {
    PrintExitStatusSection(out);
    return EXIT_DONE;
  }
  if (args.command.empty()) {
    if (args.help && args.error.empty()) {
      out << GeneralHelp();
      return EXIT_DONE;
    }
    return UsageError(err, args.error.empty() ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no command given")) : args.error);
  }
  const CommandSpec* command = FindCommand(args.command);
  if (command == nullptr) return UsageError(err, UnknownCommandText(args.command));
  // Help for a known command comes before the parse-error check, so the help is printed even when
  // other arguments did not parse.
  if (args.help) {
    out << CommandHelp(command->name);
    return EXIT_DONE;
  }
  if (!args.error.empty()) return UsageError(err, args.error);
  if (const std::string fault = OperandFault(*command, args); !fault.empty()) return UsageError(err, fault);
  // The help command's operands are not checked for misplaced options.
  if (command->operands != Operands::HelpTopic) {
    if (const std::string misplaced = MisplacedOption(args, *command); !misplaced.empty()) return UsageError(err, misplaced);
  }
  if (command->readers != ReaderUse::None && !ReaderVariableChecked(err)) return EXIT_BAD_INPUT;
  return command->handler(CommandCall{args, readers, out, err, input});
}

}  // namespace

int RunCli(std::span<const std::string> argv, std::ostream& out, std::ostream& err, ReaderDirectory& readers, int input) {
  const CliArguments args = ParseCliArguments(argv);
  // Ctrl-C while a command works on readers lets the exchange in progress end, for the commands that
  // look for it between their steps: see interruption.h.
  std::optional<StopOnSignals> stop;
  // The optional keeps the signal handling alive for the whole command, and leaves it off for
  // every other command, including unknown ones.
  if (const CommandSpec* command = FindCommand(args.command); command != nullptr && command->stopsBetweenExchanges) stop.emplace();
  // Cleared first so that the errno read after a failed flush is that failure's cause and not a
  // value left over from earlier.
  errno = 0;
  int exitCode = RunCommand(args, out, err, readers, input);
  out.flush();
  if (!out) {
    const int reason = errno;
    err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "writing to standard output failed"))
        << (reason != 0 ? std::string(": ") + std::strerror(reason) : "") << '\n';
    // A command's own failure status stays; only a run that would otherwise report success becomes
    // EXIT_BAD_INPUT.
    if (exitCode == EXIT_DONE) exitCode = EXIT_BAD_INPUT;
  }
  return exitCode;
}

}  // namespace cardsetup

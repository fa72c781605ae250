/*
 * Maps reader status bytes to exit codes and holds the one table of statuses. Both the translated
 * help list and the English manual page section are written from that table. CommandsEndingWith
 * joins each row with the command table in one of three ways: by the commands the row names, by
 * how far a command reaches readers, or, for stops by a signal, by the commands that stop between
 * exchanges. Meanings go to the page through Roff, while `detail` texts already hold roff and are
 * written as they stand.
 */
#include "cli/exit_codes.h"

#include <QtGlobal>
#include <algorithm>

#include "cli/command_table.h"
#include "link/reader_protocol.h"
#include "text/cli_text.h"

namespace cardsetup {

// Any byte other than the three named ones, a reader's own refusal among them, falls to
// EXIT_READER_STATUS (4).
int ExitCodeForStatus(std::uint8_t status) {
  switch (status) {
    case STATUS_OK: return EXIT_DONE;
    case STATUS_OPEN_FAILED: return EXIT_NO_READER;
    case STATUS_LINK_FAILED: return EXIT_LINK_FAILED;
    default: return EXIT_READER_STATUS;
  }
}

namespace {

// These names are matched with == against the command table's names, so each must be spelled
// exactly as a command is.
constexpr std::string_view kCompare[] = {"defaults", "write", "set", "verify", "watch", "restore", "diff", "test", "keys"};
// Besides the commands that stop between exchanges, the one that waits for cards until Ctrl-C.
constexpr std::string_view kStopWaiting[] = {"test"};

// Rows run lowest status first, as ExitStatuses promises. EXIT_DONE and EXIT_BAD_INPUT leave
// `commands` empty, `reaching` None and `stop` false, so EveryCommand holds for both.
constexpr ExitStatusSpec kStatuses[] = {
    {EXIT_DONE, QT_TRANSLATE_NOOP("cardsetup::cli", "done"), QT_TRANSLATE_NOOP("cardsetup::cli", "done"), nullptr, {}},
    {EXIT_BAD_INPUT, QT_TRANSLATE_NOOP("cardsetup::cli", "failed (see above)"),
     QT_TRANSLATE_NOOP("cardsetup::cli", "bad command line, settings file, profile, sealing key or password, or the history "
                                         "cannot be kept; nothing was sent"),
     "Also when standard output cannot be written (a full disk, a closed pipe), which may follow a record that was "
     "sent: a script that sees 1 after defaults, write or set should read the reader again before it sends anything "
     "twice.",
     {}},
    {EXIT_NO_READER, QT_TRANSLATE_NOOP("cardsetup::cli", "no reader (status 0xF1)"),
     QT_TRANSLATE_NOOP("cardsetup::cli", "no reader found (status F1): not plugged in, not permitted, held by another program, or "
                                         "in use by another card-setup program"),
     "A reader that another card\\-setup program is using is left alone: the message says so, and \\-\\-json gives the "
     "stage \\fBlock\\fR; \\fB\\-\\-wait\\fR \\fISECONDS\\fR waits for it instead. Watch ends so as well, before "
     "any reader is written, when it cannot hear of readers being plugged in: where no udev daemon runs "
     "(\\fB\\-\\-poll\\fR looks for them without one).",
     {}, false, ReaderUse::Lists},
    {EXIT_LINK_FAILED, QT_TRANSLATE_NOOP("cardsetup::cli", "link failure (status 0xFF)"),
     QT_TRANSLATE_NOOP("cardsetup::cli", "link failure (status FF): the reader did not answer, or not soundly"), nullptr,
     {}, false, ReaderUse::Exchanges},
    {EXIT_READER_STATUS, QT_TRANSLATE_NOOP("cardsetup::cli", "refused by the reader"),
     QT_TRANSLATE_NOOP("cardsetup::cli", "the reader answered with a status of its own (printed in hex)"), nullptr, {}, false, ReaderUse::Exchanges},
    {EXIT_VERIFY_FAILED, QT_TRANSLATE_NOOP("cardsetup::cli", "verify failed"),
     QT_TRANSLATE_NOOP("cardsetup::cli",
                       "the reader does not hold the settings (read back after a write, or compared by verify), does "
                       "not type what they say (test, keys), or, for diff, the files differ"),
     "The settings that differ are named; after a write both records are printed in hex. Test names each part of a "
     "card that did not arrive as the settings say; keys names each character the keyboard layout types otherwise.",
     kCompare},
    {EXIT_INTERRUPTED, QT_TRANSLATE_NOOP("cardsetup::cli", "stopped"),
     QT_TRANSLATE_NOOP("cardsetup::cli", "stopped by Ctrl-C before every reader was done"),
     "The exchange with a reader in progress ends first; test puts the terminal back as it was and ends; any other "
     "command is ended by the signal at once, which the shell reports with the same status.",
     kStopWaiting, true},
    {EXIT_TERMINATED, QT_TRANSLATE_NOOP("cardsetup::cli", "stopped"),
     QT_TRANSLATE_NOOP("cardsetup::cli", "stopped by SIGTERM before every reader was done"), nullptr, kStopWaiting, true},
};

// How the statuses of several readers make one.
constexpr const char* kCombined = QT_TRANSLATE_NOOP(
    "cardsetup::cli", "With --all and watch, the highest status of the readers that failed, else 130 or 143 when\n"
                      "one was stopped.\n");

// A text as lines of a manual page: hyphens as hyphens, and no line taken for a request.
std::string Roff(std::string_view text) {
  // A '.' or '\'' at the start of a line would be read by roff as a request, so "\&" goes before
  // it. Every hyphen becomes "\-". For example, "-x\n.y" turns into "\-x\n\&.y".
  std::string escaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lineStart = i == 0 || text[i - 1] == '\n';
    if (lineStart && (text[i] == '.' || text[i] == '\'')) escaped += "\\&";
    escaped += text[i] == '-' ? std::string("\\-") : std::string(1, text[i]);
  }
  return escaped;
}

}  // namespace

std::span<const ExitStatusSpec> ExitStatuses() { return kStatuses; }

const ExitStatusSpec* FindExitStatus(int status) {
  // A linear search, returning null for a status that has no row.
  const auto found = std::find_if(std::begin(kStatuses), std::end(kStatuses), [status](const ExitStatusSpec& s) { return s.status == status; });
  return found == std::end(kStatuses) ? nullptr : &*found;
}

std::vector<std::string_view> CommandsEndingWith(const ExitStatusSpec& status) {
  std::vector<std::string_view> names;
  for (const CommandSpec& command : Commands()) {
    const bool listed = std::find(status.commands.begin(), status.commands.end(), command.name) != status.commands.end();
    // The comparison relies on ReaderUse's declared order: a command whose readers value is at or
    // beyond the row's level counts.
    const bool reaches = status.reaching != ReaderUse::None && command.readers >= status.reaching;
    // For a stop row, `reaching` is not consulted: only the commands that stop between exchanges
    // and those listed count. For EXIT_VERIFY_FAILED, with kCompare listed and `reaching` None,
    // just the nine listed commands qualify.
    if (status.stop ? command.stopsBetweenExchanges || listed : EveryCommand(status) || listed || reaches) names.push_back(command.name);
  }
  return names;
}

std::string ExitStatusHelp() {
  std::string text = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Exit status:")) + "\n";
  // Each line is two spaces, the number, two spaces and the translated meaning, for example "  5
  // verify failed…". The text is translated when this runs.
  for (const ExitStatusSpec& status : kStatuses) text += "  " + std::to_string(status.status) + "  " + Tr(status.meaning) + "\n";
  return text + Tr(kCombined);
}

void PrintExitStatusSection(std::ostream& out) {
  // In English, as the page is, whatever the language of the machine that builds it.
  out << "[EXIT STATUS]\n";
  for (const ExitStatusSpec& status : kStatuses) {
    std::string commands;
    // The names are joined with ", " in command-table order; the result is empty when none
    // qualify.
    for (const std::string_view name : CommandsEndingWith(status)) commands += (commands.empty() ? "" : ", ") + std::string(name);
    out << ".TP\n.B " << status.status << "\n" << Roff(status.meaning) << "\n.br\n"
        << "Commands: " << (EveryCommand(status) ? "every one" : commands) << ".\n";
    // `detail` skips Roff because it already holds roff escapes such as \- and \fB.
    if (status.detail != nullptr) out << ".br\n" << status.detail << '\n';
  }
  // kCombined is marked for translation but goes out untranslated here, so the page stays English.
  out << ".PP\n" << Roff(kCombined);
}

}  // namespace cardsetup

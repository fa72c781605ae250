/*
 * Builds the CLI's texts from the command and option tables: the general overview, each command's
 * usage, the settings list, the unknown-command message with a near-name suggestion, and the words
 * for shell completion. Every visible text goes through Tr, so a catalogue can translate it, and
 * lists are joined in words by InWords. MisplacedOption and UsageError turn the takes masks into
 * the message shown when an option comes with a command that does not take it.
 */
#include "cli/cli_help.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/exit_codes.h"
#include "cli/near_name.h"
#include "cli/record_assignment.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

// The overview around its lists of commands, options and exit statuses, which come from their tables. Each
// text is one entry of the catalogue, so that a translation can lay out its columns anew.
constexpr const char* kOverviewHead = QT_TRANSLATE_NOOP("cardsetup::cli", R"(Usage: card-setup-cli [OPTIONS] COMMAND [ARGUMENTS]

Sets up the USB card reader (vendor 0801, product 0005) from a terminal or a script.
)");

constexpr const char* kEnvironment = QT_TRANSLATE_NOOP("cardsetup::cli", R"(Environment:
  CARD_SETUP_READER=virtual   use a reader in software instead of a real one (the only value
                              it takes; unset for real readers)
  CARD_SETUP_DEVICE_KEY, CARD_SETUP_SEAL_FILLER
                              the password sealing key (16 hex digits) and filler (4 hex
                              digits) shared with the reader firmware, over those of the
                              configuration files and the built-in ones
)");

constexpr std::size_t COMMAND_COLUMN = 20;  // where the overview's command summaries start
constexpr std::size_t OPTION_COLUMN = 17;   // where its option descriptions start
constexpr std::size_t SETTING_COLUMN = 21;  // where `help settings` puts the labels

// For example an option named --save with value FILE gives "--save FILE"; an option with no value
// gives its name alone.
std::string WithValue(const OptionSpec& option) {
  return std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value));
}

// The command's name, operands and the options shown in `places`, after the command.
std::string Synopsis(const CommandSpec& command, std::initializer_list<OptionPlace> places) {
  // Indexed by the Operands value, so the entries must follow the enum's order.
  static constexpr const char* kOperands[] = {"", " FILE", " NAME=VALUE ...", " [COMMAND]", " [FILE]", " [ENTRY]", " A B"};
  std::string synopsis = std::string(command.name) + kOperands[static_cast<int>(command.operands)];
  for (const OptionSpec& option : Options()) {
    // An option shows only when its place is one of those asked for and its group is one the
    // command takes.
    const bool shown = std::find(places.begin(), places.end(), option.place) != places.end();
    if (shown && (command.takes & option.group) != 0) synopsis += " [" + WithValue(option) + "]";
  }
  return synopsis;
}

// "card-setup-cli [--index N | --path DEVICE | ...] read [--json] [--save FILE]"
std::string UsageLine(const CommandSpec& command) {
  std::string choices;
  for (const OptionSpec& option : Options()) {
    // Options placed before the command are joined with " | " inside one bracket; when the command
    // takes none of them, the bracket is left out.
    if (option.place == OptionPlace::BeforeCommand && (command.takes & option.group) != 0) {
      choices += (choices.empty() ? "[" : " | ") + WithValue(option);
    }
  }
  std::string line = std::string(CLI_NAME) + " ";
  if (!choices.empty()) line += choices + "] ";
  return line + Synopsis(command, {OptionPlace::Synopsis, OptionPlace::AfterCommand});
}

// Commands in table order whose takes mask shares a bit with group.
std::vector<std::string> CommandsTaking(unsigned group) {
  std::vector<std::string> names;
  for (const CommandSpec& command : Commands()) {
    if ((command.takes & group) != 0) names.emplace_back(command.name);
  }
  return names;
}

std::string CommandLines() {
  std::string lines;
  for (const CommandSpec& command : Commands()) {
    const std::string synopsis = Synopsis(command, {OptionPlace::Synopsis});
    // A synopsis too wide for its column stands on a line of its own.
    lines += "  " + (DisplayWidth(synopsis) + 2 <= COMMAND_COLUMN ? PadToColumns(synopsis, COMMAND_COLUMN)
                                                                   : synopsis + "\n" + std::string(COMMAND_COLUMN + 2, ' '));
    lines += Tr(command.summary) + "\n";
  }
  return lines;
}

std::string OptionLines() {
  std::string lines;
  for (const OptionSpec& option : Options()) {
    // Options without a description are left out of the overview.
    if (option.description == nullptr) continue;
    std::string text = Tr(option.description);
    // For namesCommands options the description is prefixed with the commands that take the
    // option's group, joined in words.
    if (option.namesCommands) text = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1: %2"), {InWords(CommandsTaking(option.group)), text});
    lines += "  " + PadToColumns(WithValue(option), OPTION_COLUMN, 2) + text + "\n";
  }
  return lines;
}

}  // namespace

// For example {a} gives "a", {a, b} gives "a and b" and {a, b, c} gives "a, b and c". Each join
// goes through Tr, so a language can change the joiners or their order.
std::string InWords(const std::vector<std::string>& items) {
  if (items.empty()) return {};
  std::string words = items.front();
  for (std::size_t i = 1; i + 1 < items.size(); ++i) words = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1, %2"), {words, items[i]});
  if (items.size() > 1) words = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 and %2"), {words, items.back()});
  return words;
}

std::string GeneralHelp() {
  return Tr(kOverviewHead) + "\n" + Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Commands:")) + "\n" + CommandLines() + "\n" +
         Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Options:")) + "\n" + OptionLines() + "\n" + ExitStatusHelp() + "\n" +
         Tr(kEnvironment);
}

std::string CommandHelp(std::string_view name) {
  const CommandSpec* command = FindCommand(name);
  // An unknown name gives an empty string rather than a message.
  if (command == nullptr) return {};
  return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Usage: %1"), {UsageLine(*command)}) + "\n\n" + Tr(command->help);
}

std::string UnknownCommandText(std::string_view name) {
  std::vector<std::string_view> names;
  for (const CommandSpec& command : Commands()) names.push_back(command.name);
  const std::string typed(name);
  // A suggestion is offered only when NearName picks one of the table's command names.
  if (const std::optional<std::string_view> meant = NearName(name, names)) {
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "unknown command \"%1\": did you mean \"%2\"?"), {typed, *meant});
  }
  return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "unknown command \"%1\""), {typed});
}

std::string SettingsHelp() {
  std::string text =
      Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "The names of the settings, as set, read --json and profiles spell them, beside their labels on the form:")) +
      "\n";
  for (const Setting& setting : SettingTable()) text += "  " + PadToColumns(setting.name, SETTING_COLUMN, 2) + Label(setting) + "\n";
  // After the table's settings comes the plain-password name, which the text says only set takes,
  // labelled with the sealed password's label.
  text += "  " + PadToColumns(PLAIN_PASSWORD_NAME, SETTING_COLUMN, 2) +
          Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1, in plain: 12 hex digits, sealed before they are sent (set only)"),
             {Label(SettingOf(SettingId::PasswordSealed))}) +
          "\n";
  return text;
}

void PrintCompletionWords(std::ostream& out) {
  // An ENTRY is a number or a file: files are offered.
  static constexpr const char* kOperands[] = {"", "FILE", "NAME=VALUE", "COMMAND", "FILE", "FILE", "FILE"};
  // One record per line: "commands" with every name, "options *" with the global options, then
  // each command's options, the value names, the operand kinds and the setting words.
  out << "commands";
  for (const CommandSpec& command : Commands()) out << ' ' << command.name;
  out << "\noptions *";
  for (const OptionSpec& option : Options()) {
    // An option with group 0 matches no command's takes mask, so it is listed under * unless it is
    // hidden.
    if (option.group == 0 && option.place != OptionPlace::Hidden) {
      out << ' ' << option.name << (option.shortName.empty() ? "" : " ") << option.shortName;
    }
  }
  for (const CommandSpec& command : Commands()) {
    out << "\noptions " << command.name;
    for (const OptionSpec& option : Options()) {
      if ((command.takes & option.group) != 0) out << ' ' << option.name;
    }
  }
  for (const OptionSpec& option : Options()) {
    if (!option.value.empty()) out << "\nvalues " << option.name << ' ' << option.value;
  }
  for (const CommandSpec& command : Commands()) {
    if (command.operands != Operands::None) out << "\noperands " << command.name << ' ' << kOperands[static_cast<int>(command.operands)];
  }
  PrintSettingWords(out);
  out << '\n';
}

std::string MisplacedOption(const CliArguments& args, const CommandSpec& command) {
  // The groups given but not taken by the command are the misplaced ones.
  const unsigned misplaced = args.given & ~command.takes;
  // Walks the bits from the lowest up and reports only the first misplaced group; for misplaced
  // 0b0110, group 2 is reported. A row's own misplaced text wins over the generic "goes only with"
  // message.
  for (unsigned group = 1; group <= misplaced; group <<= 1) {
    if ((misplaced & group) == 0) continue;
    std::vector<std::string> names;
    for (const OptionSpec& option : Options()) {
      if (option.group != group) continue;
      if (option.misplaced != nullptr) return Tr(option.misplaced);
      names.emplace_back(option.name);
    }
    return Tr(names.size() == 1 ? QT_TRANSLATE_NOOP("cardsetup::cli", "%1 goes only with %2")
                                : QT_TRANSLATE_NOOP("cardsetup::cli", "%1 go only with %2"),
              {InWords(names), InWords(CommandsTaking(group))});
  }
  // Even when each option fits the command, --save cannot be combined with --json or --all.
  if (!args.save.empty() && (args.json || args.all)) {
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--save writes one reader's profile: not with --json or --all"));
  }
  return {};
}

int UsageError(std::ostream& err, std::string_view why) {
  // Returns EXIT_BAD_INPUT so a caller can return the result directly as its exit status.
  err << CLI_NAME << ": " << why << "\n" << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Try '%1 help'."), {CLI_NAME}) << '\n';
  return EXIT_BAD_INPUT;
}

}  // namespace cardsetup

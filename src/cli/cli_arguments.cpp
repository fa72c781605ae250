/*
 * Turns the raw arguments into a CliArguments. Every row of Options() is registered with
 * QCommandLineParser, the arguments are parsed, and each row that was given has its store function
 * write its value into the result. The first positional word becomes the command and the rest
 * become operands. The parser options are kept in the same order as the table, so index i of one
 * matches row i of the other.
 */
#include "cli/cli_arguments.h"

#include <QCommandLineParser>
#include <QStringList>
#include <vector>

#include "cli/command_table.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

// The option as the parser knows it: its names without their dashes, and what its value is called.
QCommandLineOption ParserOption(const OptionSpec& option) {
  QStringList names;
  // The table keeps the dashes ("--serial"), so one or two characters are cut to leave the bare
  // name ("serial").
  if (!option.shortName.empty()) names << QString::fromLatin1(option.shortName.substr(1));
  names << QString::fromLatin1(option.name.substr(2));
  return QCommandLineOption(names, QString(), QString::fromLatin1(option.value));
}

}  // namespace

CliArguments ParseCliArguments(std::span<const std::string> args) {
  CliArguments parsed;
  QCommandLineParser parser;
  // Compacted short options let "-ab" stand for "-a -b".
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  std::vector<QCommandLineOption> options;
  for (const OptionSpec& option : Options()) {
    options.push_back(ParserOption(option));
    parser.addOption(options.back());
  }

  // A program name stands first because parse() skips the first element.
  QStringList list{"card-setup-cli"};
  for (const std::string& arg : args) list << QString::fromStdString(arg);
  const bool sound = parser.parse(list);

  for (const QString& arg : parser.positionalArguments()) {
    if (parsed.command.empty() && parsed.operands.empty()) {
      parsed.command = arg.toStdString();
    } else {
      parsed.operands.push_back(arg.toStdString());
    }
  }
  // On a parse error no option is stored; the error is the parser's text, translated.
  if (!sound) {
    parsed.error = TrParserError(parser.errorText());
    return parsed;
  }
  // Each time a reader is chosen counts, the same option given twice ("--serial A --serial B") too.
  int readerChoices = 0;
  const QStringList given = parser.optionNames();
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (!parser.isSet(options[i])) continue;
    // options[i] was built from Options()[i], so the same index names the row.
    const OptionSpec& option = Options()[i];
    parsed.given |= option.group;
    if ((option.group & (takes::CHOOSE | takes::ALL)) != 0) {
      // optionNames lists each name as often as it was given, so "--serial A --serial B" counts 2,
      // and so do two different choosing options; either case is refused below.
      for (const QString& name : options[i].names()) readerChoices += static_cast<int>(given.count(name));
    }
    const std::string value = option.value.empty() ? std::string() : parser.value(options[i]).toStdString();
    // Only the first store error is kept, and the reader-choice conflict is reported only when no
    // other error came first.
    if (std::string why = option.store(parsed, value); !why.empty() && parsed.error.empty()) parsed.error = std::move(why);
  }
  if (parsed.error.empty() && readerChoices > 1) {
    parsed.error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "choose readers one way only: --index, --path, --serial or --all"));
  }
  return parsed;
}

}  // namespace cardsetup

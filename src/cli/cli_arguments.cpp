#include "cli/cli_arguments.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <limits>

#include "text/cli_text.h"

namespace cardsetup {
namespace {

// A reader index: decimal digits only, 1 to 65535.
bool ParseIndex(const std::string& text, std::uint16_t& index) {
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const unsigned long value = std::stoul(text);
  if (value == 0 || value > std::numeric_limits<std::uint16_t>::max()) return false;
  index = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

CliArguments ParseCliArguments(std::span<const std::string> args) {
  CliArguments parsed;
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  const QCommandLineOption help(QStringList{"h", "help"});
  const QCommandLineOption version("version");
  const QCommandLineOption completionWords("completion-words");  // for the build, not in the help
  const QCommandLineOption json("json");
  const QCommandLineOption verbose("verbose");
  const QCommandLineOption all("all");
  const QCommandLineOption noVerify("no-verify");
  const QCommandLineOption includePresent("include-present");
  const QCommandLineOption poll("poll");
  const QCommandLineOption index("index", QString(), "N");
  const QCommandLineOption path("path", QString(), "DEVICE");
  const QCommandLineOption serial("serial", QString(), "S");
  const QCommandLineOption save("save", QString(), "FILE");
  parser.addOptions({help, version, completionWords, json, verbose, all, noVerify, includePresent, poll, index, path, serial, save});

  QStringList list{"card-setup-cli"};
  for (const std::string& arg : args) list << QString::fromStdString(arg);
  const bool sound = parser.parse(list);

  const QStringList positional = parser.positionalArguments();
  for (const QString& arg : positional) {
    if (parsed.command.empty() && parsed.operands.empty()) {
      parsed.command = arg.toStdString();
    } else {
      parsed.operands.push_back(arg.toStdString());
    }
  }
  if (!sound) {
    parsed.error = TrParserError(parser.errorText());
    return parsed;
  }
  parsed.help = parser.isSet(help);
  parsed.version = parser.isSet(version);
  parsed.completionWords = parser.isSet(completionWords);
  parsed.json = parser.isSet(json);
  parsed.verbose = parser.isSet(verbose);
  parsed.all = parser.isSet(all);
  parsed.noVerify = parser.isSet(noVerify);
  parsed.includePresent = parser.isSet(includePresent);
  parsed.poll = parser.isSet(poll);
  parsed.path = parser.value(path).toStdString();
  parsed.serial = parser.value(serial).toStdString();
  parsed.save = parser.value(save).toStdString();
  if (parser.isSet(path) && parsed.path.empty()) parsed.error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--path needs a device path, as 'list' shows it"));
  if (parser.isSet(serial) && parsed.serial.empty()) parsed.error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--serial needs a serial number, as 'list' shows it"));
  if (parser.isSet(save) && parsed.save.empty()) parsed.error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--save needs a file name"));
  if (parser.isSet(index)) {
    parsed.indexGiven = true;
    const std::string value = parser.value(index).toStdString();
    if (!ParseIndex(value, parsed.index)) {
      parsed.error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--index takes a number from 1 to 65535, not \"%1\""), {value});
    }
  }
  const int choices = (parsed.indexGiven ? 1 : 0) + (parser.isSet(path) ? 1 : 0) + (parser.isSet(serial) ? 1 : 0) + (parsed.all ? 1 : 0);
  if (parsed.error.empty() && choices > 1) {
    parsed.error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "choose readers one way only: --index, --path, --serial or --all"));
  }
  return parsed;
}

}  // namespace cardsetup

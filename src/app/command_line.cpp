/*
 * Answers the command line before any QApplication exists. It registers -h/--help and
 * -v/--version, plus every option Qt itself accepts (hidden from the help), then parses argv. A
 * parse error or any positional argument is refused on standard error with status 1, translated
 * through a catalogue loaded just for that message. Help or version prints to standard output and
 * returns 0, and anything else returns nothing so the caller goes on. Help is checked first, so
 * giving both prints only the help.
 */
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#include <memory>

#include "text/parser_errors.h"
#include "text/translation.h"

namespace cardsetup {
namespace {

constexpr char kDescription[] =
    "Edits the settings of the USB card reader (vendor 0801, product 0005) on one form,\n"
    "sends them or the factory defaults to the reader, reads them back, and saves them\n"
    "as \"Card setup.txt\" in the current folder.\n"
    "\n"
    "Qt's own options, such as -platform or -style, are accepted too.";

// Qt's own command-line options (QGuiApplication, QApplication and the X11 platform), taken here so
// that anything else can be refused before the window system is reached. QApplication acts on them.
constexpr const char* kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "geometry", "qwindowtitle",
    "title", "qwindowicon", "icon", "session", "display", "name", "visual", "style", "stylesheet", "qmljsdebugger",
};
// Qt options that take no value; they are registered without a value name so the parser does not
// swallow the next argument.
constexpr const char* kQtFlags[] = {"reverse", "testability", "widgetcount", "nograb", "dograb", "sync"};

constexpr const char kContext[] = "cardsetup::CommandLine";

// Writes in the locale's 8-bit encoding and flushes at once, so the text is out before the caller
// returns its status.
void Print(std::FILE* stream, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  std::fflush(stream);
}

// QTranslator::translate returns an empty string when it has no entry, so both that case and a
// null catalogue fall back to the text as written.
QString Translate(const QTranslator* catalogue, const char* context, const char* text) {
  const QString translated = catalogue != nullptr ? catalogue->translate(context, text) : QString();
  return translated.isEmpty() ? QString::fromUtf8(text) : translated;
}

// Says what is wrong with the command line on standard error, in the user's language.
int RefuseCommandLine(const QCommandLineParser& parser, bool parsed) {
  // May be null; Translate then keeps the English texts.
  const std::unique_ptr<QTranslator> catalogue = LoadProgramCatalogue(QLocale::system());
  // When parsed is true the options were fine but a positional word was found, so the first one is
  // quoted; for example "card-setup foo" prints "card-setup: Unexpected argument 'foo'." and then
  // "Try 'card-setup --help'.". Otherwise the parser's own error text is translated.
  const QString why =
      parsed ? Translate(catalogue.get(), kContext, QT_TRANSLATE_NOOP("cardsetup::CommandLine", "Unexpected argument '%1'."))
                   .arg(parser.positionalArguments().constFirst())
             : TranslatedParserError(parser.errorText(), catalogue.get());
  const QString name = QString::fromUtf8(kProgramName);
  Print(stderr, QStringLiteral("%1: %2\n").arg(name, why) +
                    Translate(catalogue.get(), kContext, QT_TRANSLATE_NOOP("cardsetup::CommandLine", "Try '%1 --help'."))
                        .arg(name) +
                    QLatin1Char('\n'));
  return 1;
}

// Registering Qt's options keeps the parser from refusing them as unknown; their values are not
// read here but left for QApplication.
void AddQtOptions(QCommandLineParser& parser) {
  const auto add = [&parser](const char* name, bool takesValue) {
    QCommandLineOption option(QString::fromLatin1(name), QString(), takesValue ? QStringLiteral("value") : QString());
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  };
  for (const char* name : kQtOptionsWithValue) add(name, true);
  for (const char* name : kQtFlags) add(name, false);
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
  // With nothing beyond the program name there is nothing to check, so parsing is skipped.
  if (argc <= 1) return std::nullopt;

  QStringList args;
  // argv[0] is kept because QCommandLineParser::parse treats the first element as the program
  // name.
  for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  // "-reverse" is one of Qt's options, not -r -e -v...: single-dash words stay whole.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Display this help and exit."));
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Display the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  AddQtOptions(parser);
  // parse() reports errors instead of exiting, so the refusal can be worded and translated below.
  const bool parsed = parser.parse(args);
  if (!parsed || !parser.positionalArguments().isEmpty()) return RefuseCommandLine(parser, parsed);

  if (parser.isSet(help)) {
    // Only the first line, the usage line, is rewritten; the description and the option list stay
    // as the parser made them.
    QString text = parser.helpText();
    // The parser has no application object to take the name from.
    text.replace(0, text.indexOf(QLatin1Char('\n')),
                 QStringLiteral("Usage: %1 [options]").arg(QString::fromUtf8(kProgramName)));
    Print(stdout, text);
    return 0;
  }
  if (parser.isSet(version)) {
    // CARD_SETUP_VERSION has to expand to a string literal for QStringLiteral to accept it.
    Print(stdout, QStringLiteral("%1 %2\n").arg(QString::fromUtf8(kProgramName), QStringLiteral(CARD_SETUP_VERSION)));
    return 0;
  }
  return std::nullopt;
}

}  // namespace cardsetup

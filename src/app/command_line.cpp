#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace cardsetup {
namespace {

constexpr char kDescription[] =
    "Edits the settings of the USB card reader (vendor 0801, product 0005) on one form,\n"
    "sends them or the factory defaults to the reader, reads them back, and saves them\n"
    "as \"Card setup.txt\" in the current folder.\n"
    "\n"
    "Qt's own options, such as -platform or -style, are accepted too.";

void Print(const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
  std::fflush(stdout);
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
  if (argc <= 1) return std::nullopt;

  QStringList args;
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
  // Options it does not know belong to QApplication; they are no error here.
  parser.parse(args);

  if (parser.isSet(help)) {
    QString text = parser.helpText();
    // The parser has no application object to take the name from.
    text.replace(0, text.indexOf(QLatin1Char('\n')),
                 QStringLiteral("Usage: %1 [options]").arg(QString::fromUtf8(kProgramName)));
    Print(text);
    return 0;
  }
  if (parser.isSet(version)) {
    Print(QStringLiteral("%1 %2\n").arg(QString::fromUtf8(kProgramName), QStringLiteral(CARD_SETUP_VERSION)));
    return 0;
  }
  return std::nullopt;
}

}  // namespace cardsetup

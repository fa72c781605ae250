/*
 * Translates QCommandLineParser's four one-argument messages. It matches the English text against
 * the part before and after %1 in each pattern, takes out the argument, and fills the catalogue's
 * translation with it. The first pattern that matches decides.
 */
#include "text/parser_errors.h"

#include <QTranslator>
#include <QtGlobal>

namespace cardsetup {
namespace {

// Each with its one %1, as QCommandLineParser words them.
constexpr const char* kParserMessages[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown option '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unknown options: %1."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Missing value after '%1'."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Unexpected value after '%1'."),
};

}  // namespace

QString TranslatedParserError(const QString& english, const QTranslator* catalogue) {
  if (catalogue == nullptr) return english;
  for (const char* message : kParserMessages) {
    const QString pattern = QString::fromLatin1(message);
    const qsizetype at = pattern.indexOf(QLatin1String("%1"));
    const QString before = pattern.left(at);
    const QString after = pattern.mid(at + 2);
    // The text must be strictly longer than the pattern's fixed parts, so an empty argument never
    // matches. For example, "Unknown option '--x'." matches the first pattern with the argument
    // "--x".
    if (english.size() > before.size() + after.size() && english.startsWith(before) && english.endsWith(after)) {
      const QString translated = catalogue->translate("QCommandLineParser", message);
      // A message the catalogue has no entry for is returned in English.
      if (translated.isEmpty()) return english;
      // QString::arg fills the lowest-numbered marker in the translated pattern.
      return translated.arg(english.mid(before.size(), english.size() - before.size() - after.size()));
    }
  }
  return english;
}

}  // namespace cardsetup

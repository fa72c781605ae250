// The command-line parser's own messages in the user's language. QCommandLineParser words them in
// English when no application object translates them, and neither program has one while it reads
// its command line; the program's catalogue carries them under the parser's context.
#pragma once

#include <QString>

class QTranslator;

namespace cardsetup {

// The parser's message, as QCommandLineParser::errorText gives it, in the catalogue's language
// (as it came when the catalogue is nullptr or the message is not one the catalogue carries).
QString TranslatedParserError(const QString& english, const QTranslator* catalogue);

}  // namespace cardsetup

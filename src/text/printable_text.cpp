#include "text/printable_text.h"

namespace cardsetup {
namespace {

bool Steers(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString Escape(char16_t c) {
  // The C0 controls and DEL as a byte, the others as the code point they are.
  if (c < 0x80) return QString::asprintf("\\x%02X", static_cast<unsigned>(c));
  return QString::asprintf("\\u%04X", static_cast<unsigned>(c));
}

}  // namespace

QString PrintableText(const QString& text) {
  QString printable;
  printable.reserve(text.size());
  // Every character looked for lies in the Basic Multilingual Plane, so surrogates pass through.
  for (const QChar c : text) {
    if (Steers(c.unicode())) {
      printable += Escape(c.unicode());
    } else {
      printable += c;
    }
  }
  return printable;
}

std::string PrintableText(std::string_view utf8) {
  return PrintableText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))).toStdString();
}

}  // namespace cardsetup

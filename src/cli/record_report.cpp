#include "cli/record_report.h"

#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "cli/record_fields.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

bool Printable(std::uint8_t c) { return c >= 0x20 && c <= 0x7E; }

std::string ByteHex(std::uint8_t value) {
  char text[5];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// Printable characters in quotes, anything else by its code.
std::string CharacterText(std::uint8_t c) {
  return Printable(c) ? std::string("'") + static_cast<char>(c) + "'" : ByteHex(c);
}

}  // namespace

void PrintRecordText(std::ostream& out, const SettingsRecord& record) {
  // Labels in the user's language, the values in one column by terminal width.
  std::size_t width = 0;
  for (const RecordField& field : RecordFields()) width = std::max(width, DisplayWidth(Tr(field.label)) + 2);
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Record (hex): %1"), {RecordHex(record)}) << '\n';
  for (const RecordField& field : RecordFields()) {
    const std::uint8_t value = record[field.at];
    std::string label = field.kind == FieldKind::Flag ? "  " + Tr(field.label) : Tr(field.label);
    label += ':';
    out << PadToColumns(std::move(label), width + 2);
    switch (field.kind) {
      case FieldKind::Byte: out << ByteHex(value); break;
      case FieldKind::Flag:
        out << ((value & field.mask) != 0 ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "yes")) : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no")));
        break;
      case FieldKind::Character: out << CharacterText(value); break;
      case FieldKind::Number: out << static_cast<unsigned>(value); break;
      case FieldKind::Sealed: out << SealedPasswordHex(record); break;
    }
    out << '\n';
  }
}

void PrintJson(std::ostream& out, const QJsonDocument& document) {
  out << document.toJson(QJsonDocument::Indented).toStdString();
}

void PrintRecordJson(std::ostream& out, const SettingsRecord& record) { PrintJson(out, QJsonDocument(RecordJson(record))); }

}  // namespace cardsetup

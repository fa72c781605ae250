#include "cli/record_report.h"

#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "settings/profile.h"
#include "settings/setting_table.h"
#include "settings/settings_file.h"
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

std::string HexText(const std::uint8_t* bytes, std::size_t count) {
  std::string text(2 * count + 1, '\0');
  BytesToHex(bytes, count, text.data());
  text.pop_back();
  return text;
}

std::string ValueText(const SettingsRecord& record, const Setting& setting) {
  switch (setting.kind) {
    case SettingKind::Flag:
    case SettingKind::Choice:
      return ValueOf(record, setting) != 0 ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "yes")) : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no"));
    case SettingKind::Character: return CharacterText(ValueOf(record, setting));
    case SettingKind::Number: return std::to_string(ValueOf(record, setting));
    case SettingKind::Sealed: {
      const SealedBytes sealed = SealedPassword(record);
      return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 (sealed)"), {HexText(sealed.data(), sealed.size())});
    }
  }
  return {};
}

}  // namespace

std::string RecordHex(const SettingsRecord& record) { return HexText(record.data(), record.size()); }

void PrintRecordText(std::ostream& out, const SettingsRecord& record) {
  // Labels in the user's language, the values in one column by terminal width.
  const SettingsRecord spare = SpareBits(record);
  const std::string spareLabel = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Spare bits (hex)"));
  std::size_t width = spare == SettingsRecord{} ? 0 : DisplayWidth(spareLabel) + 1;
  for (const Setting& setting : SettingTable()) width = std::max(width, DisplayWidth(Label(setting)) + 1);
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Record (hex): %1"), {RecordHex(record)}) << '\n';
  for (const Setting& setting : SettingTable()) {
    out << PadToColumns(Label(setting) + ':', width + 2) << ValueText(record, setting) << '\n';
  }
  if (spare != SettingsRecord{}) out << PadToColumns(spareLabel + ':', width + 2) << RecordHex(spare) << '\n';
}

void PrintJson(std::ostream& out, const QJsonDocument& document) {
  out << document.toJson(QJsonDocument::Indented).toStdString();
}

void PrintRecordJson(std::ostream& out, const SettingsRecord& record) { out << ProfileText(record); }

}  // namespace cardsetup

/*
 * Turns a settings record into text for people and for scripts: the record's hex, a table of
 * labelled settings aligned in one column, the profile text, or any JSON document indented.
 */
#include "cli/record_report.h"

#include <QJsonDocument>
#include <algorithm>
#include <string_view>

#include "settings/hex_text.h"
#include "settings/profile.h"
#include "settings/setting_table.h"
#include "text/cli_text.h"

namespace cardsetup {

std::string RecordHex(const SettingsRecord& record) { return BytesToHex(record.bytes); }

void PrintRecordText(std::ostream& out, const SettingsRecord& record) {
  // Labels in the user's language, the values in one column by terminal width.
  const SettingsRecord spare = SpareBits(record);
  const std::string spareLabel = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Spare bits (hex)"));
  // The value column starts two past the widest label plus its colon, and the spare-bits label
  // counts only when it will be printed: a widest label 12 columns wide gives width 13 and a pad
  // of 15.
  std::size_t width = spare == SettingsRecord{} ? 0 : DisplayWidth(spareLabel) + 1;
  for (const Setting& setting : SettingTable()) width = std::max(width, DisplayWidth(Label(setting)) + 1);
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "Record (hex): %1"), {RecordHex(record)}) << '\n';
  for (const Setting& setting : SettingTable()) {
    out << PadToColumns(Label(setting) + ':', width + 2) << ReadableValue(record, setting) << '\n';
  }
  if (spare != SettingsRecord{}) out << PadToColumns(spareLabel + ':', width + 2) << RecordHex(spare) << '\n';
}

void PrintJson(std::ostream& out, const QJsonDocument& document) {
  out << document.toJson(QJsonDocument::Indented).toStdString();
}

void PrintRecordJson(std::ostream& out, const SettingsRecord& record) { out << ProfileText(record); }

}  // namespace cardsetup

#include "settings/profile.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "settings/hex_text.h"
#include "settings/profile_members.h"

namespace cardsetup {
namespace {

// One value as JSON text, escaped by Qt's own writer.
std::string JsonText(const QJsonValue& value) {
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2).toStdString();
}

// The record's spare bits as 52 hex digits, or an empty text when they are all zero.
QString SpareHex(const SettingsRecord& record) {
  const SettingsRecord spare = SpareBits(record);
  if (spare == SettingsRecord{}) return {};
  return QString::fromStdString(BytesToHex(spare.bytes));
}

// The RFID carriage-return byte where "rfidCrOn" does not tell it; none where it does.
std::optional<int> RfidCrByte(const SettingsRecord& record) {
  const std::uint8_t byte = record[offset::RFID_CR];
  if (byte == (IsOn(record, SettingId::RfidCrOn) ? 1 : 0)) return std::nullopt;
  return byte;
}

}  // namespace

QJsonObject ProfileJson(const SettingsRecord& record) {
  QJsonObject profile;
  profile.insert(PROFILE_SCHEMA_KEY, PROFILE_SCHEMA_URI);
  profile.insert(PROFILE_VERSION_KEY, PROFILE_VERSION);
  for (const Setting& setting : SettingTable()) profile.insert(setting.name, SettingJson(record, setting));
  if (const std::optional<int> byte = RfidCrByte(record)) profile.insert(PROFILE_RFID_CR_BYTE_KEY, *byte);
  if (const QString spare = SpareHex(record); !spare.isEmpty()) profile.insert(PROFILE_SPARE_KEY, spare);
  return profile;
}

std::string ProfileText(const SettingsRecord& record) {
  // Written member by member: a QJsonObject would put them in alphabetical order.
  std::string text = "{\n";
  auto member = [&text](const char* name, const QJsonValue& value, bool last = false) {
    text += "    \"" + std::string(name) + "\": " + JsonText(value) + (last ? "\n" : ",\n");
  };
  member(PROFILE_SCHEMA_KEY, PROFILE_SCHEMA_URI);
  member(PROFILE_VERSION_KEY, PROFILE_VERSION);
  const QString spare = SpareHex(record);
  const std::optional<int> byte = RfidCrByte(record);
  for (const Setting& setting : SettingTable()) {
    member(setting.name, SettingJson(record, setting), !byte && spare.isEmpty() && setting.id == SettingTable().back().id);
  }
  if (byte) member(PROFILE_RFID_CR_BYTE_KEY, *byte, spare.isEmpty());
  if (!spare.isEmpty()) member(PROFILE_SPARE_KEY, spare, true);
  return text + "}\n";
}

FileWriteResult SaveProfile(const SettingsRecord& record, const std::string& path) {
  return WriteFileAtomically(path, ProfileText(record));
}

bool LooksLikeProfile(std::string_view text) {
  text = WithoutByteOrderMark(text);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}

}  // namespace cardsetup

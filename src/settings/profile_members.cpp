#include "settings/profile_members.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtGlobal>
#include <cmath>

namespace cardsetup {
namespace {

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  return -1;
}

SettingsText Expected(const Setting& setting, const QJsonValue& value) {
  const char* text = nullptr;
  switch (setting.kind) {
    case SettingKind::Flag:
    case SettingKind::Choice: text = QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" takes true or false, not %2"); break;
    case SettingKind::Number:
      text = QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" takes a whole number from 0 to 255, not %2");
      break;
    case SettingKind::Character:
      text = QT_TRANSLATE_NOOP("cardsetup::settings",
                               "member \"%1\" takes one character from U+0001 to U+00FF, or \"\" for none, not %2");
      break;
    case SettingKind::Sealed:
      text = QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" takes the sealed password as 16 hex digits, not %2");
      break;
  }
  return {text, {setting.name, FoundText(value)}};
}

}  // namespace

QJsonValue SettingJson(const SettingsRecord& record, const Setting& setting) {
  switch (setting.kind) {
    case SettingKind::Flag:
    case SettingKind::Choice: return ValueOf(record, setting) != 0;
    case SettingKind::Number: return ValueOf(record, setting);
    case SettingKind::Character: {
      const std::uint8_t c = ValueOf(record, setting);
      return c == 0 ? QString() : QString(QChar(static_cast<char16_t>(c)));
    }
    case SettingKind::Sealed: {
      const SealedBytes sealed = SealedPassword(record);
      return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(sealed.data()), SEALED_SIZE).toHex().toUpper());
    }
  }
  return {};
}

std::optional<int> SmallInteger(const QJsonValue& value, int most) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  // Compared as a double first: converting one out of range would be undefined.
  if (!(number >= 0 && number <= most) || number != std::floor(number)) return std::nullopt;
  return static_cast<int>(number);
}

bool ParseHex(const QJsonValue& value, std::uint8_t* bytes, std::size_t size) {
  if (!value.isString()) return false;
  const QString text = value.toString();
  if (static_cast<std::size_t>(text.size()) != 2 * size) return false;
  for (std::size_t i = 0; i < size; ++i) {
    const int high = HexDigit(text[static_cast<qsizetype>(2 * i)]);
    const int low = HexDigit(text[static_cast<qsizetype>(2 * i + 1)]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

SettingsText ReadSettingMember(const QJsonValue& value, const Setting& setting, SettingsRecord& record) {
  switch (setting.kind) {
    case SettingKind::Flag:
    case SettingKind::Choice:
      if (!value.isBool()) return Expected(setting, value);
      SetValue(record, setting, value.toBool() ? 1 : 0);
      return {};
    case SettingKind::Number: {
      const std::optional<int> number = SmallInteger(value, 255);
      if (!number) return Expected(setting, value);
      SetValue(record, setting, static_cast<std::uint8_t>(*number));
      return {};
    }
    case SettingKind::Character: {
      // "" is none; so is U+0000, which the first profiles wrote for it.
      const QString text = value.toString();
      if (!value.isString() || text.size() > 1 || (text.size() == 1 && text[0].unicode() > 0xFF)) return Expected(setting, value);
      SetValue(record, setting, text.isEmpty() ? 0 : static_cast<std::uint8_t>(text[0].unicode()));
      return {};
    }
    case SettingKind::Sealed: {
      SealedBytes sealed{};
      if (!ParseHex(value, sealed.data(), sealed.size())) return Expected(setting, value);
      SetSealedPassword(record, sealed);
      return {};
    }
  }
  return {};
}

std::string FoundText(const QJsonValue& value) {
  constexpr qsizetype MOST = 40;
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  QString text = QString::fromUtf8(array.mid(1, array.size() - 2));
  if (text.size() > MOST) text = text.left(MOST) + QStringLiteral("...");
  return text.toStdString();
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

}  // namespace cardsetup

/*
 * Turns each setting of the table between its bytes in a record and its JSON value, chosen by the
 * setting's kind. SettingJson writes the value, and ReadSettingMember checks a value's type and
 * range before storing anything. When the check fails, ReadSettingMember returns a translatable
 * message from Expected, which names the member and shows the value as found. SmallInteger,
 * ParseHex, FoundText and WithoutByteOrderMark are the shared checks and message parts that the
 * profile reader also uses. Nothing is kept between calls.
 */
#include "settings/profile_members.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtGlobal>
#include <cmath>

#include "settings/hex_text.h"

namespace cardsetup {
namespace {

// The message's %1 is the setting's name and %2 is the value as JSON shows it. QT_TRANSLATE_NOOP
// only marks the text for translation; SettingsText carries it together with its arguments.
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
    // Any nonzero value is written as true; reading it back stores 1.
    case SettingKind::Choice: return ValueOf(record, setting) != 0;
    case SettingKind::Number: return ValueOf(record, setting);
    case SettingKind::Character: {
      const std::uint8_t c = ValueOf(record, setting);
      // Byte 0 becomes "". Byte 13, for example, becomes a one-character string holding U+000D.
      return c == 0 ? QString() : QString(QChar(static_cast<char16_t>(c)));
    }
    case SettingKind::Sealed: {
      const SealedBytes sealed = SealedPassword(record);
      return QString::fromStdString(BytesToHex(sealed));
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
  // A character beyond ASCII takes more than one byte in UTF-8, none of them a hex digit.
  return value.isString() && ParseHexBytes(value.toString().toStdString(), {bytes, size});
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
      // toString gives an empty text for a value that is not a string, so isString decides those
      // cases. Size counts UTF-16 units, so a character beyond U+FFFF is two units and is refused.
      // U+0000 has size 1 and stores 0.
      if (!value.isString() || text.size() > 1 || (text.size() == 1 && text[0].unicode() > 0xFF)) return Expected(setting, value);
      SetValue(record, setting, text.isEmpty() ? 0 : static_cast<std::uint8_t>(text[0].unicode()));
      return {};
    }
    case SettingKind::Sealed: {
      SealedBytes sealed{};
      if (!ParseHex(value, sealed.data(), sealed.size())) return Expected(setting, value);
      // The hex digits are stored as they are, without being opened, so any key's seal goes
      // through.
      SetSealedPassword(record, sealed);
      return {};
    }
  }
  return {};
}

std::string FoundText(const QJsonValue& value) {
  constexpr qsizetype MOST = 40;
  // Wrapping the value in an array lets Qt's writer render a single value. Cutting off the first
  // and last byte then drops the brackets, so a string keeps its quotes and escapes.
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  QString text = QString::fromUtf8(array.mid(1, array.size() - 2));
  // The cut is counted in UTF-16 units: a 50-unit text shows 40 units followed by "...".
  if (text.size() > MOST) text = text.left(MOST) + QStringLiteral("...");
  return text.toStdString();
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  // Only one leading mark is removed; a second one stays in the text.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

}  // namespace cardsetup

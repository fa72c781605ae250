/*
 * Turns the form's field texts into record bytes and back. Numbers are parsed as atol does and cut
 * to their low byte, and checkers reject field texts that no byte or password can take.
 * Single-character fields become Latin-1 bytes, and the password goes both ways as hex.
 */
#include "form/text_conversions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "settings/hex_text.h"

namespace cardsetup {

namespace {

bool IsCBlank(QChar c) {
  // isspace() in the C locale
  const char16_t u = c.unicode();
  return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

// A hex digit's value; every other character, and every position past the end, counts as F.
int PasswordDigit(const QString& text, std::size_t at) {
  // For count 12, the text "AB" gives the bytes AB FF FF FF FF FF.
  if (at >= static_cast<std::size_t>(text.size())) return 15;
  const char16_t u = text[static_cast<qsizetype>(at)].unicode();
  // Only ASCII reaches HexDigitValue: casting a wider character to char could alias a digit
  // (U+0131 would become '1').
  const int value = u < 0x80 ? HexDigitValue(static_cast<char>(u)) : -1;
  return value < 0 ? 15 : value;
}

}  // namespace

std::uint8_t NumberFromText(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && IsCBlank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  // The reader's tools were built where long is 32 bits; past that range atol saturates.
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // The negative limit is one larger than the positive, as for a 32-bit long: "-2147483649"
  // saturates to -2147483648.
  constexpr std::int64_t kMinMagnitude = kMax + 1;
  std::int64_t magnitude = 0;
  bool saturated = false;
  for (; i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i) {
    if (!saturated) {
      magnitude = magnitude * 10 + (text[i].unicode() - '0');
      // Digits after saturation are skipped, so magnitude cannot overflow however long the run of
      // digits.
      if (magnitude > kMinMagnitude) saturated = true;
    }
  }
  std::int64_t value;
  if (negative) {
    value = saturated ? -kMinMagnitude : -magnitude;
  } else {
    // "300" keeps 300, whose low byte is 44; "-1" gives -1, whose two's-complement low byte is
    // 255.
    value = (saturated || magnitude > kMax) ? kMax : magnitude;
  }
  return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) & 0xFF);
}

bool IsByteNumberText(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsCBlank(text[begin])) ++begin;
  while (end > begin && IsCBlank(text[end - 1])) --end;
  // An empty or all-blank text is not a number.
  if (begin == end) return false;
  int value = 0;
  for (qsizetype i = begin; i < end; ++i) {
    const char16_t u = text[i].unicode();
    if (u < '0' || u > '9') return false;
    value = value * 10 + (u - '0');
    // Checked after each digit, so "0000000007" passes, "256" fails at its third digit, and value
    // never overflows.
    if (value > 255) return false;
  }
  return true;
}

std::uint8_t CharFromText(const QString& text) {
  if (text.isEmpty()) return 0;
  const char16_t u = text[0].unicode();
  // Only the first code unit counts: U+00E9 gives 0xE9, U+20AC gives '?'.
  if (text[0].isHighSurrogate() || u > 0xFF) return UNREPRESENTABLE_CHAR;
  return static_cast<std::uint8_t>(u);
}

void HexToBytes(const QString& text, std::size_t count, std::uint8_t* bytes) {
  // An odd count drops its last character: count 5 makes two bytes.
  for (std::size_t i = 0; i < count / 2; ++i) {
    bytes[i] = static_cast<std::uint8_t>((PasswordDigit(text, 2 * i) << 4) | PasswordDigit(text, 2 * i + 1));
  }
}

bool IsHexDigitsText(const QString& text, std::size_t count) {
  if (static_cast<std::size_t>(text.size()) != count) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80 && HexDigitValue(static_cast<char>(c.unicode())) >= 0; });
}

QString HexFromBytes(const std::uint8_t* bytes, std::size_t count) {
  // Written straight into the text: the password passes through no other buffer on its way.
  QString text(static_cast<qsizetype>(2 * count), Qt::Uninitialized);
  for (std::size_t i = 0; i < count; ++i) {
    text[static_cast<qsizetype>(2 * i)] = QLatin1Char(HexDigit(bytes[i] >> 4));
    text[static_cast<qsizetype>(2 * i + 1)] = QLatin1Char(HexDigit(bytes[i]));
  }
  return text;
}

QString TextFromNumber(std::uint8_t value) { return QString::number(value); }

QString TextFromNumberPadded4(std::uint8_t value) {
  // 7 gives "0007", 255 gives "0255".
  return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
}

QString TextFromChar(std::uint8_t value) {
  // CharFromText reads an empty text back as 0, so a zero byte shows as an empty field and returns
  // as 0.
  if (value == 0) return QString();
  return QString(QChar(static_cast<char16_t>(value)));
}

}  // namespace cardsetup

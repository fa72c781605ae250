/*
 * Checks the conversions between form text and record bytes. Decimal text becomes a byte by
 * atol-style parsing that keeps the low eight bits, and a stricter check decides what counts as
 * byte text. Hex password text becomes six bytes, and single Latin-1 sentinel characters convert
 * in both directions. Round-trip loops tie the directions together, so any byte shown by
 * TextFromNumber, TextFromNumberPadded4 or TextFromChar must be accepted or restored by the
 * matching reader.
 */
#include "form/text_conversions.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

namespace cardsetup {
namespace {

// One input text and the byte NumberFromText must give for it.
struct NumberCase {
  const char16_t* text;
  std::uint8_t expected;
};

// Only the low eight bits of the parsed value survive: "300" is 256 + 44, so 44; "-1" wraps to
// 255; "256" and "-256" both wrap to 0. Parsing stops at the first non-digit after leading
// whitespace and one optional sign, so "12abc" gives 12, "1 2" gives 1, and "  +x5" gives 0
// because no digit follows the sign.
TEST(TextConversions, NumbersAreReadLikeAtolAndKeepTheLowEightBits) {
  const NumberCase cases[] = {
      {u"3", 3},          {u"32", 32},       {u"0000", 0},     {u"0001", 1},
      {u"300", 44},       {u"-1", 255},      {u"+7", 7},       {u"  \t12", 12},
      {u"12abc", 12},     {u"", 0},          {u"-", 0},        {u"  +x5", 0},
      {u"abc", 0},        {u"1 2", 1},       {u"256", 0},      {u"-256", 0},
      // atol saturates at the 32-bit range: LONG_MAX ends in 0xFF, LONG_MIN in 0x00.
      {u"99999999999999999999", 0xFF},     {u"-99999999999999999999", 0x00},
      {u"2147483647", 0xFF},               {u"2147483648", 0xFF},
      {u"-2147483648", 0x00},
      // Only ASCII digits count, as in the C locale.
      {u"\uFF11\uFF12", 0},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(NumberFromText(text), c.expected) << "text: \"" << text.toStdString() << "\"";
  }
}

// Unlike NumberFromText, a sign, an inner space, a letter, a point or a value above 255 makes the
// text invalid. Surrounding whitespace and any number of leading zeros are accepted, as " 12 " and
// "000000000255" show.
TEST(TextConversions, OnlyPlainDecimalNumbersFrom0To255AreByteNumbers) {
  const char16_t* valid[] = {u"0", u"7", u"255", u"0044", u"0000", u" 12 ", u"\t3", u"000000000255"};
  const char16_t* invalid[] = {u"", u"  ", u"256", u"300", u"-1", u"+5", u"1O", u"4 4", u"12abc",
                               u"0x10", u"1000", u"99999999999999999999", u"\uFF11", u"3.0"};
  for (const char16_t* text : valid) {
    EXPECT_TRUE(IsByteNumberText(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
  }
  for (const char16_t* text : invalid) {
    EXPECT_FALSE(IsByteNumberText(QString::fromUtf16(text))) << QString::fromUtf16(text).toStdString();
  }
  // Every value a record byte can show is valid text, padded or not.
  for (int value = 0; value <= 255; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    // Both forms, for example "44" and "0044", must pass the check, so any byte the form displays
    // can be read back without being flagged.
    EXPECT_TRUE(IsByteNumberText(TextFromNumber(byte)));
    EXPECT_TRUE(IsByteNumberText(TextFromNumberPadded4(byte)));
  }
}

// Characters pair up into bytes left to right, and any character that is not a hex digit reads as
// F, as do missing ones. "G1zZ-0" splits into "G1", "zZ" and "-0", giving 0xF1, 0xFF and 0xF0,
// while "1234" leaves the last four bytes at 0xFF. Only the first twelve characters are read, so
// "0123456789ABCDEF" stops at 0xAB.
TEST(TextConversions, PasswordHexTakesTwelveCharactersWithFForAnythingElse) {
  struct Case {
    const char16_t* text;
    std::array<std::uint8_t, 6> expected;
  };
  const Case cases[] = {
      {u"FFFFFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {u"a0b1c2d3e4f5", {0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}},
      {u"1234", {0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFF}},
      {u"", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {u"G1zZ-0", {0xF1, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF}},
      {u"0123456789ABCDEF", {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}},
      {u"\u00E91", {0xF1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    std::array<std::uint8_t, 7> out{};
    out[6] = 0x5A;  // guard: nothing past the six bytes is written
    // Twelve characters fill exactly the six bytes checked below, so the guard byte at index 6
    // must come back unchanged.
    HexToBytes(QString::fromUtf16(c.text), 12, out.data());
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(out[i], c.expected[i]) << "byte " << i << " of \"" << QString::fromUtf16(c.text).toStdString() << "\"";
    }
    EXPECT_EQ(out[6], 0x5A);
  }
}

// Only the first character counts. Empty text gives 0, and a first character above U+00FF gives
// UNREPRESENTABLE_CHAR. A character outside the BMP is a surrogate pair in QString, so its first
// unit is never Latin-1.
TEST(TextConversions, SentinelCharactersAreOneLatin1Byte) {
  EXPECT_EQ(CharFromText(QString()), 0);
  EXPECT_EQ(CharFromText(QStringLiteral("%")), '%');
  EXPECT_EQ(CharFromText(QStringLiteral(";x")), ';');
  EXPECT_EQ(CharFromText(QString(QChar(0x00A7))), 0xA7);  // § is Latin-1
  EXPECT_EQ(CharFromText(QString(QChar(0x20AC))), UNREPRESENTABLE_CHAR);  // €
  EXPECT_EQ(CharFromText(QString::fromUtf16(u"\u4E2D")), UNREPRESENTABLE_CHAR);  // a CJK character
  EXPECT_EQ(CharFromText(QString::fromUtf16(u"\U0001F600")), UNREPRESENTABLE_CHAR);  // outside the BMP
}

// Byte 0 shows as empty text, and the padded form always has four digits, so 255 becomes "0255".
TEST(TextConversions, BytesShowAsDecimalAndLatin1Text) {
  EXPECT_EQ(TextFromNumber(3), QStringLiteral("3"));
  EXPECT_EQ(TextFromNumber(255), QStringLiteral("255"));
  EXPECT_EQ(TextFromNumberPadded4(0), QStringLiteral("0000"));
  EXPECT_EQ(TextFromNumberPadded4(44), QStringLiteral("0044"));
  EXPECT_EQ(TextFromNumberPadded4(255), QStringLiteral("0255"));
  EXPECT_EQ(TextFromChar(0), QString());
  EXPECT_EQ(TextFromChar('?'), QStringLiteral("?"));
  EXPECT_EQ(TextFromChar(0xA7), QString(QChar(0x00A7)));
  for (int b = 1; b < 256; ++b) {  // every byte a record can hold comes back unchanged
    EXPECT_EQ(CharFromText(TextFromChar(static_cast<std::uint8_t>(b))), b);
  }
}

}  // namespace
}  // namespace cardsetup

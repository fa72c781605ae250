// Hex text as every part of the program writes and reads it: capital digits written, either case
// read, and nothing but exactly two digits a byte taken.
#include "settings/hex_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace cardsetup {
namespace {

TEST(HexText, WritesTwoCapitalDigitsAByteHighNibbleFirst) {
  const std::uint8_t bytes[] = {0x00, 0xAB, 0x5F, 0xFF, 0x09, 0xC0};
  EXPECT_EQ(BytesToHex(bytes), "00AB5FFF09C0");
  EXPECT_EQ(BytesToHex({}), "");
  EXPECT_EQ(ByteCode(0x25), "0x25");
  EXPECT_EQ(ByteCode(0xAF), "0xAF");
  EXPECT_EQ(ByteCode(0x00), "0x00");
}

TEST(HexText, ReadsExactlyTwoDigitsAByteOfEitherCase) {
  struct Case {
    const char* text;
    std::size_t size;
    bool taken;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"00AB5fff", 4, true, {0x00, 0xAB, 0x5F, 0xFF}},
      {"c0", 1, true, {0xC0}},
      {"", 0, true, {}},
      {"00AB5F", 4, false, {}},    // too short
      {"00AB5FFF0", 4, false, {}},  // too long
      {"00AB5G", 3, false, {}},    // not a digit
      {"00 AB5F", 3, false, {}},   // a space
      {"0x0AB5", 3, false, {}},    // a prefix
      {"-1", 1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::uint8_t> bytes(c.size, 0x77);
    EXPECT_EQ(ParseHexBytes(c.text, bytes), c.taken);
    if (c.taken) {
      EXPECT_EQ(bytes, c.bytes);
    }
  }
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    const bool digit = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    EXPECT_EQ(HexDigitValue(ch) >= 0, digit) << c;
  }
}

TEST(HexText, WhatIsWrittenReadsBackAsItWas) {
  std::array<std::uint8_t, 256> all{};
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(255 - i);
  std::array<std::uint8_t, 256> back{};
  ASSERT_TRUE(ParseHexBytes(BytesToHex(all), back));
  EXPECT_EQ(back, all);
}

}  // namespace
}  // namespace cardsetup

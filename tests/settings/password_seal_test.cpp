#include "settings/password_seal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "nettle_des.h"

namespace cardsetup {
namespace {

using reference::Block;
using reference::NettleDes;

TEST(FactoryDefaults, AreTheFactoryRecordByteForByte) {
  const std::array<std::uint8_t, RECORD_SIZE> expected{
      0x07, 0x11, 0x00, 0x00, 0x01,              // FlagsA, FlagsB, RFID sentinels, RFID CR
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,        // transport key, still plain
      0x00, 0x00,                                // start block, block count
      0x07, '%', ';', ';', '?', '?', '?',        // tracks and their sentinels
      0x01, 0x03,                                // CR at end of package, 300 ms delay
      0x00, 0x00,                                // sealed password tail, not yet sealed
      0x20, 0x00};                               // output length, reserved
  EXPECT_EQ(MakeFactoryDefaults().bytes, expected);
}

// What sealing must produce, worked out with nettle: the password bytes and the filler encrypted under
// the key, spread over bytes 5-10, 22 and 23; every other byte as before.
SettingsRecord ExpectedSealed(SettingsRecord record, const SealKeys& keys) {
  Block plain{};
  for (std::size_t i = 0; i < 6; ++i) plain[i] = record[5 + i];
  plain[6] = keys.sealFiller[0];
  plain[7] = keys.sealFiller[1];
  const Block cipher = NettleDes(plain, Block(keys.deviceKey), true);
  for (std::size_t i = 0; i < 6; ++i) record[5 + i] = cipher[i];
  record[22] = cipher[6];
  record[23] = cipher[7];
  return record;
}

const SealKeys SEAL_KEYS[] = {
    {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0}},  // the placeholder values
    {{0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1}, {0xA5, 0x5A}},
    {{0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}, {0x00, 0xFF}},
    {{0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, {0x12, 0x34}},  // a weak key is still used
};

TEST(SealPassword, SealsTheFactoryRecordAndNothingElse) {
  for (const SealKeys& keys : SEAL_KEYS) {
    SCOPED_TRACE(::testing::PrintToString(keys.deviceKey) + " filler " + ::testing::PrintToString(keys.sealFiller));
    const SettingsRecord plain = MakeFactoryDefaults();
    SettingsRecord sealed = plain;
    SealPassword(sealed, keys);
    EXPECT_EQ(sealed, ExpectedSealed(plain, keys));

    SettingsRecord again = plain;
    SealPassword(again, keys);
    EXPECT_EQ(again, sealed) << "sealing the same record twice must give the same bytes";
  }
}

// A UID-mode record has an all-zero password, which is sealed all the same. Start block and block count
// sit between the two parts of the sealed value and must survive; stale bytes 22 and 23 are overwritten.
TEST(SealPassword, SealsAZeroPasswordAndKeepsBytesBetweenTheParts) {
  SettingsRecord record;
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) record[i] = static_cast<std::uint8_t>(0x40 + i);
  for (std::size_t i = 0; i < PASSWORD_SIZE; ++i) record[offset::PASSWORD + i] = 0;
  record[offset::START_BLOCK] = 0xC3;
  record[offset::BLOCK_COUNT] = 0x3C;

  for (const SealKeys& keys : SEAL_KEYS) {
    SettingsRecord sealed = record;
    SealPassword(sealed, keys);
    EXPECT_EQ(sealed, ExpectedSealed(record, keys));
    EXPECT_EQ(sealed[offset::START_BLOCK], 0xC3);
    EXPECT_EQ(sealed[offset::BLOCK_COUNT], 0x3C);
  }
}

// Opening is the inverse of sealing under the same keys, and refuses bytes another key or filler sealed
// (the block is built with nettle, so a sealing fault cannot hide behind a matching opening fault).
TEST(OpenSealedPassword, OpensWhatTheseKeysSealedAndNothingElse) {
  SettingsRecord plain = MakeFactoryDefaults();
  const std::array<std::uint8_t, PASSWORD_SIZE> password{0xC0, 0xFF, 0xEE, 0x12, 0x34, 0x56};
  std::copy(password.begin(), password.end(), plain.bytes.begin() + offset::PASSWORD);

  for (const SealKeys& keys : SEAL_KEYS) {
    SCOPED_TRACE(::testing::PrintToString(keys.deviceKey));
    const SettingsRecord sealed = ExpectedSealed(plain, keys);
    const auto opened = OpenSealedPassword(sealed, keys);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, password);

    SealKeys otherFiller = keys;
    otherFiller.sealFiller[1] ^= 0x01;
    EXPECT_FALSE(OpenSealedPassword(sealed, otherFiller).has_value());
    SealKeys otherKey = keys;
    otherKey.deviceKey[0] ^= 0x10;  // not the parity bit, so the key really differs
    EXPECT_FALSE(OpenSealedPassword(sealed, otherKey).has_value());
  }

  SettingsRecord from;
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) from[i] = static_cast<std::uint8_t>(0x80 + i);
  SettingsRecord to;
  CopySealedPassword(from, to);
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) {
    const bool sealedByte = (i >= 5 && i <= 10) || i == 22 || i == 23;
    EXPECT_EQ(to[i], sealedByte ? from[i] : 0) << "byte " << i;
  }
}

}  // namespace
}  // namespace cardsetup

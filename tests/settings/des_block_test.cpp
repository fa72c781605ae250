#include "settings/des_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "nettle_des.h"

namespace cardsetup {
namespace {

using reference::Block;
using reference::NettleDes;

Block FromHex(const std::string& hex) {
  Block b{};
  for (std::size_t i = 0; i < b.size(); ++i) {
    b[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
  }
  return b;
}

struct KnownAnswer {
  const char* key;
  const char* plain;
  const char* cipher;
};

// Published known answers: the worked example with key 133457799BBCDFF1, the FIPS 81 "Now is t"
// example, and entries of the NBS validation sets (variable plaintext, variable key, permutation and
// S-box tests). Several use the weak key 0101010101010101, which must be accepted.
constexpr KnownAnswer KNOWN_ANSWERS[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"0101010101010101", "4000000000000000", "DD7F121CA5015619"},
    {"0101010101010101", "0000000000000001", "166B40B44ABA4BD6"},
    {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    {"4001010101010101", "0000000000000000", "0EEC1487DD8C26D5"},
    {"1046913489980131", "0000000000000000", "88D55E54F54C97B4"},
    {"1007103489988020", "0000000000000000", "0C0CC00C83EA48FD"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "7A389D10354BD271"},
};

TEST(DesBlock, MatchesPublishedKnownAnswersBothWays) {
  for (const KnownAnswer& v : KNOWN_ANSWERS) {
    SCOPED_TRACE(std::string("key ") + v.key + " plain " + v.plain);
    const Block key = FromHex(v.key);
    Block block = FromHex(v.plain);
    Block keyCopy = key;

    DesBlock(block.data(), keyCopy.data(), DES_ENCRYPT);
    EXPECT_EQ(block, FromHex(v.cipher));
    EXPECT_EQ(keyCopy, key) << "the key must be left unchanged";

    DesBlock(block.data(), keyCopy.data(), DES_DECRYPT);
    EXPECT_EQ(block, FromHex(v.plain));
  }
}

TEST(DesBlock, EveryModeButOneDecrypts) {
  const Block key = FromHex("133457799BBCDFF1");
  for (const int mode : {0, 2, -1, 255}) {
    Block block = FromHex("85E813540F0AB405");
    DesBlock(block.data(), key.data(), mode);
    EXPECT_EQ(block, FromHex("0123456789ABCDEF")) << "mode " << mode;
  }
}

// Random keys with arbitrary parity bits go to our routine as they are; nettle gets them with odd parity,
// so agreement also shows that our routine ignores the parity bits.
TEST(DesBlock, AgreesWithNettleOnRandomKeysAndBlocks) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  auto randomBlock = [&] {
    Block b{};
    for (auto& x : b) x = static_cast<std::uint8_t>(byte(rng));
    return b;
  };
  for (int i = 0; i < 2000; ++i) {
    const Block key = randomBlock();
    const Block plain = randomBlock();
    const Block expected = NettleDes(plain, key, true);

    Block block = plain;
    DesBlock(block.data(), key.data(), DES_ENCRYPT);
    ASSERT_EQ(block, expected) << "encrypt, case " << i;

    DesBlock(block.data(), key.data(), DES_DECRYPT);
    ASSERT_EQ(block, plain) << "decrypt of own cipher, case " << i;

    Block other = randomBlock();
    const Block otherPlain = NettleDes(other, key, false);
    DesBlock(other.data(), key.data(), DES_DECRYPT);
    ASSERT_EQ(other, otherPlain) << "decrypt, case " << i;
  }
}

}  // namespace
}  // namespace cardsetup

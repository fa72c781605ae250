// `set NAME=VALUE ...`: read, change, write, check; bad assignments send nothing; the plain
// password is sealed and never shown, not even in the --verbose trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"

namespace cardsetup::cli_testing {
namespace {

TEST(SetCommand, ChangesOnlyTheNamedSettings) {
  VirtualAccess access(DistinctRecord());
  const CliResult r = RunCliWith(access, {"set", "characterDelay=7", "outputLength=0x20", "encrypted=no", "track2=yes",
                                          "track1EndSentinel=;", "rfidEndSentinel=0x0D", "flagsB=0x4E", "decOutput=on",
                                          "passwordSealed=0011223344556677"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  SettingsRecord expected = DistinctRecord();
  expected[offset::CHAR_DELAY] = 7;
  expected[offset::OUTPUT_LENGTH] = 0x20;
  expected[offset::FLAGS_A] &= ~flags_a::ENCRYPTED;
  expected[offset::TRACK_ENABLES] |= track_enables::TRACK2;
  expected[offset::TRACK1_END] = ';';
  expected[offset::RFID_END_SENTINEL] = 0x0D;
  expected[offset::FLAGS_B] = 0x4E | flags_b::DEC_OUTPUT;  // in the order given
  const std::uint8_t sealed[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  std::copy_n(sealed, 6, expected.data() + offset::PASSWORD);
  std::copy_n(sealed + 6, 2, expected.data() + offset::PASSWORD_TAIL);
  EXPECT_EQ(access.reader.model().record, expected);
  EXPECT_NE(r.out.find("it keeps them"), std::string::npos) << r.out;
}

TEST(SetCommand, BadAssignmentsNameTheSettingAndSendNothing) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"set"}, "NAME=VALUE"},
      {{"set", "characterDelay"}, "\"characterDelay\" is not NAME=VALUE"},
      {{"set", "=5"}, "is not NAME=VALUE"},
      {{"set", "outLength=5"}, "unknown setting \"outLength\""},
      {{"set", "hex=00"}, "\"hex\""},
      {{"set", "characterDelay=256"}, "\"characterDelay\" takes a number from 0 to 255"},
      {{"set", "characterDelay=-1"}, "\"characterDelay\""},
      {{"set", "startBlock=0x100"}, "\"startBlock\""},
      {{"set", "track1=maybe"}, "\"track1\" takes true or false"},
      {{"set", "track1StartSentinel=ab"}, "\"track1StartSentinel\" takes one printable character"},
      {{"set", "passwordSealed=0011"}, "\"passwordSealed\" takes the eight sealed bytes"},
      {{"set", "characterDelay=3", "password=12345"}, "\"password\" takes the reading password as 12 hex digits"},
  };
  for (const auto& [args, fault] : cases) {
    SCOPED_TRACE(args.back());
    VirtualAccess access;
    const CliResult r = RunCliWith(access, args);
    EXPECT_EQ(r.code, EXIT_BAD_INPUT);
    EXPECT_NE(r.err.find(fault), std::string::npos) << r.err;
    EXPECT_EQ(access.reader.openAttempts(), 0);
  }
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

TEST(SetCommand, ThePlainPasswordIsSealedAndNeverShown) {
  ScopedVariable key(DEVICE_KEY_VARIABLE, "133457799BBCDFF1");
  ScopedVariable filler(SEAL_FILLER_VARIABLE, "A55A");
  const auto keys = LoadSealKeys();
  ASSERT_TRUE(keys.keys);
  VirtualAccess access(DistinctRecord());
  const CliResult r = RunCliWith(access, {"--verbose", "set", "password=a1b2c3d4e5f6"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  SettingsRecord expected = DistinctRecord();
  const std::uint8_t plain[] = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
  std::copy_n(plain, 6, expected.data() + offset::PASSWORD);
  SealPassword(expected, *keys.keys);
  EXPECT_EQ(access.reader.model().record, expected);
  EXPECT_NE(r.err.find(" out 00 02 00 1C 0C 16"), std::string::npos) << "the trace shows the write\n" << r.err;
  const std::string all = Upper(r.out + r.err);
  for (const char* shown : {"A1B2C3", "B2C3D4", "C3D4E5", "D4E5F6", "A1 B2 C3", "B2 C3 D4", "C3 D4 E5", "D4 E5 F6"}) {
    EXPECT_EQ(all.find(shown), std::string::npos) << shown;
  }
  // A bad password is refused without repeating it.
  const CliResult bad = RunCliWith(access, {"set", "password=a1b2c3d4e5fz"});
  EXPECT_EQ(bad.code, EXIT_BAD_INPUT);
  EXPECT_EQ(Upper(bad.err).find("A1B2C3"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace cardsetup::cli_testing

/*
 * Tests that SettingsFileText lays a record out as fixed text: "CARD SETUP", two uppercase hex
 * digits per record byte, four zero digits, then a check byte that is the XOR of every record
 * byte. They also test that WriteSettingsFile replaces any earlier file whole and leaves nothing
 * else in its folder. With no path given, it writes "Card setup.txt" in the current folder.
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace cardsetup {
namespace {

using testing_support::ListFolder;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// Gives two uppercase, zero-padded hex digits, e.g. 0x0B gives "0B"; the three-char buffer holds
// both digits and the terminator.
std::string HexOf(std::uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

// Byte i is start + step * i cut to 8 bits, e.g. Counting(0xF0, 0x0B) has byte 2 = 0x106 → 0x06,
// so wrapping values reach every hex digit.
SettingsRecord Counting(std::uint8_t start, std::uint8_t step) {
  SettingsRecord r;
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) r[i] = static_cast<std::uint8_t>(start + step * i);
  return r;
}

TEST(SettingsFileText, IsHeaderRecordReservedZerosAndCheckByte) {
  SettingsRecord withFactoryData = MakeFactoryDefaults();
  // A realistic record from the factory defaults, with one more byte made nonzero.
  withFactoryData[offset::PASSWORD_TAIL] = 0x9C;
  const SettingsRecord records[] = {Counting(0x00, 0x01), Counting(0xF0, 0x0B), Counting(0xFF, 0x00),
                                    withFactoryData};
  for (const SettingsRecord& record : records) {
    std::string digits;
    std::uint8_t check = 0;
    for (std::size_t i = 0; i < RECORD_SIZE; ++i) {
      digits += HexOf(record[i]);
      // The expected check byte is the XOR of all record bytes; since the digits span 52 chars (26
      // bytes), an all-0xFF record XORs to 0x00.
      check ^= record[i];
    }
    const std::string text = SettingsFileText(record);
    SCOPED_TRACE(text);
    // 10 header chars + 52 digits + 4 zeros + 2 check digits = 68.
    ASSERT_EQ(text.size(), SETTINGS_FILE_SIZE);
    EXPECT_EQ(text.substr(0, 10), "CARD SETUP");
    EXPECT_EQ(text.substr(10, 52), digits);
    EXPECT_EQ(text.substr(62, 4), "0000");
    EXPECT_EQ(text.substr(66, 2), HexOf(check));
  }
}

TEST(SettingsFileText, ZeroRecordIsHeaderAndZeroDigits) {
  // An all-zero record gives 52 zero digits, the four reserved zeros and check byte 00: 58 zeros
  // in all.
  EXPECT_EQ(SettingsFileText(SettingsRecord{}), "CARD SETUP" + std::string(58, '0'));
}

TEST(WriteSettingsFile, CreatesOrReplacesTheFileWholeAndLeavesNothingElse) {
  const SettingsRecord record = Counting(0x21, 0x07);
  const std::string expected = SettingsFileText(record);
  // No earlier file, a longer one, and one with the same header but a longer tail; a write that
  // only overwrote the start would leave bytes behind.
  const std::string earlier[] = {"", std::string(500, 'Z'), "CARD SETUP" + std::string(200, 'F')};
  for (const std::string& before : earlier) {
    SCOPED_TRACE("earlier file of " + std::to_string(before.size()) + " bytes");
    TempFolder folder;
    const auto file = folder.path() / SETTINGS_FILE_NAME;
    // An empty entry means no file exists before the write.
    if (!before.empty()) WriteWholeFile(file, before);

    ASSERT_EQ(WriteSettingsFile(record, file.string()), SaveResult::Saved);
    EXPECT_EQ(ReadWholeFile(file), expected);
    // Only the settings file may remain, so whatever the write uses on the way must be gone
    // afterwards.
    EXPECT_EQ(ListFolder(folder.path()), SETTINGS_FILE_NAME) << "temporary files left behind";
  }
}

TEST(WriteSettingsFile, WritesCardSetupTxtInTheCurrentFolderByDefault) {
  TempFolder folder;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  const SaveResult result = WriteSettingsFile(SettingsRecord{});
  // The working folder is restored before any assertion can end the test, so later tests run where
  // they started.
  std::filesystem::current_path(previous);

  EXPECT_EQ(result, SaveResult::Saved);
  EXPECT_EQ(ReadWholeFile(folder.path() / "Card setup.txt"), SettingsFileText(SettingsRecord{}));
}

}  // namespace
}  // namespace cardsetup

/*
 * Checks that ParseSettingsFile reads back whatever SettingsFileText writes, with or without a
 * trailing LF or CR LF and with lower-case hex after the "CARD SETUP" header. It also checks that
 * each broken text is refused with an error naming what is wrong. ReadSettingsFile must read a
 * saved file from disk and report a missing path, a folder or an oversized file.
 */
#include "settings/settings_file_reader.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "settings/settings_file.h"

namespace cardsetup {
namespace {

SettingsRecord SampleRecord() {
  SettingsRecord r = MakeFactoryDefaults();
  r[offset::PASSWORD_TAIL] = 0xA5;
  // Reserved bytes must be zero, because the parser refuses a file whose reserved bytes are not.
  r[offset::RESERVED] = 0;
  return r;
}

TEST(SettingsFileReader, ReadsBackWhatTheWriterWrites) {
  const SettingsRecord record = SampleRecord();
  const std::string text = SettingsFileText(record);
  for (const std::string& variant : {text, text + "\n", text + "\r\n"}) {
    const SettingsFileContents parsed = ParseSettingsFile(variant);
    ASSERT_TRUE(parsed.record.has_value()) << parsed.error;
    EXPECT_EQ(*parsed.record, record);
    EXPECT_TRUE(parsed.error.empty());
  }
  std::string lower = text;
  // Lowering starts at offset 10, so the upper-case header stays untouched.
  for (std::size_t i = 10; i < lower.size(); ++i) lower[i] = static_cast<char>(std::tolower(lower[i]));
  ASSERT_TRUE(ParseSettingsFile(lower).record.has_value());
}

TEST(SettingsFileReader, NamesWhatIsWrongWithABadFile) {
  const std::string good = SettingsFileText(SampleRecord());
  auto with = [&good](std::size_t at, char c) {
    std::string t = good;
    t[at] = c;
    return t;
  };
  // The check byte is the last two digits; flipping a record digit breaks it.
  std::string badCheck = with(10, good[10] == '0' ? '1' : '0');
  // Reserved bytes made non-zero, with the check byte fixed up so only they are wrong.
  std::string reserved = good;
  // The sample's reserved bytes are zero, so writing 01 00 changes the check by 0x01; flipping the
  // check byte's low bit keeps it matching, leaving only the reserved bytes wrong.
  reserved.replace(62, 4, "0100");
  const int check = std::stoi(good.substr(66, 2), nullptr, 16) ^ 0x01;
  char fixed[3];
  std::snprintf(fixed, sizeof fixed, "%02X", check);
  reserved.replace(66, 2, fixed);

  struct Case {
    std::string text;
    std::string mentions;
  };
  // The text is 68 bytes long. Errors report lengths in bytes and positions counted from 1, so
  // index 20 is character 21. A single CR LF is accepted, but "\n\n" counts as 70 bytes.
  const Case cases[] = {
      {"", "0 bytes long"},
      {good.substr(0, 67), "67 bytes long"},
      {good + "00", "70 bytes long"},
      {good + "\n\n", "70 bytes long"},
      {with(0, 'c'), "CARD SETUP"},
      {with(20, 'G'), "character 21 is not a hex digit"},
      {with(67, ' '), "character 68 is not a hex digit"},
      {badCheck, "check byte"},
      {reserved, "reserved"},
  };
  for (const auto& c : cases) {
    const SettingsFileContents parsed = ParseSettingsFile(c.text);
    EXPECT_FALSE(parsed.record.has_value()) << c.mentions;
    EXPECT_NE(parsed.error.find(c.mentions), std::string::npos) << "error was: " << parsed.error;
  }
}

TEST(SettingsFileReader, ReadsFromDiskAndReportsMissingOrOversizedFiles) {
  const auto dir = std::filesystem::temp_directory_path() / ("card-setup-reader-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / SETTINGS_FILE_NAME).string();
  ASSERT_EQ(WriteSettingsFile(SampleRecord(), path), SaveResult::Saved);
  const SettingsFileContents ok = ReadSettingsFile(path);
  ASSERT_TRUE(ok.record.has_value()) << ok.error;
  EXPECT_EQ(*ok.record, SampleRecord());

  EXPECT_NE(ReadSettingsFile((dir / "missing.txt").string()).error.find("cannot open"), std::string::npos);
  // A folder path yields no record.
  EXPECT_FALSE(ReadSettingsFile(dir.string()).record.has_value());  // a folder is no settings file

  { std::ofstream(path, std::ios::binary) << std::string(100000, 'A'); }
  // A 100000-byte file is refused with an error that mentions "longer".
  EXPECT_NE(ReadSettingsFile(path).error.find("longer"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace cardsetup

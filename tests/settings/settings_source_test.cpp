// The files settings are sent and shown from: a profile or a "Card setup.txt" read whole and told
// apart by content, each fault named with the system's or the reader's reason; and the record a
// "Card setup.txt" makes together with the reader's own.
#include "settings/settings_source.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "settings/profile.h"
#include "settings/settings_file.h"
#include "settings/settings_file_reader.h"
#include "temp_folder.h"

namespace cardsetup {
namespace {

using testing_support::TempFolder;

SettingsRecord OutsideTheRules() {
  SettingsRecord r = MakeFactoryDefaults();
  r[offset::CR_FLAGS] |= cr_flags::END_OF_TRACK2;  // beside the package flag
  r[offset::FLAGS_A] |= 0x20;                      // a spare bit
  return r;
}

TEST(SettingsSource, ReadsAProfileOrASettingsFileAsTheRecordRulesCorrectThem) {
  TempFolder folder;
  SettingsRecord corrected = OutsideTheRules();
  corrected[offset::CR_FLAGS] = cr_flags::END_OF_PACKAGE;
  struct Case {
    const char* name;
    std::string content;
    SettingsFileKind kind;
    SettingsRecord record;
  };
  const Case cases[] = {
      {"profile.json", ProfileText(OutsideTheRules()), SettingsFileKind::Profile, corrected},
      {"Card setup.txt", SettingsFileText(OutsideTheRules()), SettingsFileKind::CardSetup, corrected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SettingsSource source = LoadSettingsSource(folder.File(c.name, c.content));
    ASSERT_TRUE(source.record.has_value()) << (source.error.empty() ? "" : source.error.source);
    EXPECT_TRUE(source.error.empty());
    EXPECT_EQ(source.kind, c.kind);
    EXPECT_EQ(*source.record, c.record);
    EXPECT_EQ(source.corrected, std::vector<SettingId>{SettingId::CrEndOfTrack2});
  }
}

TEST(SettingsSource, NamesWhyAFileHoldsNoSettings) {
  TempFolder folder;
  const std::string file = SettingsFileText(MakeFactoryDefaults());
  struct Case {
    const char* what;
    std::string path;
    const char* source;
    std::vector<std::string> args;  // none: checked by the source alone
  };
  const Case cases[] = {
      {"missing", (folder.path() / "missing.json").string(), "cannot open: %1", {std::strerror(ENOENT)}},
      {"a folder", folder.path().string(), "cannot read: %1", {std::strerror(EISDIR)}},
      {"neither kind", folder.File("notes.txt", std::string(200, 'x')),
       "neither a profile (JSON) nor a settings file (\"CARD SETUP\" and hex)", {}},
      {"too large", folder.File("big.json", "{" + std::string(MOST_SETTINGS_FILE_BYTES, ' ') + "}"),
       "the file is larger than any settings file or profile", {}},
      {"a broken profile", folder.File("broken.json", "{\"profileVersion\": 2}"), "the profile lacks the setting \"%1\"",
       {"magCardAutoRead"}},
      // The settings file reader's own words, which no catalogue holds.
      {"a broken settings file", folder.File("Card setup.txt", file.substr(0, 60)), "%1",
       {ParseSettingsFile(file.substr(0, 60)).error}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SettingsSource source = LoadSettingsSource(c.path);
    EXPECT_FALSE(source.record.has_value());
    ASSERT_FALSE(source.error.empty());
    EXPECT_STREQ(source.error.source, c.source);
    EXPECT_EQ(source.error.args, c.args);
  }
}

TEST(SettingsSource, ASettingsFileKeepsWhatItCannotCarryFromTheReader) {
  SettingsRecord reader = MakeFactoryDefaults();
  reader[offset::FLAGS_A] |= flags_a::ENCRYPTED | 0x10;  // a setting no such file carries, and a spare bit
  reader[offset::OUTPUT_LENGTH] = 99;
  reader[offset::CHAR_DELAY] = 9;  // one the file carries
  SettingsRecord fromFile = MakeFactoryDefaults();
  fromFile[offset::CR_FLAGS] |= cr_flags::END_OF_TRACK1;
  std::vector<SettingId> corrected;
  const SettingsRecord record = WithReaderOnlySettings(fromFile, reader, &corrected);
  SettingsRecord expected = MakeFactoryDefaults();
  expected[offset::FLAGS_A] |= flags_a::ENCRYPTED | 0x10;
  expected[offset::OUTPUT_LENGTH] = 99;
  EXPECT_EQ(record, expected);
  EXPECT_EQ(corrected, std::vector<SettingId>{SettingId::CrEndOfTrack1});
  EXPECT_EQ(WithReaderOnlySettings(fromFile, reader), expected);
}

}  // namespace
}  // namespace cardsetup

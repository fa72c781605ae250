// The profile's JSON Schema and the profile reader cannot drift apart: every profile the program
// writes is valid under the schema (checked by a real validator, Debian's python3-jsonschema), and
// the faults a schema can express are refused by both.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "settings/profile.h"
#include "temp_folder.h"

namespace cardsetup {
namespace {

using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// "name valid" or "name invalid: why" for each file of the folder, by the schema in the tree.
std::map<std::string, std::string> Validate(const std::filesystem::path& folder) {
  // Standard error goes into the same pipe, so a validator's error messages arrive among the lines
  // read.
  const std::string command = std::string("/usr/bin/python3 ") + TEST_PROFILE_VALIDATOR + " " + TEST_PROFILE_SCHEMA + " " +
                              folder.string() + " 2>&1";
  std::map<std::string, std::string> verdicts;
  FILE* pipe = ::popen(command.c_str(), "r");
  // No pipe gives an empty map, which the caller's size check then fails.
  if (pipe == nullptr) return verdicts;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t space = text.find(' ');
    // E.g. "profile1000.json valid" maps profile1000.json to "valid"; a line with no space maps
    // the whole line to itself, so stray output adds an entry and the size check fails.
    verdicts[text.substr(0, space)] = space == std::string::npos ? text : text.substr(space + 1);
  }
  // pclose gives the validator's exit status; a nonzero one fails the test, yet the verdicts read
  // so far are still returned.
  EXPECT_EQ(::pclose(pipe), 0) << "the validator failed (is python3-jsonschema installed? see scripts/deps)";
  return verdicts;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ProfileSchema, EveryProfileWrittenIsValid) {
  TempFolder folder;
  std::mt19937 random(11);
  // The all-zero, factory and all-ones records come first; then 200 random ones, the same on every
  // run through seed 11.
  std::vector<SettingsRecord> records{SettingsRecord{}, MakeFactoryDefaults()};
  SettingsRecord ones;
  ones.bytes.fill(0xFF);
  records.push_back(ones);
  for (int n = 0; n < 200; ++n) {
    SettingsRecord r;
    for (std::uint8_t& b : r.bytes) b = static_cast<std::uint8_t>(random());
    records.push_back(r);
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Numbers from 1000 give every name four digits, so the names sort in the order of the
    // records.
    WriteWholeFile(folder.path() / ("profile" + std::to_string(1000 + i) + ".json"), ProfileText(records[i]));
  }
  const std::map<std::string, std::string> verdicts = Validate(folder.path());
  // One verdict per file: a file the validator skipped, or a stray line, changes the count.
  ASSERT_EQ(verdicts.size(), records.size());
  for (const auto& [name, verdict] : verdicts) EXPECT_EQ(verdict, "valid") << name;
}

TEST(ProfileSchema, FaultsASchemaCanExpressAreRefusedByBoth) {
  SettingsRecord record = MakeFactoryDefaults();
  // A nonzero reserved byte makes ProfileText write a spare member, its 52 digits ending in 5A;
  // spare is that member's value, which the two spare cases edit.
  record[offset::RESERVED] = 0x5A;  // so that there is a "spare" member to break
  const std::string good = ProfileText(record);
  const std::string spare = "\"" + std::string(50, '0') + "5A\"";
  // Each entry breaks one thing in an otherwise valid profile, and each must be refused both by
  // ParseProfile and by the schema.
  const std::map<std::string, std::string> broken = {
      {"BoolAsNumber", Replaced(good, "\"soundOn\": true", "\"soundOn\": 1")},
      {"NumberAsText", Replaced(good, "\"characterDelay\": 3", "\"characterDelay\": \"3\"")},
      {"NumberTooLarge", Replaced(good, "\"characterDelay\": 3", "\"characterDelay\": 256")},
      {"NumberNegative", Replaced(good, "\"outputLength\": 32", "\"outputLength\": -1")},
      {"NumberHuge", Replaced(good, "\"outputLength\": 32", "\"outputLength\": 1e300")},
      {"NumberFraction", Replaced(good, "\"startBlock\": 0", "\"startBlock\": 3.5")},
      {"CharacterTwo", Replaced(good, "\"track1StartSentinel\": \"%\"", "\"track1StartSentinel\": \"%%\"")},
      {"CharacterWide", Replaced(good, "\"track1StartSentinel\": \"%\"", "\"track1StartSentinel\": \"\\u20ac\"")},
      {"CharacterNewline", Replaced(good, "\"track1StartSentinel\": \"%\"", "\"track1StartSentinel\": \"%\\n\"")},
      {"CharacterAsNumber", Replaced(good, "\"track1StartSentinel\": \"%\"", "\"track1StartSentinel\": 37")},
      {"PasswordShort", Replaced(good, "\"passwordSealed\": \"", "\"passwordSealed\": \"0")},
      {"PasswordNotHex", Replaced(good, "\"passwordSealed\": \"", "\"passwordSealed\": \"XY")},
      {"SpareOwnedBit", Replaced(good, spare, "\"01" + std::string(48, '0') + "5A\"")},
      {"SpareTrackBit", Replaced(good, spare, "\"" + std::string(26, '0') + "04" + std::string(22, '0') + "5A\"")},
      {"HexShort", Replaced(good, "\"profileVersion\": 2,", "\"profileVersion\": 2, \"hex\": \"0711\",")},
      {"UnknownMember", Replaced(good, "\"profileVersion\": 2,", "\"profileVersion\": 2, \"outputLenght\": 3,")},
      {"RawByte", Replaced(good, "\"profileVersion\": 2,", "\"profileVersion\": 2, \"reserved\": 0,")},
      {"MissingSetting", Replaced(good, "\"track2\": true,", "")},
      {"NoVersion", Replaced(good, "\"profileVersion\": 2,", "")},
      {"OtherVersion", Replaced(good, "\"profileVersion\": 2,", "\"profileVersion\": 3,")},
      {"SchemaNotText", Replaced(good, "\"file:///usr/share/card-setup/card-setup-profile.schema.json\"", "[]")},
      {"NotAnObject", "[" + good + "]"},
  };
  TempFolder folder;
  for (const auto& [name, text] : broken) {
    WriteWholeFile(folder.path() / (name + ".json"), text);
    const ProfileContents read = ParseProfile(text);
    // The reader must refuse each of these on its own, before the validator runs.
    EXPECT_FALSE(read.record) << name << " is taken by the reader";
  }
  const std::map<std::string, std::string> verdicts = Validate(folder.path());
  ASSERT_EQ(verdicts.size(), broken.size());
  // rfind from position 0 only checks that the verdict starts with "invalid", whatever reason
  // follows.
  for (const auto& [name, verdict] : verdicts) EXPECT_EQ(verdict.rfind("invalid", 0), 0u) << name << ": " << verdict;
}

}  // namespace
}  // namespace cardsetup

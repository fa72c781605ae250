// Profiles: what is written reads back as the record the rules keep, and every fault a person can
// type is refused naming its member.
#include "settings/profile.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <random>
#include <string>

#include "settings/record_rules.h"

namespace cardsetup {
namespace {

// Any bytes at all, including ones the record rules would change, so the exact and the corrected
// reads can differ.
SettingsRecord RandomRecord(std::mt19937& random) {
  SettingsRecord r;
  for (std::uint8_t& b : r.bytes) b = static_cast<std::uint8_t>(random());
  return r;
}

// Every setting set to something other than its default: the record the tests edit.
SettingsRecord Sample() {
  SettingsRecord r;
  r[offset::FLAGS_A] = 0x8F;
  r[offset::FLAGS_B] = 0xFE;
  r[offset::RFID_START_SENTINEL] = '[';
  r[offset::RFID_END_SENTINEL] = 0xE9;  // beyond ASCII: "é"
  r[offset::RFID_CR] = 1;
  // Password bytes step by 0x11 from 0x31 to 0x86; with the tail 0x97, 0xA8 they make the
  // passwordSealed 31425364758697A8 that the cases below edit.
  for (std::size_t i = 0; i < 6; ++i) r[offset::PASSWORD + i] = static_cast<std::uint8_t>(0x31 + 0x11 * i);
  r[offset::PASSWORD_TAIL] = 0x97;
  r[offset::PASSWORD_TAIL + 1] = 0xA8;
  r[offset::START_BLOCK] = 200;
  r[offset::BLOCK_COUNT] = 3;
  r[offset::TRACK_ENABLES] = 0x05;
  r[offset::TRACK1_START] = '%';
  r[offset::TRACK2_START] = '"';
  r[offset::TRACK3_START] = '\\';
  r[offset::TRACK1_END] = 0x1B;  // a control character: escaped
  r[offset::CR_FLAGS] = 0x0A;
  r[offset::CHAR_DELAY] = 15;
  r[offset::OUTPUT_LENGTH] = 255;
  return r;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A null source gives an empty message, so a missing error still leaves text to search.
std::string Message(const SettingsText& text) {
  std::string message = text.source == nullptr ? "" : text.source;
  for (std::size_t i = 0; i < text.args.size(); ++i) {
    const std::string mark = "%" + std::to_string(i + 1);
    // Repeats until no mark is left, so a mark used twice is filled both times.
    for (std::size_t at; (at = message.find(mark)) != std::string::npos;) message.replace(at, mark.size(), text.args[i]);
  }
  return message;
}

TEST(Profile, ReadsBackEveryByteItWroteAndTheRecordTheRulesKeep) {
  // Seed 7 fixes the 499 random records; round 0 uses Sample.
  std::mt19937 random(7);
  for (int n = 0; n < 500; ++n) {
    const SettingsRecord given = n == 0 ? Sample() : RandomRecord(random);
    const std::string text = ProfileText(given);
    const ProfileContents read = ParseProfile(text);
    ASSERT_TRUE(read.record) << Message(read.error) << "\n" << text;
    // exact is the bytes as written; record is exact after ApplyRecordRules, and corrected lists
    // the settings those rules changed, in the order they return them.
    ASSERT_EQ(*read.exact, given) << text;
    SettingsRecord expected = given;
    const std::vector<SettingId> corrected = ApplyRecordRules(expected);
    ASSERT_EQ(*read.record, expected) << text;
    ASSERT_EQ(read.corrected, corrected) << text;
    // The JSON object says the same as the text, member for member.
    ASSERT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(text)).object(), ProfileJson(given));
  }
  // Sample has no reserved bits and an RFID CR byte that agrees with rfidCrOn, so neither optional
  // member is written.
  EXPECT_EQ(ProfileText(Sample()).find("spare"), std::string::npos) << "left out when there is none";
  EXPECT_EQ(ProfileText(Sample()).find("rfidCrByte"), std::string::npos) << "left out while rfidCrOn tells it";
}

// A reader may hold anything in the RFID carriage-return byte: a profile keeps it, next to the flag
// that says whether RFID CR is on, and reads the byte back as it was.
TEST(Profile, KeepsAnRfidCarriageReturnByteTheFlagDoesNotTell) {
  // In each pair the byte differs from what the flag alone would give: flag on with 0x34 or 0,
  // flag off with 0x34 or 0xFF, so rfidCrByte must be written out.
  for (const auto& [flagsB, byte] : {std::pair<std::uint8_t, std::uint8_t>{flags_b::RFID_CR, 0x34}, {0, 0x34}, {flags_b::RFID_CR, 0}, {0, 0xFF}}) {
    SettingsRecord held = Sample();
    held[offset::FLAGS_B] = flagsB;
    held[offset::RFID_CR] = byte;
    const std::string text = ProfileText(held);
    EXPECT_NE(text.find("\"rfidCrByte\": " + std::to_string(byte)), std::string::npos) << text;
    const ProfileContents read = ParseProfile(text);
    ASSERT_TRUE(read.exact) << Message(read.error);
    EXPECT_EQ(*read.exact, held);
    EXPECT_EQ((*read.record)[offset::RFID_CR], flagsB != 0 ? 1 : 0) << "the rules still make it what the flag says";
  }
  // rfidCrByte 52 is added to Sample's text as the base for the three faults.
  const std::string text = Replaced(ProfileText(Sample()), "\"profileVersion\": 2,", "\"profileVersion\": 2, \"rfidCrByte\": 52,");
  const std::pair<std::string, const char*> faults[] = {
      {Replaced(text, "\"rfidCrByte\": 52", "\"rfidCrByte\": 256"), "member \"rfidCrByte\" takes a whole number from 0 to 255, not 256"},
      {Replaced(text, "\"rfidCrByte\": 52", "\"rfidCrByte\": \"34\""), "member \"rfidCrByte\" takes a whole number from 0 to 255"},
      {Replaced(text, "\"profileVersion\": 2,", "\"profileVersion\": 2, \"hex\": \"8FFE5BE901314253647586C8030525225C1B00000A0F97A8FF00\","),
       "the member \"rfidCrByte\" disagrees with the profile's \"hex\""},
  };
  for (const auto& [given, fault] : faults) {
    SCOPED_TRACE(fault);
    const ProfileContents refused = ParseProfile(given);
    EXPECT_FALSE(refused.record);
    EXPECT_NE(Message(refused.error).find(fault), std::string::npos) << Message(refused.error);
  }
}

TEST(Profile, AcceptsWhatAPersonMayWrite) {
  const std::string text = ProfileText(Sample());
  const std::string hex = "8FFE5BE901314253647586C8030525225C1B00000A0F97A8FF00";
  // Each variant must read back as Sample with nothing corrected: a leading byte order mark is
  // skipped, $schema may be left out, names are matched after their escapes are decoded, hex
  // digits may be lower case, and 15.0 counts as the whole number 15.
  const std::pair<const char*, std::string> cases[] = {
      {"ByteOrderMark", "\xEF\xBB\xBF" + text},
      {"NoSchema", Replaced(text, "\"$schema\": \"file:///usr/share/card-setup/card-setup-profile.schema.json\",", "")},
      {"AgreeingHex", Replaced(text, "\"profileVersion\": 2,", "\"profileVersion\": 2, \"hex\": \"" + hex + "\",")},
      {"LowerCaseHex", Replaced(text, "\"passwordSealed\": \"31425364758697A8\"", "\"passwordSealed\": \"31425364758697a8\"")},
      {"ZeroSpare", Replaced(text, "\"profileVersion\": 2,", "\"profileVersion\": 2, \"spare\": \"" + std::string(52, '0') + "\",")},
      {"EscapedName", Replaced(text, "\"soundOn\"", "\"sound\\u004Fn\"")},
      {"WholeNumberAsFraction", Replaced(text, "\"characterDelay\": 15", "\"characterDelay\": 15.0")},
  };
  for (const auto& [name, given] : cases) {
    SCOPED_TRACE(name);
    const ProfileContents read = ParseProfile(given);
    ASSERT_TRUE(read.record) << Message(read.error);
    EXPECT_EQ(*read.record, Sample());
    EXPECT_TRUE(read.corrected.empty());
  }
}

TEST(Profile, OneValueChangedByHandIsTheOneThatChanges) {
  // Sample keeps the rules, so changing one setting by hand changes only that byte, with nothing
  // corrected.
  const ProfileContents read = ParseProfile(Replaced(ProfileText(Sample()), "\"characterDelay\": 15", "\"characterDelay\": 5"));
  ASSERT_TRUE(read.record) << Message(read.error);
  SettingsRecord expected = Sample();
  expected[offset::CHAR_DELAY] = 5;
  EXPECT_EQ(*read.record, expected);
}

TEST(Profile, FaultsAreRefusedNamingTheMember) {
  const std::string text = ProfileText(Sample());
  const std::string version = "\"profileVersion\": 2,";
  const std::string delay = "\"characterDelay\": 15";
  const std::pair<std::string, const char*> cases[] = {
      {Replaced(text, version, version + " \"characterDelay\": 9,"), "member \"characterDelay\" is written twice"},
      {Replaced(text, version, version + " \"character\\u0044elay\": 9,"), "member \"characterDelay\" is written twice"},
      {Replaced(text, delay, "\"characterDelay\": \"15\""), "member \"characterDelay\" takes a whole number from 0 to 255, not \"15\""},
      {Replaced(text, delay, "\"characterDelay\": 256"), "\"characterDelay\" takes a whole number from 0 to 255, not 256"},
      {Replaced(text, delay, "\"characterDelay\": -1"), "\"characterDelay\" takes a whole number from 0 to 255, not -1"},
      {Replaced(text, delay, "\"characterDelay\": 3.5"), "\"characterDelay\" takes a whole number from 0 to 255, not 3.5"},
      {Replaced(text, "\"outputLength\": 255", "\"outputLength\": 1e300"), "\"outputLength\" takes a whole number from 0 to 255, not 1e+300"},
      {Replaced(text, "\"track1\": true", "\"track1\": 1"), "member \"track1\" takes true or false, not 1"},
      {Replaced(text, "\"track1\": true", "\"track1\": null"), "member \"track1\" takes true or false, not null"},
      {Replaced(text, "\"track1StartSentinel\": \"%\"", "\"track1StartSentinel\": \"%%\""), "\"track1StartSentinel\" takes one character"},
      {Replaced(text, "\"track1StartSentinel\": \"%\"", "\"track1StartSentinel\": \"\\u20AC\""), "\"track1StartSentinel\" takes one character"},
      {Replaced(text, "\"passwordSealed\": \"31425364758697A8\"", "\"passwordSealed\": \"3142\""), "\"passwordSealed\" takes the sealed password"},
      {Replaced(text, version, version + " \"spare\": \"01" + std::string(50, '0') + "\","), "member \"spare\" takes"},
      {Replaced(text, version, version + " \"outputLenght\": 3,"), "unknown member \"outputLenght\""},
      {Replaced(text, version, version + " \"flagsA\": 143,"), "unknown member \"flagsA\""},
      {Replaced(text, "\"track2\": false,", ""), "lacks the setting \"track2\""},
      {Replaced(text, version, version + " \"hex\": \"" + std::string(52, '0') + "\","), "the setting \"magCardAutoRead\" is true but the profile's \"hex\" says false"},
      {Replaced(text, version, version + " \"hex\": \"8FFE\","), "member \"hex\" takes the record's 52 hex digits"},
      {Replaced(text, version, "\"profileVersion\": 3,"), "a profile of version 3"},
      {Replaced(text, version, "\"profileVersion\": \"2\","), "a profile of version \"2\""},
      {Replaced(text, version, ""), "it has no \"profileVersion\""},
      {Replaced(text, "\"file:///usr/share/card-setup/card-setup-profile.schema.json\"", "5"), "member \"$schema\" takes the address"},
      {"[" + text + "]", "a profile is one JSON object"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" + text, "a profile is one JSON object"},  // as the kind of a file is told
      {text.substr(0, 40), "not a sound profile"},
  };
  for (const auto& [given, fault] : cases) {
    SCOPED_TRACE(fault);
    const ProfileContents read = ParseProfile(given);
    // The first 40 characters alone are cut off mid-text and must be refused as not sound.
    EXPECT_FALSE(read.record);
    EXPECT_NE(Message(read.error).find(fault), std::string::npos) << Message(read.error);
  }
}

// The first profiles: every setting, the raw bytes beside them and "hex", which all had to agree.
TEST(Profile, VersionOneIsStillRead) {
  const std::string one = R"({
    "blockCount": 3, "characterDelay": 15, "crEndOfPackage": false, "crEndOfTrack1": true, "crEndOfTrack2": false,
    "crEndOfTrack3": true, "crFlags": 10, "decOutput": false, "encrypted": true, "flagsA": 133, "flagsB": 78,
    "hex": "854E5B1B00314253647586C80305253B2B3F5C220A0F97A8FF5A", "keyDiversify": false, "magCardAutoRead": true,
    "memoryAutoRead": true, "outputChar": true, "outputLength": 255, "passwordSealed": "31425364758697A8",
    "profileVersion": 1, "reserved": 90, "reverseOutput": false, "rfidAutoRead": false, "rfidCarriageReturn": 0,
    "rfidCrOn": false, "rfidEndSentinel": "\u001b", "rfidEndSentinelOn": true, "rfidStartSentinel": "[",
    "rfidStartSentinelOn": true, "soundOn": true, "startBlock": 200, "track1": true, "track1EndSentinel": "?",
    "track1StartSentinel": "%", "track2": false, "track2EndSentinel": "\\", "track2StartSentinel": ";", "track3": true,
    "track3EndSentinel": "\"", "track3StartSentinel": "+", "trackEnables": 5, "uidAutoRead": false
})";
  const ProfileContents read = ParseProfile(one);
  ASSERT_TRUE(read.record) << Message(read.error);
  SettingsRecord expected;
  const std::string hex = "854E5B1B00314253647586C80305253B2B3F5C220A0F97A8FF5A";
  // The expected record is the hex read two digits per byte, so the version-1 read must equal hex
  // exactly.
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) expected[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  EXPECT_EQ(*read.record, expected);

  // Version 1 has no spare member; a setting or raw byte that disagrees with hex is refused, and
  // the message quotes both values.
  const std::pair<std::string, const char*> faults[] = {
      {Replaced(one, "\"characterDelay\": 15", "\"characterDelay\": 5"), "\"characterDelay\" is 5 but the profile's \"hex\" says 15"},
      {Replaced(one, "\"flagsA\": 133", "\"flagsA\": 5"), "\"flagsA\" is 5 but the profile's \"hex\" says 133"},
      {Replaced(one, "\"hex\": \"854E5B1B00314253647586C80305253B2B3F5C220A0F97A8FF5A\",", ""), "lacks its \"hex\""},
      {Replaced(one, "\"profileVersion\": 1,", "\"profileVersion\": 1, \"spare\": \"00\","), "unknown member \"spare\""},
  };
  for (const auto& [given, fault] : faults) {
    SCOPED_TRACE(fault);
    const ProfileContents refused = ParseProfile(given);
    EXPECT_FALSE(refused.record);
    EXPECT_NE(Message(refused.error).find(fault), std::string::npos) << Message(refused.error);
  }
}

TEST(Profile, ARecordOutsideTheRulesIsTakenAsTheyCorrectIt) {
  std::string text = ProfileText(Sample());
  // Turning magCardAutoRead off and uidAutoRead on breaks the rules; the reader takes the record
  // as the rules correct it rather than refusing it, and corrected names each setting changed, in
  // the order given below.
  text = Replaced(text, "\"magCardAutoRead\": true", "\"magCardAutoRead\": false");
  text = Replaced(text, "\"uidAutoRead\": false", "\"uidAutoRead\": true");
  const ProfileContents read = ParseProfile(text);
  ASSERT_TRUE(read.record) << Message(read.error);
  EXPECT_TRUE(KeepsRecordRules(*read.record));
  std::string names;
  for (SettingId id : read.corrected) names += std::string(SettingOf(id).name) + " ";
  EXPECT_EQ(names,
            "keyDiversify memoryAutoRead outputChar startBlock blockCount track1 track3 track1StartSentinel "
            "track2StartSentinel track3StartSentinel track1EndSentinel crEndOfTrack1 crEndOfTrack3 ");
  // The correction leaves the sealed password as it was.
  EXPECT_EQ(SealedPassword(*read.record), SealedPassword(Sample()));
}

}  // namespace
}  // namespace cardsetup

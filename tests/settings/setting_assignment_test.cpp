// NAME=VALUE: every kind of value read or refused with the message naming what the setting takes,
// a plain password left to be read marked so and filled in later, unknown names left to the face,
// the record rules kept, and each value as the comparison of two records writes it taken back.
#include "settings/setting_assignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "settings/password_seal.h"
#include "settings/record_rules.h"

namespace cardsetup {
namespace {

// Fixed sealing keys shared by the tests below, so that a password sealed by two different routes
// can be compared byte for byte.
const SealKeys KEYS{{0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1}, {0xA5, 0x5A}};

// Takes the vector by value so that a test can pass a braced list of string literals; the strings
// are built here and then handed to ParseAssignments.
ParsedAssignments Parse(std::vector<std::string> texts) { return ParseAssignments(texts); }

// Compares the untranslated source text of a message; a null source on either side counts as
// different, so an empty error never matches an expected message and strcmp is never given a null.
bool SameSource(const SettingsText& text, const char* source) {
  return text.source != nullptr && source != nullptr && std::strcmp(text.source, source) == 0;
}

TEST(SettingAssignment, ReadsEveryKindOfValue) {
  struct Case {
    const char* text;
    SettingId id;
    std::uint8_t value;
  };
  // Flag words are read in any letter case, as are 1 and 0, and decimals may have leading zeros.
  // Hex is read with 0x or 0X and any number of digits. A single character is taken as itself, so
  // "0" becomes '0', not zero. "rfidEndSentinel==" gives '=', which shows that only the first '='
  // splits the name from the value.
  const Case cases[] = {
      {"soundOn=true", SettingId::SoundOn, 1},        {"soundOn=YES", SettingId::SoundOn, 1},
      {"soundOn=on", SettingId::SoundOn, 1},          {"soundOn=1", SettingId::SoundOn, 1},
      {"soundOn=False", SettingId::SoundOn, 0},       {"soundOn=no", SettingId::SoundOn, 0},
      {"soundOn=off", SettingId::SoundOn, 0},         {"uidAutoRead=0", SettingId::UidAutoRead, 0},
      {"characterDelay=0", SettingId::CharacterDelay, 0}, {"characterDelay=255", SettingId::CharacterDelay, 255},
      {"characterDelay=007", SettingId::CharacterDelay, 7}, {"outputLength=0x20", SettingId::OutputLength, 0x20},
      {"outputLength=0XfF", SettingId::OutputLength, 0xFF}, {"outputLength=0x7", SettingId::OutputLength, 7},
      {"track1StartSentinel=%", SettingId::Track1StartSentinel, '%'}, {"track1StartSentinel= ", SettingId::Track1StartSentinel, ' '},
      {"track1StartSentinel=~", SettingId::Track1StartSentinel, '~'}, {"track1StartSentinel=0", SettingId::Track1StartSentinel, '0'},
      {"rfidEndSentinel=0x1B", SettingId::RfidEndSentinel, 0x1B}, {"rfidEndSentinel=0x00", SettingId::RfidEndSentinel, 0},
      {"rfidEndSentinel=0xFF", SettingId::RfidEndSentinel, 0xFF}, {"rfidEndSentinel==", SettingId::RfidEndSentinel, '='},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedAssignments parsed = Parse({c.text});
    // A refusal is explained by the error's source text, or by the unknown name when no error was
    // built.
    ASSERT_FALSE(parsed.Refused()) << (parsed.error.empty() ? parsed.unknownName : parsed.error.source);
    ASSERT_EQ(parsed.assignments.size(), 1u);
    const Assignment& a = parsed.assignments[0];
    ASSERT_NE(a.setting, nullptr);
    EXPECT_EQ(a.setting->id, c.id);
    // A one-byte setting keeps its value in bytes[0].
    EXPECT_EQ(a.bytes[0], c.value);
    // Each of these assignments counts as Given, and needsKeys stays false because no plain
    // password appears.
    EXPECT_EQ(a.password, PasswordFrom::Given);
    EXPECT_FALSE(parsed.needsKeys);
  }
  // Sixteen hex digits become eight bytes in the order they are written. Sealed bytes need no
  // keys, so needsKeys stays false.
  const ParsedAssignments sealed = Parse({"passwordSealed=0011223344556677"});
  ASSERT_EQ(sealed.assignments.size(), 1u);
  const std::array<std::uint8_t, 8> bytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  EXPECT_EQ(sealed.assignments[0].bytes, bytes);
  EXPECT_FALSE(sealed.needsKeys);
}

// A value that does not fit says what the setting takes, as a text of its own to be translated.
TEST(SettingAssignment, RefusesAValueThatDoesNotFitNamingWhatTheSettingTakes) {
  struct Case {
    const char* text;
    const char* name;
    const char* value;
    const char* takes;  // the start of what the setting takes
  };
  // Numbers are refused when out of range, negative, led by a space (a space alone is a valid
  // character value), past 255 in hex, or a bare or bad 0x. Character values are refused when they
  // are two characters, empty, a tab, a two-byte UTF-8 letter, or 0x123, which is over 255.
  const Case cases[] = {
      {"soundOn=maybe", "soundOn", "maybe", "true or false"},
      {"soundOn=", "soundOn", "", "true or false"},
      {"soundOn=2", "soundOn", "2", "true or false"},
      {"characterDelay=256", "characterDelay", "256", "a number from 0 to 255"},
      {"characterDelay=-1", "characterDelay", "-1", "a number from 0 to 255"},
      {"characterDelay=1000", "characterDelay", "1000", "a number from 0 to 255"},
      {"characterDelay= 1", "characterDelay", " 1", "a number from 0 to 255"},
      {"startBlock=0x100", "startBlock", "0x100", "a number from 0 to 255"},
      {"startBlock=0x", "startBlock", "0x", "a number from 0 to 255"},
      {"startBlock=0xG1", "startBlock", "0xG1", "a number from 0 to 255"},
      {"track1StartSentinel=ab", "track1StartSentinel", "ab", "one printable character"},
      {"track1StartSentinel=", "track1StartSentinel", "", "one printable character"},
      {"track1StartSentinel=\t", "track1StartSentinel", "\t", "one printable character"},
      {"track1StartSentinel=\xC3\xA9", "track1StartSentinel", "\xC3\xA9", "one printable character"},
      {"track1StartSentinel=0x123", "track1StartSentinel", "0x123", "one printable character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The good assignment placed first shows that a refusal drops every assignment, not only the
    // bad one.
    const ParsedAssignments parsed = Parse({"soundOn=1", c.text});
    EXPECT_TRUE(parsed.assignments.empty());
    EXPECT_TRUE(parsed.unknownName.empty());
    ASSERT_TRUE(SameSource(parsed.error, "setting \"%1\" takes %2, not \"%3\""));
    ASSERT_EQ(parsed.error.args.size(), 3u);
    EXPECT_EQ(parsed.error.args[0], c.name);
    // rfind with position 0 returns 0 only when args[1] begins with the expected phrase, so the
    // wording may run on after it.
    EXPECT_EQ(parsed.error.args[1].rfind(c.takes, 0), 0u) << parsed.error.args[1];
    EXPECT_EQ(parsed.error.args[2], c.value);
    // Only argument 1, what the setting takes, is marked as a text of its own.
    EXPECT_EQ(parsed.error.markedArgs, std::vector<std::size_t>{1});
  }
}

// The sealed password's value is a password's bytes: what it takes is said, the value given is not.
TEST(SettingAssignment, RefusesASealedPasswordThatDoesNotFitWithoutRepeatingIt) {
  // The value is too short, one digit too long, holds non-hex digits, or is empty; every one is
  // refused in the same way.
  for (const char* text : {"passwordSealed=0011", "passwordSealed=00112233445566778", "passwordSealed=zz11223344556677",
                           "passwordSealed="}) {
    SCOPED_TRACE(text);
    const ParsedAssignments parsed = Parse({"soundOn=1", text});
    EXPECT_TRUE(parsed.assignments.empty());
    // This message has no third argument, so the hex that was given never reaches the output.
    ASSERT_TRUE(SameSource(parsed.error, "setting \"%1\" takes %2 (the value given is not shown)"));
    ASSERT_EQ(parsed.error.args.size(), 2u);
    EXPECT_EQ(parsed.error.args[0], "passwordSealed");
    EXPECT_EQ(parsed.error.args[1].rfind("the eight sealed bytes", 0), 0u) << parsed.error.args[1];
    EXPECT_EQ(parsed.error.markedArgs, std::vector<std::size_t>{1});
  }
}

TEST(SettingAssignment, RefusesWhatIsNoAssignmentOfASetting) {
  struct Case {
    std::vector<std::string> texts;
    const char* source;  // nullptr: an unknown name, left to the face
    std::vector<std::string> args;
  };
  // Places are counted from 1, and every text in front of the bad one is a valid assignment. For
  // rivals, the order of %1 and %2 comes from the setting pair rather than the input: uidAutoRead
  // written first still yields memoryAutoRead as %1.
  const Case cases[] = {
      {{"characterDelay"}, "\"%1\" is not NAME=VALUE", {"characterDelay"}},
      // Any other text may be a password written without its '=': it is named by its place.
      {{"=5"}, "value %1 after set is not NAME=VALUE (it is not shown: it may hold a password)", {"1"}},
      {{""}, "value %1 after set is not NAME=VALUE (it is not shown: it may hold a password)", {"1"}},
      {{"soundOn=1", "password:A1B2C3D4E5F6"}, "value %1 after set is not NAME=VALUE (it is not shown: it may hold a password)", {"2"}},
      {{"soundOn=1", "track1=no", "passwordA1B2C3D4E5F6"}, "value %1 after set is not NAME=VALUE (it is not shown: it may hold a password)", {"3"}},
      {{"password=-", "=A1B2C3D4E5F6"}, "value %1 after set is not NAME=VALUE (it is not shown: it may hold a password)", {"2"}},
      {{"hex=00"}, "\"%1\" is not a setting but raw bytes of the record: set its settings by name", {"hex"}},
      {{"flagsB=0x4E"}, "\"%1\" is not a setting but raw bytes of the record: set its settings by name", {"flagsB"}},
      {{"spare=00"}, "\"%1\" is not a setting but raw bytes of the record: set its settings by name", {"spare"}},
      {{"outLength=5"}, nullptr, {"outLength"}},
      {{"soundOn=1", "SoundOn=1"}, nullptr, {"SoundOn"}},  // names are written as the table spells them
      {{"crEndOfTrack1=true", "crEndOfPackage=true"},
       "\"%1\" and \"%2\" cannot both be on: the reader keeps only \"%2\"",
       {"crEndOfTrack1", "crEndOfPackage"}},
      {{"uidAutoRead=yes", "memoryAutoRead=yes"},
       "\"%1\" and \"%2\" cannot both be on: the reader keeps only \"%2\"",
       {"memoryAutoRead", "uidAutoRead"}},
  };
  // In each case the last text is the one that causes the refusal, so it names the trace.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts.back());
    const ParsedAssignments parsed = ParseAssignments(c.texts);
    EXPECT_TRUE(parsed.Refused());
    EXPECT_TRUE(parsed.assignments.empty());
    // An unknown name builds no error; unknownName carries it back to the caller instead.
    if (c.source == nullptr) {
      EXPECT_TRUE(parsed.error.empty());
      EXPECT_EQ(parsed.unknownName, c.args[0]);
    } else {
      EXPECT_TRUE(parsed.unknownName.empty());
      EXPECT_TRUE(SameSource(parsed.error, c.source)) << (parsed.error.empty() ? "no error" : parsed.error.source);
      EXPECT_EQ(parsed.error.args, c.args);
    }
  }
  // Rivals switched off together, or one of them off, are no fault.
  EXPECT_FALSE(Parse({"uidAutoRead=no", "memoryAutoRead=yes"}).Refused());
  // The rival check refuses only when both rivals are on.
  EXPECT_FALSE(Parse({"crEndOfTrack1=false", "crEndOfPackage=false"}).Refused());
}

// The names the parser takes are what a face suggests from: the password's first, then the table's.
TEST(SettingAssignment, TakesEveryNameItOffers) {
  // The plain password's name comes first, then each table setting at index id+1, which needs the
  // ids to match the table positions.
  const std::vector<std::string_view> names = AssignableNames();
  ASSERT_EQ(names.size(), SETTING_COUNT + 1);
  EXPECT_EQ(names[0], PLAIN_PASSWORD_NAME);
  for (const Setting& setting : SettingTable()) EXPECT_EQ(names[static_cast<std::size_t>(setting.id) + 1], setting.name);
  for (const std::string_view name : names) {
    // The value "x" may well be refused; the test only requires that no offered name comes back as
    // unknown.
    const ParsedAssignments parsed = Parse({std::string(name) + "=x"});
    EXPECT_TRUE(parsed.unknownName.empty()) << name;
  }
}

// The plain password: given, or left to be read and filled in; never repeated in a message.
TEST(SettingAssignment, APlainPasswordIsGivenOrLeftToBeRead) {
  struct Case {
    const char* text;
    PasswordFrom from;
  };
  // The plain password has three forms: a hex value, '-' for standard input, or the bare name for
  // the terminal.
  const Case cases[] = {
      {"palhygki=p8F1b1V8n5D9", PasswordFrom::Given},
      {"password=-", PasswordFrom::StandardInput},
      {"password", PasswordFrom::Terminal},
  };
  // Twelve hex digits in either letter case fill six bytes, and the last two bytes stay zero.
  const std::array<std::uint8_t, 8> plain{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedAssignments parsed = Parse({"soundOn=yes", c.text});
    ASSERT_FALSE(parsed.Refused());
    // Any plain password sets needsKeys, even one still to be read, because it must be sealed
    // before it goes into a record.
    EXPECT_TRUE(parsed.needsKeys);
    ASSERT_EQ(parsed.assignments.size(), 2u);
    Assignment& password = parsed.assignments[1];
    // A plain password has no table entry, so its setting is null.
    EXPECT_EQ(password.setting, nullptr);
    EXPECT_EQ(password.password, c.from);
    if (c.from != PasswordFrom::Given) {
      EXPECT_EQ(password.bytes, (std::array<std::uint8_t, 8>{}));
      // Ten digits are refused with an argument-free message and leave the assignment unfilled;
      // twelve digits then fill it and switch it to Given.
      const SettingsText refused = FillPlainPassword(password, "a1b2c3d4e5");
      EXPECT_FALSE(refused.empty());
      EXPECT_TRUE(refused.args.empty());
      EXPECT_NE(password.password, PasswordFrom::Given);
      EXPECT_TRUE(FillPlainPassword(password, "a1b2c3d4e5f6").empty());
    }
    // Once filled, the read forms end exactly like the given one.
    EXPECT_EQ(password.password, PasswordFrom::Given);
    EXPECT_EQ(password.bytes, plain);
  }
  // These are empty, five digits, a non-hex 'z', fourteen digits, "--", and a leading space; each
  // is refused with a message that has no arguments.
  for (const char* bad : {"password=", "password=12345", "password=a1b2c3d4e5fz", "password=a1b2c3d4e5f6a7", "password=--",
                          "password= a1b2c3d4e5f6"}) {
    SCOPED_TRACE(bad);
    const ParsedAssignments parsed = Parse({bad});
    EXPECT_TRUE(parsed.assignments.empty());
    EXPECT_TRUE(SameSource(parsed.error, "setting \"password\" takes the reading password as 12 hex digits (the value given is "
                                         "not shown)"));
    EXPECT_TRUE(parsed.error.args.empty());
  }
}

// Swaps UID mode for memory mode with a block range, and sets a spare bit so tests can check that
// spare bits survive an apply.
SettingsRecord MemoryMode() {
  SettingsRecord r = MakeFactoryDefaults();  // magnetic and RFID reading, UID mode
  r[offset::FLAGS_B] = (r[offset::FLAGS_B] & ~flags_b::UID_AUTO_READ) | flags_b::MEMORY_AUTO_READ;
  r[offset::START_BLOCK] = 4;
  r[offset::BLOCK_COUNT] = 2;
  r[offset::FLAGS_A] |= 0x40;  // a spare bit
  return r;
}

TEST(SettingAssignment, AppliesInOrderKeepingTheRecordRules) {
  struct Case {
    const char* what;
    SettingsRecord held;
    std::vector<std::string> texts;
    std::vector<SettingId> alsoChanged;
    const char* refusal;  // nullptr: taken
    std::vector<std::string> args;
  };
  // In each case the settings named in alsoChanged are changed by the rules rather than assigned.
  // In the third case startBlock is assigned, so it no longer appears in alsoChanged.
  const Case cases[] = {
      {"the last of one setting counts", MemoryMode(), {"characterDelay=1", "characterDelay=9"}, {}, nullptr, {}},
      {"a mode selected deselects the other, which takes its own along",
       MemoryMode(), {"uidAutoRead=yes"}, {SettingId::MemoryAutoRead, SettingId::StartBlock, SettingId::BlockCount}, nullptr, {}},
      {"what the command assigns is not also changed",
       MemoryMode(), {"uidAutoRead=yes", "startBlock=0"}, {SettingId::MemoryAutoRead, SettingId::BlockCount}, nullptr, {}},
      {"the package flag clears the tracks' flags",
       [] { SettingsRecord r = MemoryMode(); r[offset::CR_FLAGS] = 0; r[offset::CR_FLAGS] |= cr_flags::END_OF_TRACK2; return r; }(),
       {"crEndOfPackage=on"}, {SettingId::CrEndOfTrack2}, nullptr, {}},
      {"a master switched on in the same command", [] { SettingsRecord r = MemoryMode(); r[offset::FLAGS_A] &= ~flags_a::MAG_AUTO_READ; return r; }(),
       {"magCardAutoRead=true", "outputChar=true"}, {}, nullptr, {}},
      {"a master that is off", [] { SettingsRecord r = MemoryMode(); r[offset::FLAGS_A] &= ~flags_a::RFID_AUTO_READ; return r; }(),
       {"decOutput=true"}, {}, "setting \"%1\" goes only with \"%2\" on, and it is off", {"decOutput", "rfidAutoRead"}},
      {"a master switched off in the same command", MemoryMode(), {"magCardAutoRead=false", "track1=true"}, {},
       "setting \"%1\" goes only with \"%2\" on, and it is off", {"track1", "magCardAutoRead"}},
      {"a rival that is on", MakeFactoryDefaults(), {"crEndOfTrack3=true"}, {},
       "setting \"%1\" cannot be on while \"%2\" is on", {"crEndOfTrack3", "crEndOfPackage"}},
      {"a setting of the mode that is off", MakeFactoryDefaults(), {"startBlock=4"}, {},
       "setting \"%1\" goes only with \"%2\" on, and it is off", {"startBlock", "memoryAutoRead"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ParsedAssignments parsed = ParseAssignments(c.texts);
    ASSERT_FALSE(parsed.Refused());
    SettingsRecord record = c.held;
    // Null keys are enough here because no case holds a plain password.
    const AppliedAssignments applied = ApplyAssignments(record, parsed.assignments, nullptr);
    if (c.refusal != nullptr) {
      EXPECT_TRUE(SameSource(applied.error, c.refusal)) << (applied.error.empty() ? "taken" : applied.error.source);
      EXPECT_EQ(applied.error.args, c.args);
      continue;
    }
    ASSERT_TRUE(applied.error.empty()) << applied.error.source;
    EXPECT_EQ(applied.alsoChanged, c.alsoChanged);
    EXPECT_TRUE(KeepsRecordRules(record));
    // Applying must leave the spare bits and the sealed password exactly as they were in the held
    // record.
    EXPECT_EQ(SpareBits(record), SpareBits(c.held));
    EXPECT_EQ(SealedPassword(record), SealedPassword(c.held));
    // An earlier assignment to a setting is overwritten by a later one. The reversed find_if
    // therefore returns the last assignment for the setting, and comparing addresses checks the
    // value only for that one.
    for (const Assignment& a : parsed.assignments) {
      const auto last = std::find_if(parsed.assignments.rbegin(), parsed.assignments.rend(),
                                     [&](const Assignment& b) { return b.setting == a.setting; });
      if (&*last == &a) {
        EXPECT_EQ(ValueOf(record, *a.setting), a.bytes[0]) << a.setting->name;
      }
    }
  }
}

TEST(SettingAssignment, APlainPasswordIsSealedAndASealedOneKeptAsGiven) {
  SettingsRecord record = MemoryMode();
  // A bare "password" is filled from text, and ApplyAssignments seals it with KEYS. Opening it
  // with the same keys gives the six bytes back, with the remaining bytes zero.
  ParsedAssignments parsed = Parse({"password"});
  ASSERT_TRUE(FillPlainPassword(parsed.assignments[0], "A1B2C3D4E5F6").empty());
  ASSERT_TRUE(ApplyAssignments(record, parsed.assignments, &KEYS).error.empty());
  EXPECT_EQ(OpenSealedPassword(record, KEYS), (std::array<std::uint8_t, PASSWORD_SIZE>{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}));
  EXPECT_EQ(record[offset::START_BLOCK], 4);  // not touched by the sealing

  // The sealed bytes, given after the plain password, are what the record ends up holding.
  const ParsedAssignments both = Parse({"password=a1b2c3d4e5f6", "passwordSealed=0011223344556677"});
  ASSERT_TRUE(ApplyAssignments(record, both.assignments, &KEYS).error.empty());
  EXPECT_EQ(SealedPassword(record), (SealedBytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77}));
}

// Sealed as soon as the keys are known, a plain password puts the same bytes into a record as one
// sealed while the record is built, keeps its place among the others, and leaves no plain byte.
TEST(SettingAssignment, APlainPasswordSealedAtOnceGivesTheSameRecord) {
  // The lists are a plain password with another setting, and then a plain and a sealed password in
  // each order.
  for (const std::vector<std::string>& texts :
       {std::vector<std::string>{"password=a1b2c3d4e5f6", "characterDelay=2"},
        std::vector<std::string>{"passwordSealed=0011223344556677", "password=a1b2c3d4e5f6"},
        std::vector<std::string>{"password=a1b2c3d4e5f6", "passwordSealed=0011223344556677"}}) {
    SCOPED_TRACE(texts.front());
    const ParsedAssignments parsed = Parse(texts);
    SettingsRecord later = MemoryMode();
    // Here the sealing happens inside ApplyAssignments, which is given the keys.
    ASSERT_TRUE(ApplyAssignments(later, parsed.assignments, &KEYS).error.empty());
    std::vector<Assignment> sealed = parsed.assignments;
    // SealPlainPasswords rewrites the plain password assignments in place, so applying the result
    // with null keys must give the same record.
    SealPlainPasswords(sealed, KEYS);
    SettingsRecord atOnce = MemoryMode();
    const AppliedAssignments applied = ApplyAssignments(atOnce, sealed, nullptr);
    ASSERT_TRUE(applied.error.empty());
    // None of these assignments makes the record rules change another setting.
    EXPECT_TRUE(applied.alsoChanged.empty());
    EXPECT_EQ(atOnce, later);
    for (const Assignment& a : sealed) {
      // After sealing, every assignment refers to a table setting; none is left with a null
      // setting.
      ASSERT_NE(a.setting, nullptr);
      if (a.setting->kind != SettingKind::Sealed) continue;
      const std::array<std::uint8_t, PASSWORD_SIZE> plain{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
      // Searches the sealed bytes for the first three plain bytes in a row.
      EXPECT_FALSE(std::search(a.bytes.begin(), a.bytes.end(), plain.begin(), plain.begin() + 3) != a.bytes.end());
    }
  }
}

// What the comparison of two records writes for a value is taken back as that value.
TEST(SettingAssignment, EveryValueAsWrittenIsTakenBack) {
  SettingsRecord odd;
  // Each byte is 0x9D * i + 0x0B cut to eight bits, so neighbouring bytes differ and no setting
  // sits on a uniform background.
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) odd[i] = static_cast<std::uint8_t>(0x9D * i + 0x0B);
  // The records are all zeros, the factory defaults, memory mode, and the varied pattern.
  for (const SettingsRecord& record : {SettingsRecord{}, MakeFactoryDefaults(), MemoryMode(), odd}) {
    for (const Setting& setting : SettingTable()) {
      // Builds NAME=VALUE from the value exactly as AssignableValue writes it, then parses that
      // text back.
      const std::string text = std::string(setting.name) + '=' + AssignableValue(record, setting);
      SCOPED_TRACE(text);
      const ParsedAssignments parsed = Parse({text});
      ASSERT_FALSE(parsed.Refused());
      ASSERT_EQ(parsed.assignments.size(), 1u);
      const Assignment& a = parsed.assignments[0];
      // The sealed password is checked across all eight bytes; every other setting is checked by
      // bytes[0] against ValueOf.
      if (setting.kind == SettingKind::Sealed) {
        const SealedBytes sealed = SealedPassword(record);
        EXPECT_TRUE(std::equal(sealed.begin(), sealed.end(), a.bytes.begin()));
      } else {
        EXPECT_EQ(a.bytes[0], ValueOf(record, setting));
      }
    }
  }
}

}  // namespace
}  // namespace cardsetup

// `set NAME=VALUE ...`: read, change, write, check; bad assignments send nothing; the plain
// password is sealed and never shown, not even in the --verbose trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"

namespace cardsetup::cli_testing {
namespace {

TEST(SetCommand, ChangesOnlyTheNamedSettings) {
  VirtualAccess access(DistinctRecord());
  // Covers each value form: decimal, 0x hex, yes/no, on, a single character, and 16 hex digits for
  // the sealed password.
  const CliResult r = RunCliWith(access, {"set", "characterDelay=7", "outputLength=0x20", "encrypted=no", "track2=yes",
                                          "track1EndSentinel=;", "rfidEndSentinel=0x0D", "decOutput=on", "rfidAutoRead=on",
                                          "passwordSealed=0011223344556677"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  SettingsRecord expected = DistinctRecord();
  expected[offset::CHAR_DELAY] = 7;
  expected[offset::OUTPUT_LENGTH] = 0x20;
  expected[offset::FLAGS_A] &= ~flags_a::ENCRYPTED;
  expected[offset::FLAGS_A] |= flags_a::RFID_AUTO_READ;
  expected[offset::TRACK_ENABLES] |= track_enables::TRACK2;
  expected[offset::TRACK1_END] = ';';
  expected[offset::RFID_END_SENTINEL] = 0x0D;
  expected[offset::FLAGS_B] |= flags_b::DEC_OUTPUT;
  // The eight sealed bytes are split: the first six go to the password field, the last two (0x66,
  // 0x77) to its tail.
  const std::uint8_t sealed[] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  std::copy_n(sealed, 6, expected.data() + offset::PASSWORD);
  std::copy_n(sealed + 6, 2, expected.data() + offset::PASSWORD_TAIL);
  EXPECT_EQ(access.reader.model().record, expected);
  // No correction is reported because the assignments satisfy the rules together: decOutput goes
  // only with rfidAutoRead, and both are turned on here.
  EXPECT_EQ(r.err.find("record rules"), std::string::npos) << r.err;
  // The record was read back after the write and matched.
  EXPECT_NE(r.out.find("it keeps them"), std::string::npos) << r.out;
}

TEST(SetCommand, BadAssignmentsNameTheSettingAndSendNothing) {
  // Each case pairs the arguments with a fragment standard error must contain; every one must be
  // refused before the reader is opened.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"set"}, "NAME=VALUE"},
      {{"set", "characterDelay"}, "\"characterDelay\" is not NAME=VALUE"},
      {{"set", "=5"}, "is not NAME=VALUE"},
      {{"set", "outLength=5"}, "unknown setting \"outLength\""},
      {{"set", "hex=00"}, "\"hex\" is not a setting"},
      {{"set", "flagsB=0x4E"}, "\"flagsB\" is not a setting"},
      {{"set", "reserved=255"}, "\"reserved\" is not a setting"},
      {{"set", "rfidCarriageReturn=1"}, "\"rfidCarriageReturn\" is not a setting"},
      {{"set", "characterDelay=256"}, "\"characterDelay\" takes a number from 0 to 255"},
      {{"set", "characterDelay=-1"}, "\"characterDelay\""},
      {{"set", "startBlock=0x100"}, "\"startBlock\""},
      {{"set", "track1=maybe"}, "\"track1\" takes true or false"},
      {{"set", "track1StartSentinel=ab"}, "\"track1StartSentinel\" takes one printable character"},
      {{"set", "passwordSealed=0011"}, "\"passwordSealed\" takes the eight sealed bytes"},
      {{"set", "characterDelay=3", "password=12345"}, "\"password\" takes the reading password as 12 hex digits"},
      {{"set", "crEndOfTrack1=true", "crEndOfPackage=true"}, "\"crEndOfTrack1\" and \"crEndOfPackage\" cannot both be on"},
      {{"set", "uidAutoRead=yes", "memoryAutoRead=yes"}, "\"memoryAutoRead\" and \"uidAutoRead\" cannot both be on"},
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

// A mistaken password is never repeated: not written without its '=', not as the sealed bytes.
TEST(SetCommand, AMistakeNeverRepeatsAPassword) {
  // Every case contains the password A1B2C3D4E5F6 whole or nearly whole, in a wrong form.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"set", "password:A1B2C3D4E5F6"}, "value 1 after set is not NAME=VALUE (it is not shown: it may hold a password)"},
      {{"set", "characterDelay=3", "A1B2C3D4E5F6"}, "value 2 after set is not NAME=VALUE"},
      {{"set", "passwordSealed=zzA1B2C3D4E5F6"}, "setting \"passwordSealed\" takes the eight sealed bytes"},
      {{"set", "passwordSealed=A1B2C3D4E5F6"}, "(the value given is not shown)"},
      {{"set", "password=A1B2C3D4E5F"}, "(the value given is not shown)"},
  };
  for (const auto& [args, fault] : cases) {
    SCOPED_TRACE(args.back());
    VirtualAccess access;
    const CliResult r = RunCliWith(access, args);
    EXPECT_EQ(r.code, EXIT_BAD_INPUT);
    EXPECT_NE(r.err.find(fault), std::string::npos) << r.err;
    // Any four-digit run of the password, e.g. "C3D4", in the error output fails the case, so a
    // partial echo is caught too.
    for (const char* piece : {"A1B2", "B2C3", "C3D4", "D4E5", "E5F6"}) EXPECT_EQ(r.err.find(piece), std::string::npos) << r.err;
    // A refused command prints nothing on standard output.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(access.reader.openAttempts(), 0);
  }
}

// What the record rules tie to a setting goes with it, and standard error names it.
TEST(SetCommand, ClearsWhatTheRecordRulesTieToTheChangedSettings) {
  SettingsRecord uid = DistinctRecord();
  // UID mode in place of memory mode, with the block fields zeroed, gives a held record the rules
  // accept in UID mode.
  uid[offset::FLAGS_B] = (uid[offset::FLAGS_B] & ~flags_b::MEMORY_AUTO_READ) | flags_b::UID_AUTO_READ;
  uid[offset::START_BLOCK] = uid[offset::BLOCK_COUNT] = 0;
  SettingsRecord bothModes = DistinctRecord();  // as another tool may leave it
  bothModes[offset::FLAGS_B] |= flags_b::UID_AUTO_READ;
  struct Case {
    SettingsRecord held;
    std::vector<std::string> args;
    std::function<void(SettingsRecord&)> expect;  // from `held`
    const char* cleared;
  };
  const Case cases[] = {
      {DistinctRecord(),
       {"set", "magCardAutoRead=false"},
       [](SettingsRecord& r) {
         r[offset::FLAGS_A] &= ~flags_a::MAG_AUTO_READ;
         r[offset::FLAGS_B] &= ~flags_b::OUTPUT_CHAR;
         // The end is CR_FLAGS + 1 because std::fill stops before its end pointer; the CR flags
         // byte is cleared too.
         std::fill(r.data() + offset::TRACK_ENABLES, r.data() + offset::CR_FLAGS + 1, 0);
       },
       "outputChar, track1, track3, track1StartSentinel, track2StartSentinel, track3StartSentinel, track1EndSentinel, "
       "track2EndSentinel, track3EndSentinel, crEndOfTrack1, crEndOfTrack3"},
      {DistinctRecord(),
       {"set", "uidAutoRead=true"},
       [](SettingsRecord& r) {
         // Turning UID reading on turns memory reading off and zeroes its start block and block
         // count.
         r[offset::FLAGS_B] = (r[offset::FLAGS_B] & ~flags_b::MEMORY_AUTO_READ) | flags_b::UID_AUTO_READ;
         r[offset::START_BLOCK] = r[offset::BLOCK_COUNT] = 0;
       },
       "memoryAutoRead, startBlock, blockCount"},
      {DistinctRecord(),
       {"set", "crEndOfPackage=on"},
       [](SettingsRecord& r) { r[offset::CR_FLAGS] = cr_flags::END_OF_PACKAGE; },
       "crEndOfTrack1, crEndOfTrack3"},
      // The two RFID modes are a radio pair, as on the form: selecting one deselects the other.
      {uid,
       {"set", "memoryAutoRead=true", "startBlock=4"},
       [](SettingsRecord& r) {
         // The reverse of the UID case: UID reading goes off, and startBlock=4 is taken because
         // memoryAutoRead is switched on in the same command.
         r[offset::FLAGS_B] = (r[offset::FLAGS_B] & ~flags_b::UID_AUTO_READ) | flags_b::MEMORY_AUTO_READ;
         r[offset::START_BLOCK] = 4;
       },
       "uidAutoRead"},
      {bothModes,
       {"set", "memoryAutoRead=yes"},
       [](SettingsRecord& r) { r[offset::FLAGS_B] &= ~flags_b::UID_AUTO_READ; },
       "uidAutoRead"},
  };
  // Each case is traced by its first assignment.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    VirtualAccess access(c.held);
    const CliResult r = RunCliWith(access, c.args);
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    // The expected record starts from what the reader held, then takes the case's changes.
    SettingsRecord expected = c.held;
    c.expect(expected);
    EXPECT_EQ(access.reader.model().record, expected);
    // The cleared settings must appear in exactly this order, ending the line.
    EXPECT_NE(r.err.find(std::string("cleared with these changes on reader 1, as the record rules require: ") + c.cleared + "\n"),
              std::string::npos)
        << r.err;
  }
}

// A setting the rules would clear again at once is refused, naming the setting it depends on, and
// nothing is sent; the command's own assignments count before the reader's record does.
TEST(SetCommand, RefusesWhatTheRecordRulesWouldUndo) {
  // The same record the rules leave after magCardAutoRead=false in the test above.
  SettingsRecord magOff = DistinctRecord();
  magOff[offset::FLAGS_A] &= ~flags_a::MAG_AUTO_READ;
  magOff[offset::FLAGS_B] &= ~flags_b::OUTPUT_CHAR;
  std::fill(magOff.data() + offset::TRACK_ENABLES, magOff.data() + offset::CR_FLAGS + 1, 0);
  SettingsRecord package = DistinctRecord();
  package[offset::CR_FLAGS] = cr_flags::END_OF_PACKAGE;
  SettingsRecord uid = DistinctRecord();
  // The UID-mode record from the test above.
  uid[offset::FLAGS_B] = (uid[offset::FLAGS_B] & ~flags_b::MEMORY_AUTO_READ) | flags_b::UID_AUTO_READ;
  uid[offset::START_BLOCK] = uid[offset::BLOCK_COUNT] = 0;
  SettingsRecord bothModes = DistinctRecord();  // as another tool may leave it
  bothModes[offset::FLAGS_B] |= flags_b::UID_AUTO_READ;
  const struct {
    SettingsRecord held;
    std::vector<std::string> args;
    const char* fault;
  } cases[] = {
      {magOff, {"set", "track1StartSentinel=%"}, "setting \"track1StartSentinel\" goes only with \"magCardAutoRead\" on, and it is off"},
      {DistinctRecord(), {"set", "magCardAutoRead=false", "track1=true"}, "setting \"track1\" goes only with \"magCardAutoRead\" on"},
      {package, {"set", "crEndOfTrack2=true"}, "setting \"crEndOfTrack2\" cannot be on while \"crEndOfPackage\" is on"},
      {uid, {"set", "startBlock=4"}, "setting \"startBlock\" goes only with \"memoryAutoRead\" on, and it is off"},
      {bothModes, {"set", "startBlock=4"}, "setting \"startBlock\" cannot be on while \"uidAutoRead\" is on"},
      {DistinctRecord(), {"set", "decOutput=true"}, "setting \"decOutput\" goes only with \"rfidAutoRead\" on"},
      {DistinctRecord(), {"set", "rfidStartSentinelOn=false", "rfidStartSentinel=["}, "setting \"rfidStartSentinel\" goes only with \"rfidStartSentinelOn\" on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    VirtualAccess access(c.held);
    const CliResult r = RunCliWith(access, c.args);
    EXPECT_EQ(r.code, EXIT_BAD_INPUT);
    // Each refusal is prefixed with the reader it concerns.
    EXPECT_NE(r.err.find(std::string("reader 1: ") + c.fault), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was sent"), std::string::npos) << r.err;
    // Nothing at all reached the reader, not even the valid part of the command.
    EXPECT_FALSE(access.reader.model().lastReceivedRecord);
  }
  // With its master switched on in the same command, the setting is taken.
  VirtualAccess access(magOff);
  // Master and dependent in one command: the master's new value counts, so the sentinel is taken.
  const CliResult r = RunCliWith(access, {"set", "magCardAutoRead=true", "track1StartSentinel=%"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  SettingsRecord expected = magOff;
  // Only these two bytes change; the track enables and CR flags stay zero as in magOff.
  expected[offset::FLAGS_A] |= flags_a::MAG_AUTO_READ;
  expected[offset::TRACK1_START] = '%';
  EXPECT_EQ(access.reader.model().record, expected);
}

// Upper-cases the text so the checks find the password whatever case it was typed or printed in;
// the cast to unsigned char keeps the argument in the range std::toupper accepts.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

TEST(SetCommand, ThePlainPasswordIsSealedAndNeverShown) {
  // The seal keys come from the environment, so the seal expected below uses the same keys
  // LoadSealKeys returns to the program.
  ScopedVariable key(DEVICE_KEY_VARIABLE, "133457799BBCDFF1");
  ScopedVariable filler(SEAL_FILLER_VARIABLE, "A55A");
  const auto keys = LoadSealKeys();
  ASSERT_TRUE(keys.keys);
  SettingsRecord uidMode = DistinctRecord();
  uidMode[offset::FLAGS_B] = (uidMode[offset::FLAGS_B] & ~flags_b::MEMORY_AUTO_READ) | flags_b::UID_AUTO_READ;
  uidMode[offset::START_BLOCK] = uidMode[offset::BLOCK_COUNT] = 0;
  // The password is set once with memory mode held and once with UID mode held.
  for (const SettingsRecord& held : {DistinctRecord(), uidMode}) {  // memory mode, then UID mode
    // The trace shows the held flags byte, telling the two runs apart.
    SCOPED_TRACE(held[offset::FLAGS_B]);
    VirtualAccess access(held);
    const CliResult r = RunCliWith(access, {"--verbose", "set", "password=a1b2c3d4e5f6"});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    SettingsRecord expected = held;
    // Writing the plain bytes and sealing with the same keys gives the record the reader must hold
    // only if the program sealed it the same way.
    const std::uint8_t plain[] = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
    std::copy_n(plain, 6, expected.data() + offset::PASSWORD);
    SealPassword(expected, *keys.keys);
    EXPECT_EQ(access.reader.model().record, expected);
    // The trace must show the outgoing write, so the checks below search a trace that really ran.
    EXPECT_NE(r.err.find(" out 00 02 00 1C 0C 16"), std::string::npos) << "the trace shows the write\n" << r.err;
    // Both streams together, upper-cased, so "a1b2c3" as typed would be found as "A1B2C3".
    const std::string all = Upper(r.out + r.err);
    // Each three-byte run of the password is searched for both run together and spaced as a hex
    // dump prints it.
    for (const char* shown : {"A1B2C3", "B2C3D4", "C3D4E5", "D4E5F6", "A1 B2 C3", "B2 C3 D4", "C3 D4 E5", "D4 E5 F6"}) {
      EXPECT_EQ(all.find(shown), std::string::npos) << shown;
    }
  }
  VirtualAccess access(DistinctRecord());
  // A bad password is refused without repeating it.
  const CliResult bad = RunCliWith(access, {"set", "password=a1b2c3d4e5fz"});
  EXPECT_EQ(bad.code, EXIT_BAD_INPUT);
  // The refusal must not repeat the start of the password either.
  EXPECT_EQ(Upper(bad.err).find("A1B2C3"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace cardsetup::cli_testing

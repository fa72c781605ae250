// `defaults` and `write`: what reaches the reader, the three attempts, pacing, and how each
// kind of failure ends, for these and for `read`.
#include <gtest/gtest.h>

#include <set>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "link/reader_protocol.h"
#include "session/reader_exchange.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"
#include "cli/settings_source.h"
#include "settings/profile.h"
#include "settings/settings_file.h"

namespace cardsetup::cli_testing {
namespace {

SettingsRecord SealedFactory(const SealKeys& keys) {
  SettingsRecord record = MakeFactoryDefaults();
  SealPassword(record, keys);
  return record;
}

TEST(DefaultsCommand, SendsTheFactoryRecordSealedWithTheProgramsKeys) {
  const auto keys = LoadSealKeys();
  ASSERT_TRUE(keys.keys) << keys.error;
  VirtualAccess access;
  const CliResult r = RunCliWith(access, {"defaults"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  ASSERT_TRUE(access.reader.model().lastReceivedRecord);
  EXPECT_EQ(*access.reader.model().lastReceivedRecord, SealedFactory(*keys.keys));
  EXPECT_NE(r.out.find("Sent the factory settings to reader 1"), std::string::npos) << r.out;
}

TEST(DefaultsCommand, SealsWithTheKeyFromTheEnvironment) {
  ScopedVariable key(DEVICE_KEY_VARIABLE, "0123456789ABCDEF");
  ScopedVariable filler(SEAL_FILLER_VARIABLE, "A5A5");
  SealKeys keys;
  keys.deviceKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  keys.sealFiller = {0xA5, 0xA5};
  VirtualAccess access;
  ASSERT_EQ(RunCliWith(access, {"defaults"}).code, EXIT_DONE);
  ASSERT_TRUE(access.reader.model().lastReceivedRecord);
  EXPECT_EQ(*access.reader.model().lastReceivedRecord, SealedFactory(keys));
  EXPECT_NE(*access.reader.model().lastReceivedRecord, SealedFactory(BuildTimeSealKeys()));
}

TEST(DefaultsCommand, MalformedKeyIsNamedAndNothingIsSent) {
  ScopedVariable key(DEVICE_KEY_VARIABLE, "not a key");
  VirtualAccess access;
  const CliResult r = RunCliWith(access, {"defaults"});
  EXPECT_EQ(r.code, EXIT_BAD_INPUT);
  EXPECT_NE(r.err.find(DEVICE_KEY_VARIABLE), std::string::npos) << r.err;
  EXPECT_EQ(access.reader.openAttempts(), 0);
}

// A "Card setup.txt" always has the output length and five flags cleared: those stay as the
// reader holds them, and standard error says so; everything else comes from the file. The record
// sent keeps the record rules: the reader's "Dec Output enable" goes with the file's RFID reading off.
TEST(WriteCommand, SendsASavedFileKeepingWhatTheFileCannotCarry) {
  TempFolder folder;
  const std::string path = (folder.path() / SETTINGS_FILE_NAME).string();
  SettingsRecord saved = DistinctRecord();  // Encrypted, Output_Char and Out Length 255 set
  ASSERT_EQ(WriteSettingsFile(saved, path), SaveResult::Saved);
  SettingsRecord held = MakeFactoryDefaults();
  held[offset::OUTPUT_LENGTH] = 32;
  held[offset::FLAGS_A] |= flags_a::KEY_DIVERSIFY;
  held[offset::FLAGS_B] |= flags_b::REVERSE_OUTPUT | flags_b::DEC_OUTPUT;
  held[offset::RESERVED] = 0x5A;  // no setting's: kept too
  VirtualAccess access(held);
  const CliResult r = RunCliWith(access, {"write", path});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  SettingsRecord expected = saved;
  expected[offset::OUTPUT_LENGTH] = 32;
  expected[offset::FLAGS_A] = (saved[offset::FLAGS_A] & ~flags_a::ENCRYPTED) | flags_a::KEY_DIVERSIFY;
  expected[offset::FLAGS_B] = (saved[offset::FLAGS_B] & ~flags_b::OUTPUT_CHAR) | flags_b::REVERSE_OUTPUT;
  expected[offset::RESERVED] = 0x5A;
  ASSERT_TRUE(access.reader.model().lastReceivedRecord);
  EXPECT_EQ(*access.reader.model().lastReceivedRecord, expected);
  EXPECT_NE(r.err.find("Key Diversify yes, Encrypted no, Dec Output enable yes, Output_Char no, Reverse output yes, "
                       "Out Length 32"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("settings outside the record rules, corrected for reader 1: decOutput\n"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("Read back from reader 1: it keeps them."), std::string::npos) << r.out;
}

// The pacing query opens the reader once (after the read of `defaults`, whose password is sealed
// here); then the send may take three opens.
TEST(SendCommands, FailedSendsAreRepeatedUpToThreeTimesWithTheSameRecord) {
  TempFolder folder;
  const std::string profile = folder.File("profile.json", ProfileText(DistinctRecord()));
  const struct {
    std::vector<std::string> args;
    std::set<int> firstTwoSends;
    int opens;  // the read, if any, the query, then the third send
  } cases[] = {
      {{"defaults", "--no-verify"}, {3, 4}, 3},
      {{"write", profile, "--no-verify"}, {2, 3}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    VirtualAccess access;
    FailingOpens flaky(access.reader, c.firstTwoSends);  // these find no reader
    access.front = &flaky;
    const CliResult r = RunCliWith(access, c.args);
    EXPECT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_EQ(access.reader.opens(), c.opens);
    EXPECT_TRUE(access.reader.model().lastReceivedRecord);
  }
}

TEST(SendCommands, AskForPacingFirstAndPaceTheSendWhenTheReaderNeedsIt) {
  for (const std::uint8_t pacing : {std::uint8_t{0x00}, std::uint8_t{0x02}}) {
    SCOPED_TRACE(static_cast<int>(pacing));
    VirtualAccess access;
    access.reader.model().pacingByte = pacing;
    ASSERT_EQ(RunCliWith(access, {"defaults", "--no-verify", "--no-history"}).code, EXIT_DONE);
    // After the read's settling pause the record goes out in four full pieces, each followed by
    // the pause when pacing is on.
    EXPECT_EQ(access.clock.NowMs(), READ_SETTLE_MS + (pacing == 0 ? 0u : 4u * PACING_PAUSE_MS));
  }
}

struct FailureCase {
  const char* name;
  std::vector<std::string> args;  // "FILE" stands for a good settings file, "PROFILE" for a profile
  int fault;                      // 0 unplugged, 1 silent, 2 reader status 0x15
  int exitCode;
  const char* statusText;
  int openAttempts;  // a send that reads the reader first (for the history, for what a "Card
                     // setup.txt" cannot carry, for the password it replaces): one attempt
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTest, EndsWithTheExitCodeAndTheStatusInHex) {
  const FailureCase& c = GetParam();
  TempFolder folder;
  std::vector<std::string> args = c.args;
  for (std::string& arg : args) {
    if (arg == "FILE") arg = folder.File("settings.txt", SettingsFileText(DistinctRecord()));
    if (arg == "PROFILE") arg = folder.File("profile.json", ProfileText(DistinctRecord()));
  }
  VirtualAccess access;
  if (c.fault == 0) access.reader.Unplug();
  if (c.fault == 1) access.reader.faults.silent = true;
  if (c.fault == 2) access.reader.model().status = 0x15;

  const CliResult r = RunCliWith(access, args);
  EXPECT_EQ(r.code, c.exitCode);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(c.statusText), std::string::npos) << r.err;
  EXPECT_EQ(access.reader.openAttempts(), c.openAttempts);
  if (c.fault == 0) {
    EXPECT_NE(r.err.find("is it plugged in, and may this user open it?"), std::string::npos);
  }
  EXPECT_EQ(access.reader.openHandles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ReaderFailures, FailureTest,
    ::testing::Values(FailureCase{"ReadNoReader", {"read"}, 0, EXIT_NO_READER, "status 0xF1", 1},
                      FailureCase{"ReadLinkFailure", {"read"}, 1, EXIT_LINK_FAILED, "status 0xFF", 1},
                      FailureCase{"ReadReaderStatus", {"read"}, 2, EXIT_READER_STATUS, "status 0x15", 1},
                      FailureCase{"DefaultsNoReader", {"defaults"}, 0, EXIT_NO_READER, "status 0xF1", 1},
                      FailureCase{"DefaultsLinkFailure", {"defaults"}, 1, EXIT_LINK_FAILED, "status 0xFF", 1},
                      FailureCase{"DefaultsReaderStatus", {"defaults"}, 2, EXIT_READER_STATUS, "status 0x15", 1},
                      // Without the history a profile is sent without reading first: the pacing query and three sends.
                      FailureCase{"ProfileNoReader", {"write", "PROFILE", "--no-history"}, 0, EXIT_NO_READER, "status 0xF1", 4},
                      FailureCase{"ProfileLinkFailure", {"write", "PROFILE", "--no-history"}, 1, EXIT_LINK_FAILED, "status 0xFF", 4},
                      FailureCase{"ProfileReaderStatus", {"write", "PROFILE", "--no-history"}, 2, EXIT_READER_STATUS, "status 0x15", 4},
                      FailureCase{"WriteNoReader", {"write", "FILE"}, 0, EXIT_NO_READER, "status 0xF1", 1},
                      FailureCase{"WriteLinkFailure", {"write", "FILE"}, 1, EXIT_LINK_FAILED, "status 0xFF", 1},
                      FailureCase{"WriteReaderStatus", {"write", "FILE"}, 2, EXIT_READER_STATUS, "status 0x15", 1}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cardsetup::cli_testing

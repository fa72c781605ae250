// A settings file given to `write` and `show`: bad files are refused before anything is sent,
// and the password is never shown other than sealed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "settings/hex_text.h"
#include "settings/password_seal.h"
#include "settings/settings_file.h"
#include "settings/settings_file_kind.h"

namespace cardsetup::cli_testing {
namespace {

// Checks that `write` and `show` refuse a malformed settings file and that `show` prints a saved
// password only in its sealed form. A refused file must give the bad-input exit code, no standard
// output, and a message naming both the path and the fault. The reader must see no open attempt.
// Each bad file is one good record's text with a single spot damaged, so each case breaks just one
// rule. For the password case, a known password is sealed with the loaded keys and saved. Both
// output forms are then searched, upper-cased, for any trace of the plain bytes.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// One malformed file. The name labels both the temporary file and the trace, content is written as
// it stands, and fault only has to appear somewhere in the error text.
struct BadFile {
  const char* name;
  std::string content;
  const char* fault;  // part of the message that names what is wrong
};

// Every variant starts from the same good text. Cutting one character is expected to give 67 bytes
// and adding two to give 70, so the good text counts as 68 bytes.
std::vector<BadFile> BadFiles() {
  const std::string good = SettingsFileText(DistinctRecord());
  std::string badHeader = good;
  // The good text starts with "CARD SETUP", so index 4 is its space and the header now reads
  // CARD_SETUP.
  badHeader[4] = '_';
  std::string badHex = good;
  // Index 30 counts from zero, while the message counts from one, hence "character 31".
  badHex[30] = 'G';
  std::string badCheck = good;
  // Swapping the last digit between '0' and '1' keeps it a hex digit whatever it was, so only the
  // check byte can fail.
  badCheck.back() = badCheck.back() == '0' ? '1' : '0';
  std::string reserved = good;
  // '1' is still a hex digit, so the text stays well formed and only the rule that the reserved
  // bytes are zero is broken.
  reserved[63] = '1';
  // Neither is plain text that is not JSON. TooLarge pads past MOST_SETTINGS_FILE_BYTES, so it
  // exceeds that bound whatever the good text's length.
  return {
      {"TooShort", good.substr(0, good.size() - 1), "67 bytes long"},
      {"TooLong", good + "00", "70 bytes long"},
      {"BadHeader", badHeader, "does not start with \"CARD SETUP\""},
      {"BadHexDigit", badHex, "character 31 is not a hex digit"},
      {"BadCheckByte", badCheck, "check byte"},
      {"ReservedNotZero", reserved, "reserved bytes"},
      {"Neither", "Reader settings, as a note:\n" + std::string(80, '-') + "\n", "neither a profile (JSON) nor a settings file"},
      {"TooLarge", good + std::string(MOST_SETTINGS_FILE_BYTES, '0'), "larger than any settings file or profile"},
  };
}

// Each file is tried with both commands, each in a fresh VirtualAccess, so openAttempts counts
// only that one run.
TEST(SettingsFileCommands, BadFilesAreNamedAndNothingIsSent) {
  TempFolder folder;
  for (const BadFile& bad : BadFiles()) {
    const std::string path = folder.File(std::string(bad.name) + ".txt", bad.content);
    for (const char* command : {"write", "show"}) {
      SCOPED_TRACE(std::string(bad.name) + " " + command);
      VirtualAccess access;
      const CliResult r = RunCliWith(access, {command, path});
      EXPECT_EQ(r.code, EXIT_BAD_INPUT);
      EXPECT_EQ(r.out, "");
      EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(bad.fault), std::string::npos) << r.err;
      // Only write is held to saying that nothing was sent.
      if (std::string(command) == "write") {
        EXPECT_NE(r.err.find("nothing was sent"), std::string::npos) << r.err;
      }
      EXPECT_EQ(access.reader.openAttempts(), 0);
    }
  }
}

// A path that does not exist is bad input too, not a missing reader, and no open is attempted.
TEST(SettingsFileCommands, MissingFileIsBadInput) {
  TempFolder folder;
  VirtualAccess access;
  const CliResult r = RunCliWith(access, {"write", (folder.path() / "absent.txt").string()});
  EXPECT_EQ(r.code, EXIT_BAD_INPUT);
  EXPECT_NE(r.err.find("cannot open"), std::string::npos) << r.err;
  EXPECT_EQ(access.reader.openAttempts(), 0);
}

TEST(ShowCommand, DecodesASavedFileWithoutAReader) {
  TempFolder folder;
  // A CRLF after the text must still be accepted as a settings file.
  const std::string path = folder.File("Card setup.txt", SettingsFileText(DistinctRecord()) + "\r\n");
  VirtualAccess access;
  const CliResult r = RunCliWith(access, {"show", path, "--json"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_NE(r.out.find("\"passwordSealed\": \"31425364758697A8\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"startBlock\": 200"), std::string::npos);
  // Its password bytes were not sealed under our key: said beside the JSON, not in it.
  EXPECT_EQ(r.err, "card-setup-cli: passwordSealedUnderOtherKey: the password is sealed under another key than this program's\n");
  EXPECT_EQ(access.reader.openAttempts(), 0);
}

// A distinctive password sealed into a saved file: its sealed bytes are shown, its plain bytes
// nowhere, in either form of output.
TEST(ShowCommand, ShowsThePasswordOnlySealed) {
  // Sealing needs this program's keys; if they cannot be loaded, the error explains why.
  const auto keys = LoadSealKeys();
  ASSERT_TRUE(keys.keys) << keys.error;
  SettingsRecord record = MakeFactoryDefaults();
  record[offset::FLAGS_B] = flags_b::MEMORY_AUTO_READ;
  const std::uint8_t password[PASSWORD_SIZE] = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
  std::copy_n(password, PASSWORD_SIZE, record.data() + offset::PASSWORD);
  SealPassword(record, *keys.keys);
  // The sealed password shown is eight bytes: the six at PASSWORD, then the two at PASSWORD_TAIL,
  // in that order.
  std::uint8_t sealedBytes[8];
  std::copy_n(record.data() + offset::PASSWORD, 6, sealedBytes);
  std::copy_n(record.data() + offset::PASSWORD_TAIL, 2, sealedBytes + 6);
  const std::string sealed = BytesToHex(sealedBytes);

  TempFolder folder;
  const std::string path = (folder.path() / SETTINGS_FILE_NAME).string();
  ASSERT_EQ(WriteSettingsFile(record, path), SaveResult::Saved);
  // The empty string stands for the plain form and is not passed as an argument.
  for (const char* json : {"", "--json"}) {
    SCOPED_TRACE(json);
    VirtualAccess access;
    std::vector<std::string> args{"show", path};
    if (*json != '\0') args.push_back(json);
    const CliResult r = RunCliWith(access, args);
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_NE(r.out.find(sealed), std::string::npos) << r.out;
    // Upper-casing both streams catches the plain bytes even if they were printed in lower-case
    // hex.
    const std::string all = Upper(r.out + r.err);
    // The bytes are searched whole, spaced and in halves, so a partial or differently spaced leak
    // also fails.
    for (const char* plain : {"A1B2C3D4E5F6", "A1 B2 C3 D4 E5 F6", "A1B2C3", "D4E5F6"}) {
      EXPECT_EQ(all.find(plain), std::string::npos) << plain << " in\n" << r.out;
    }
  }
}

}  // namespace
}  // namespace cardsetup::cli_testing

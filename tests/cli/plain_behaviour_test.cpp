// Scriptable behaviour: --version, the placeholder warning, CARD_SETUP_READER, the system's
// reasons for file faults, a failing standard output, `list --json`.
#include <gtest/gtest.h>

#include <hidapi.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <sstream>

#include "cli/exit_codes.h"
#include "cli/run_cli.h"
#include "cli_fixture.h"
#include "link/reader_directory.h"
#include "settings/password_seal.h"
#include "settings/profile.h"
#include "settings/seal_keys.h"

namespace cardsetup::cli_testing {
namespace {

// This runs first with neither variable set, when both sources must read as the built-in
// placeholder, and then with both set from the environment.
TEST(Version, NamesVersionsAndWhereTheKeyComesFromButNotTheKey) {
  {
    ScopedVariable key(DEVICE_KEY_VARIABLE, nullptr);
    ScopedVariable filler(SEAL_FILLER_VARIABLE, nullptr);
    VirtualAccess access;
    const CliResult r = RunCliWith(access, {"--version"});
    EXPECT_EQ(r.code, EXIT_DONE);
    // Comparing from position 0 makes the output start with the program name and a version
    // beginning with 1.
    EXPECT_EQ(r.out.rfind("card-setup-cli 1.", 0), 0u) << r.out;
    // The version named must be that of the hidapi library linked into this test.
    EXPECT_NE(r.out.find(std::string("hidapi ") + hid_version_str()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sealing key: built-in placeholder; seal filler: built-in placeholder"), std::string::npos) << r.out;
  }
  ScopedVariable key(DEVICE_KEY_VARIABLE, "133457799BBCDFF1");
  ScopedVariable filler(SEAL_FILLER_VARIABLE, "A55A");
  VirtualAccess access;
  const CliResult r = RunCliWith(access, {"--version"});
  EXPECT_NE(r.out.find("sealing key: environment; seal filler: environment"), std::string::npos) << r.out;
  // Neither the whole key, its first eight digits nor the filler may appear anywhere in the
  // output.
  for (const char* secret : {"133457799BBCDFF1", "13345779", "A55A"}) EXPECT_EQ(r.out.find(secret), std::string::npos);
  // Printing the version never opens the reader.
  EXPECT_EQ(access.reader.openAttempts(), 0);
}

// The next search starts one character past each match, so overlapping matches are counted too.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// This is matched as a substring, so the program prefix and the rest of the line do not affect the
// count.
constexpr char PLACEHOLDER_WARNING[] = "warning: the password sealing key and filler are the built-in placeholders";

// The warning comes once a password sealed under the placeholder goes out, not for a reader's own
// sealed password sent back unchanged, nor for one another key sealed.
TEST(PlaceholderWarning, OnlyWhenAPasswordSealedUnderThePlaceholderGoesOut) {
  ScopedVariable key(DEVICE_KEY_VARIABLE, nullptr);
  ScopedVariable filler(SEAL_FILLER_VARIABLE, nullptr);
  // With both variables unset, the assertion makes sure the placeholders are in force, so each
  // case below has a placeholder to warn of.
  const SealKeysResult placeholder = LoadSealKeys();
  ASSERT_TRUE(placeholder.keys && placeholder.placeholderInForce()) << placeholder.error;
  SettingsRecord sealedHere = DistinctRecord();  // memory reading on
  // sealedHere holds a password sealed under the placeholder. sealedElsewhere keeps
  // DistinctRecord's own sealed bytes, which the next line shows the placeholder cannot open.
  SealPassword(sealedHere, *placeholder.keys);
  SettingsRecord sealedElsewhere = DistinctRecord();
  ASSERT_FALSE(OpenSealedPassword(sealedElsewhere, *placeholder.keys));
  TempFolder folder;
  const std::string readersOwn = folder.File("own.json", ProfileText(sealedHere));
  const std::string elsewhere = folder.File("elsewhere.json", ProfileText(sealedElsewhere));
  // Each case gives the record the virtual reader holds before the command and whether exactly one
  // warning or none is expected.
  const struct {
    const char* name;
    SettingsRecord held;
    std::vector<std::string> args;
    bool warned;
  } cases[] = {
      {"defaults", sealedElsewhere, {"defaults"}, true},
      {"a password set", sealedHere, {"set", "password=a1b2c3d4e5f6"}, true},
      {"another setting: the reader's own password sent back", sealedHere, {"set", "characterDelay=9"}, false},
      {"the reader's own profile written back", sealedHere, {"write", readersOwn}, false},
      {"a profile sealed here written to another reader", sealedElsewhere, {"write", readersOwn}, true},
      {"a profile sealed under another key", sealedHere, {"write", elsewhere}, false},
      {"reading", sealedHere, {"read"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualAccess access(c.held);
    const CliResult r = RunCliWith(access, c.args);
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_EQ(Count(r.err, PLACEHOLDER_WARNING), c.warned ? 1u : 0u) << r.err;
  }

  // Once for a command, however many readers it goes to; not at all once the keys are set.
  FleetAccess fleet;
  // Three readers in one --all run must still produce one warning.
  for (int i = 0; i < 3; ++i) fleet.Add();
  const CliResult all = RunCliWith(fleet, {"--all", "defaults"});
  ASSERT_EQ(all.code, EXIT_DONE) << all.err;
  EXPECT_EQ(Count(all.err, PLACEHOLDER_WARNING), 1u) << all.err;
  // Once both key and filler come from the environment, no warning of any kind may appear.
  ScopedVariable setKey(DEVICE_KEY_VARIABLE, "133457799BBCDFF1");
  ScopedVariable setFiller(SEAL_FILLER_VARIABLE, "A55A");
  VirtualAccess access;
  const CliResult keysSet = RunCliWith(access, {"defaults"});
  ASSERT_EQ(keysSet.code, EXIT_DONE) << keysSet.err;
  EXPECT_EQ(keysSet.err.find("warning:"), std::string::npos) << keysSet.err;
}

// Each value is refused: a capital letter, another word, an empty value and a trailing space.
// Every command stops before it opens a reader.
TEST(ReaderVariable, OnlyVirtualOrUnset) {
  for (const char* value : {"Virtual", "real", "", "virtual "}) {
    SCOPED_TRACE(value);
    ScopedVariable choice(READER_VARIABLE, value);
    for (const char* command : {"list", "read", "defaults"}) {
      VirtualAccess access;
      const CliResult r = RunCliWith(access, {command});
      EXPECT_EQ(r.code, EXIT_BAD_INPUT);
      EXPECT_NE(r.err.find("CARD_SETUP_READER may only be \"virtual\""), std::string::npos) << r.err;
      EXPECT_EQ(access.reader.openAttempts(), 0);
    }
  }
}

// Each command is given a missing file and then a folder, and the message must carry the path,
// "cannot" and the system's own reason.
TEST(FileFaults, SayTheSystemsReason) {
  TempFolder folder;
  const std::pair<std::string, const char*> cases[] = {
      {(folder.path() / "absent.txt").string(), "No such file or directory"},
      {folder.path().string(), "Is a directory"},
  };
  for (const auto& [path, reason] : cases) {
    for (const char* command : {"write", "show", "watch"}) {
      SCOPED_TRACE(std::string(command) + " " + path);
      VirtualAccess access;
      const CliResult r = RunCliWith(access, {command, path});
      EXPECT_EQ(r.code, EXIT_BAD_INPUT);
      EXPECT_NE(r.err.find(path + ": cannot "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
      EXPECT_EQ(access.reader.openAttempts(), 0);
    }
  }
}

// A stream that takes nothing, as a full disk would.
class FullBuffer : public std::streambuf {
 protected:
  // No buffer is set, so every character comes here. Setting errno and returning eof makes the
  // stream fail as a full disk would, and the program can then report the system's reason.
  int_type overflow(int_type) override {
    errno = ENOSPC;
    return traits_type::eof();
  }
};

// It is checked both for a command that never touches a reader and for a read whose JSON fails to
// go out.
TEST(FailedOutput, IsExitOneWithTheReason) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"help"}, std::vector<std::string>{"read", "--json"}}) {
    SCOPED_TRACE(args[0]);
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    VirtualAccess access;
    // RunCli is called directly so that the test can supply its own failing output stream.
    EXPECT_EQ(RunCli(args, out, err, access), EXIT_BAD_INPUT);
    EXPECT_NE(err.str().find("writing to standard output failed: No space left on device"), std::string::npos) << err.str();
  }
}

TEST(ListCommand, JsonGivesEveryInterface) {
  VirtualAccess access;
  // The first interface is openable, with index 1 and serial A17; the second has no index in the
  // JSON and is not openable.
  access.listed = {Listed("/dev/hidraw3", 1, "A17"), Listed("/dev/hidraw5", 0)};
  access.listed[0].manufacturer = "Maker";
  access.listed[0].product = "Card Reader";
  const CliResult r = RunCliWith(access, {"list", "--json"});
  EXPECT_EQ(r.code, EXIT_DONE);
  const QJsonArray list = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
  ASSERT_EQ(list.size(), 2) << r.out;
  const QJsonObject first = list[0].toObject();
  EXPECT_EQ(first["index"].toInt(), 1);
  EXPECT_EQ(first["path"].toString(), "/dev/hidraw3");
  EXPECT_EQ(first["manufacturer"].toString(), "Maker");
  EXPECT_EQ(first["product"].toString(), "Card Reader");
  EXPECT_EQ(first["serial"].toString(), "A17");
  EXPECT_TRUE(first["openable"].toBool());
  // An interface that cannot be opened gets a null index rather than a number.
  EXPECT_TRUE(list[1].toObject()["index"].isNull());
  EXPECT_FALSE(list[1].toObject()["openable"].toBool());

  // In the text form, the index, path, manufacturer with product, and serial are separated by two
  // spaces.
  const CliResult text = RunCliWith(access, {"list"});
  EXPECT_NE(text.out.find("1  /dev/hidraw3  Maker Card Reader  serial A17\n"), std::string::npos) << text.out;
}

}  // namespace
}  // namespace cardsetup::cli_testing

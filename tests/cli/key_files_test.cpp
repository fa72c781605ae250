// The sealing key from the configuration files: the user's over the system's, the environment over
// both; what seals the password, named by --version (never the key); a malformed value stops every
// command that seals, naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"

namespace cardsetup::cli_testing {
namespace {

// Configuration folders of the test's own, and neither value in the environment.
class KeyFiles : public ::testing::Test {
 protected:
  // The configuration file under folder ("home" for the user's, "system" for the system's).
  std::string ConfigFile(const std::string& folder, const std::string& content) {
    std::filesystem::create_directories(scratch_.path() / folder / "card-setup");
    const std::string file = scratch_.File(folder + "/card-setup/card-setup.conf", content);
    // Readable by its owner alone, as a key file should be: one every user can read draws a warning.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return file;
  }

 private:
  TempFolder scratch_;
  ScopedVariable home_{"XDG_CONFIG_HOME", (scratch_.path() / "home").c_str()};
  ScopedVariable system_{"XDG_CONFIG_DIRS", (scratch_.path() / "system").c_str()};
  ScopedVariable key_{DEVICE_KEY_VARIABLE, nullptr};
  ScopedVariable filler_{SEAL_FILLER_VARIABLE, nullptr};
};

TEST_F(KeyFiles, TheFilesSealThePasswordAndVersionNamesThem) {
  const std::string system = ConfigFile("system", "[Sealing]\nDeviceKey=0123456789ABCDEF\nSealFiller=F00D\n");
  const std::string user = ConfigFile("home", "; this desk's key\n[Sealing]\nDeviceKey=133457799BBCDFF1\n");
  VirtualAccess access(DistinctRecord());
  const CliResult version = RunCliWith(access, {"--version"});
  EXPECT_NE(version.out.find("sealing key: user configuration file " + user + "; seal filler: system configuration file " +
                             system + "\n"),
            std::string::npos)
      << version.out;
  for (const char* secret : {"133457799BBCDFF1", "0123456789ABCDEF", "F00D"}) {
    EXPECT_EQ(version.out.find(secret), std::string::npos) << secret;
  }

  const CliResult set = RunCliWith(access, {"set", "password=a1b2c3d4e5f6"});
  ASSERT_EQ(set.code, EXIT_DONE) << set.err;
  EXPECT_EQ(set.err.find("warning"), std::string::npos) << set.err;
  const SealKeys fileKeys{{0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1}, {0xF0, 0x0D}};
  const auto opened = OpenSealedPassword(access.reader.model().record, fileKeys);
  ASSERT_TRUE(opened.has_value()) << "not sealed under the files' key and filler";
  EXPECT_EQ(*opened, (std::array<std::uint8_t, PASSWORD_SIZE>{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6}));

  // The environment over both files.
  ScopedVariable key(DEVICE_KEY_VARIABLE, "FEDCBA9876543210");
  EXPECT_NE(RunCliWith(access, {"--version"}).out.find("sealing key: environment; seal filler: system configuration file"),
            std::string::npos);
}

TEST_F(KeyFiles, AMalformedValueIsAnErrorNamingTheFileAndNothingIsSent) {
  const std::string user = ConfigFile("home", "[Sealing]\nSealFiller=F00\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{"defaults"}, {"set", "password=a1b2c3d4e5f6"}}) {
    SCOPED_TRACE(args.front());
    VirtualAccess access;
    const CliResult r = RunCliWith(access, args);
    EXPECT_EQ(r.code, EXIT_BAD_INPUT);
    EXPECT_EQ(r.err, "card-setup-cli: cannot seal the password: SealFiller in " + user +
                         " must be exactly 4 hexadecimal digits (0-9, A-F), with no spaces or prefix; nothing was sent\n");
    EXPECT_EQ(access.reader.openAttempts(), 0);
  }
  VirtualAccess access;
  const CliResult version = RunCliWith(access, {"--version"});
  EXPECT_EQ(version.code, EXIT_DONE);
  EXPECT_NE(version.out.find("(SealFiller in " + user + " must be"), std::string::npos) << version.out;
}

// A key file every user can read is still used, and said so on stderr: after --version and before a
// record goes out. Other refusals of the file stop the commands that seal as a malformed value does.
TEST_F(KeyFiles, AFileEveryoneCanReadIsWarnedOfAndAFileOthersCanChangeIsRefused) {
  const std::string user = ConfigFile("home", "[Sealing]\nDeviceKey=133457799BBCDFF1\nSealFiller=F00D\n");
  std::filesystem::permissions(user, std::filesystem::perms(0644));
  const std::string warning = "card-setup-cli: warning: " + user +
                              " can be read by every user and holds the sealing key: make it readable by you alone (chmod 600)\n";
  VirtualAccess access(DistinctRecord());
  const CliResult version = RunCliWith(access, {"--version"});
  EXPECT_EQ(version.code, EXIT_DONE);
  EXPECT_EQ(version.err, warning);
  const CliResult set = RunCliWith(access, {"set", "password=a1b2c3d4e5f6"});
  ASSERT_EQ(set.code, EXIT_DONE) << set.err;
  EXPECT_EQ(set.err.rfind(warning, 0), 0U) << set.err;
  const SealKeys fileKeys{{0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1}, {0xF0, 0x0D}};
  EXPECT_TRUE(OpenSealedPassword(access.reader.model().record, fileKeys).has_value());

  std::filesystem::permissions(user, std::filesystem::perms(0666));
  VirtualAccess untouched;
  const CliResult refused = RunCliWith(untouched, {"defaults"});
  EXPECT_EQ(refused.code, EXIT_BAD_INPUT);
  EXPECT_EQ(refused.err, "card-setup-cli: cannot seal the password: " + user +
                             " can be changed by other users (writable by its group or by everyone): make it writable by "
                             "you alone; nothing was sent\n");
  EXPECT_EQ(untouched.reader.openAttempts(), 0);
}

}  // namespace
}  // namespace cardsetup::cli_testing

#include "settings/seal_keys.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "child_process.h"
#include "temp_folder.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace cardsetup {
namespace {

// Bytes of a hex string worked out independently of the code under test.
template <std::size_t N>
std::array<std::uint8_t, N> BytesOf(const std::string& hex) {
  std::array<std::uint8_t, N> bytes{};
  const unsigned long long value = std::stoull(hex, nullptr, 16);
  for (std::size_t i = 0; i < N; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * (N - 1 - i)));
  return bytes;
}

// Clears both variables for the test, points the user's and the system's configuration folders
// into a fresh folder (where no configuration file exists yet), and puts back whatever the
// environment held before.
class SealKeysEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
      ::unsetenv(name);
    }
    ::setenv("XDG_CONFIG_HOME", (config_.path() / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (config_.path() / "system").c_str(), 1);
  }
  void TearDown() override {
    for (const Saved& s : saved_) {
      if (s.wasSet) {
        ::setenv(s.name, s.value.c_str(), 1);
      } else {
        ::unsetenv(s.name);
      }
    }
  }

 protected:
  // The configuration file under a folder of the fresh one, written with this content.
  std::string ConfigFile(const std::string& folder, const std::string& content) {
    const std::filesystem::path file = config_.path() / folder / "card-setup" / "card-setup.conf";
    std::filesystem::create_directories(file.parent_path());
    testing_support::WriteWholeFile(file, content);
    // The modes a umask of 022 gives, whatever the umask the tests run under.
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms(0755));
    std::filesystem::permissions(file.parent_path().parent_path(), std::filesystem::perms(0755));
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    return file.string();
  }
  const std::filesystem::path& configFolder() const { return config_.path(); }

 private:
  struct Saved {
    const char* name;
    bool wasSet;
    std::string value;
  };
  std::vector<Saved> saved_;
  testing_support::TempFolder config_;
};

TEST_F(SealKeysEnvironment, WithoutEnvironmentTheBuildValuesAreUsed) {
  const SealKeys built = BuildTimeSealKeys();
  EXPECT_EQ(built.deviceKey, BytesOf<8>(TEST_BUILD_DEVICE_KEY));
  EXPECT_EQ(built.sealFiller, BytesOf<2>(TEST_BUILD_SEAL_FILLER));

  const SealKeysResult loaded = LoadSealKeys();
  ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
  EXPECT_EQ(loaded.keys->deviceKey, built.deviceKey);
  EXPECT_EQ(loaded.keys->sealFiller, built.sealFiller);
  EXPECT_TRUE(loaded.error.empty());
}

TEST_F(SealKeysEnvironment, EnvironmentOverridesEachValueOnItsOwn) {
  const SealKeys built = BuildTimeSealKeys();

  ::setenv(DEVICE_KEY_VARIABLE, "0123456789abcDEF", 1);
  SealKeysResult loaded = LoadSealKeys();
  ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
  EXPECT_EQ(loaded.keys->deviceKey, (std::array<std::uint8_t, 8>{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
  EXPECT_EQ(loaded.keys->sealFiller, built.sealFiller);

  ::unsetenv(DEVICE_KEY_VARIABLE);
  ::setenv(SEAL_FILLER_VARIABLE, "f00D", 1);
  loaded = LoadSealKeys();
  ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
  EXPECT_EQ(loaded.keys->deviceKey, built.deviceKey);
  EXPECT_EQ(loaded.keys->sealFiller, (std::array<std::uint8_t, 2>{0xF0, 0x0D}));
}

TEST_F(SealKeysEnvironment, EachValueSaysWhereItCameFrom) {
  const auto fromBuild = [](const std::string& value) {
    return value.find_first_not_of('0') == std::string::npos ? KeySource::Placeholder : KeySource::BuildSetting;
  };
  SealKeysResult loaded = LoadSealKeys();
  EXPECT_EQ(loaded.deviceKeySource, fromBuild(TEST_BUILD_DEVICE_KEY));
  EXPECT_EQ(loaded.sealFillerSource, fromBuild(TEST_BUILD_SEAL_FILLER));

  // An all-zero value given in the environment is a value the user chose, not the placeholder.
  ::setenv(DEVICE_KEY_VARIABLE, "0000000000000000", 1);
  loaded = LoadSealKeys();
  EXPECT_EQ(loaded.deviceKeySource, KeySource::Environment);
  EXPECT_EQ(loaded.sealFillerSource, fromBuild(TEST_BUILD_SEAL_FILLER));
  EXPECT_EQ(loaded.placeholderInForce(), fromBuild(TEST_BUILD_SEAL_FILLER) == KeySource::Placeholder);

  ::setenv(SEAL_FILLER_VARIABLE, "1234", 1);
  loaded = LoadSealKeys();
  EXPECT_EQ(loaded.sealFillerSource, KeySource::Environment);
  EXPECT_FALSE(loaded.placeholderInForce());
  EXPECT_STREQ(KeySourceName(KeySource::Placeholder), "built-in placeholder");
}

TEST_F(SealKeysEnvironment, MalformedValueIsAnErrorNamingItsVariable) {
  struct Case {
    const char* variable;
    const char* other;
    const char* value;
  };
  const Case cases[] = {
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, ""},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "0123456789ABCDE"},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "0123456789ABCDEF0"},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "0123456789ABCDEG"},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, " 123456789ABCDEF"},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "0123456789ABCDEF "},
      {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, "0x23456789ABCDEF"},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, ""},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, "123"},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, "12345"},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, "12 4"},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, "-123"},
      {SEAL_FILLER_VARIABLE, DEVICE_KEY_VARIABLE, "zzzz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + "=\"" + c.value + "\"");
    ::unsetenv(c.other);  // the other one well-formed or absent, so the error can only be about this one
    ::setenv(c.variable, c.value, 1);
    const SealKeysResult loaded = LoadSealKeys();
    EXPECT_FALSE(loaded.keys.has_value());
    EXPECT_NE(loaded.error.find(c.variable), std::string::npos) << loaded.error;
    EXPECT_EQ(loaded.error.find(c.other), std::string::npos) << loaded.error;
    ::unsetenv(c.variable);
  }

  // A good key does not hide a bad filler.
  ::setenv(DEVICE_KEY_VARIABLE, "0123456789ABCDEF", 1);
  ::setenv(SEAL_FILLER_VARIABLE, "12G4", 1);
  const SealKeysResult loaded = LoadSealKeys();
  EXPECT_FALSE(loaded.keys.has_value());
  EXPECT_NE(loaded.error.find(SEAL_FILLER_VARIABLE), std::string::npos) << loaded.error;
}


TEST_F(SealKeysEnvironment, TheFilesAreLookedForInTheXdgFolders) {
  ::setenv("XDG_CONFIG_DIRS", "/opt/a:/opt/b", 1);
  EXPECT_EQ(SealKeyFiles(), (std::vector<std::string>{(configFolder() / "home/card-setup/card-setup.conf").string(),
                                                      "/opt/a/card-setup/card-setup.conf",
                                                      "/opt/b/card-setup/card-setup.conf"}));
  // Without the variables: ~/.config, then /etc/xdg.
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("XDG_CONFIG_DIRS");
  ::setenv("HOME", "/home/desk", 1);
  EXPECT_EQ(SealKeyFiles(), (std::vector<std::string>{"/home/desk/.config/card-setup/card-setup.conf",
                                                      "/etc/xdg/card-setup/card-setup.conf"}));
}

// The environment over the user's file over the system's over the build, each value on its own.
TEST_F(SealKeysEnvironment, TheUsersFileOverTheSystemsAndTheEnvironmentOverBoth) {
  ::setenv("XDG_CONFIG_DIRS", (configFolder() / "site").string().append(":").append((configFolder() / "system").string()).c_str(), 1);
  const std::string system = ConfigFile("system", "# the desk's values\n[Sealing]\nDeviceKey = 0123456789ABCDEF\nSealFiller=F00D\n");
  const std::string user = ConfigFile("home", "[Sealing]\nDeviceKey=\"133457799bbcdff1\"\n[Other]\nSealFiller=zz\n");
  SealKeysResult loaded = LoadSealKeys();
  ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
  EXPECT_EQ(loaded.keys->deviceKey, BytesOf<8>("133457799BBCDFF1"));
  EXPECT_EQ(loaded.deviceKeySource, KeySource::UserFile);
  EXPECT_EQ(loaded.deviceKeyFile, user);
  EXPECT_EQ(loaded.keys->sealFiller, BytesOf<2>("F00D"));  // [Other] is not [Sealing]
  EXPECT_EQ(loaded.sealFillerSource, KeySource::SystemFile);
  EXPECT_EQ(loaded.sealFillerFile, system);
  EXPECT_FALSE(loaded.placeholderInForce());

  ::setenv(DEVICE_KEY_VARIABLE, "FEDCBA9876543210", 1);
  loaded = LoadSealKeys();
  ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
  EXPECT_EQ(loaded.keys->deviceKey, BytesOf<8>("FEDCBA9876543210"));
  EXPECT_EQ(loaded.deviceKeySource, KeySource::Environment);
  EXPECT_EQ(loaded.deviceKeyFile, "");
  EXPECT_EQ(loaded.sealFillerSource, KeySource::SystemFile);

  // A value that is not there falls through to the build.
  std::filesystem::remove(system);
  loaded = LoadSealKeys();
  ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
  EXPECT_EQ(loaded.keys->sealFiller, BuildTimeSealKeys().sealFiller);
  EXPECT_NE(loaded.sealFillerSource, KeySource::SystemFile);
  EXPECT_STREQ(KeySourceName(KeySource::UserFile), "user configuration file");
  EXPECT_STREQ(KeySourceName(KeySource::SystemFile), "system configuration file");
}

TEST_F(SealKeysEnvironment, AMalformedFileValueIsAnErrorNamingTheFile) {
  struct Case {
    const char* folder;
    const char* entry;
    const char* value;
  };
  const Case cases[] = {
      {"home", "DeviceKey", ""},
      {"home", "DeviceKey", "0123456789ABCDE"},
      {"home", "DeviceKey", "0123456789ABCDEG"},
      {"system", "DeviceKey", "0x23456789ABCDEF"},
      {"system", "DeviceKey", "01234567,89ABCDEF"},  // read as a list
      {"home", "SealFiller", "12 4"},
      {"system", "SealFiller", "12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + ": " + c.entry + "=" + c.value);
    std::filesystem::remove_all(configFolder() / "home");
    std::filesystem::remove_all(configFolder() / "system");
    const std::string file = ConfigFile(c.folder, std::string("[Sealing]\n") + c.entry + "=" + c.value + "\n");
    const SealKeysResult loaded = LoadSealKeys();
    EXPECT_FALSE(loaded.keys.has_value());
    EXPECT_NE(loaded.error.find(c.entry + std::string(" in ") + file), std::string::npos) << loaded.error;
    if (*c.value != '\0') {
      EXPECT_EQ(loaded.error.find(c.value), std::string::npos) << loaded.error;
    }
    ASSERT_NE(loaded.errorText, nullptr);
    EXPECT_EQ(loaded.errorArgs[1], file);
  }

  // A file that QSettings cannot parse is named as well.
  std::filesystem::remove_all(configFolder() / "system");
  const std::string broken = ConfigFile("home", "[Sealing\nDeviceKey=0123456789ABCDEF\n");
  SealKeysResult loaded = LoadSealKeys();
  EXPECT_FALSE(loaded.keys.has_value());
  EXPECT_NE(loaded.error.find(broken), std::string::npos) << loaded.error;

  // A higher source that gives the value well-formed is all that is read of it.
  std::filesystem::remove_all(configFolder() / "home");
  ConfigFile("system", "[Sealing]\nDeviceKey=nonsense\n");
  ConfigFile("home", "[Sealing]\nDeviceKey=0123456789ABCDEF\n");
  loaded = LoadSealKeys();
  EXPECT_TRUE(loaded.keys.has_value()) << loaded.error;
  ::setenv(DEVICE_KEY_VARIABLE, "0123456789ABCDEX", 1);
  loaded = LoadSealKeys();
  EXPECT_NE(loaded.error.find(DEVICE_KEY_VARIABLE), std::string::npos) << loaded.error;
}

// A file its reader may not read is not passed over in silence (checked as another user: root
// reads everything).
TEST_F(SealKeysEnvironment, AFileThatCannotBeReadIsAnErrorNamingIt) {
  const std::string file = ConfigFile("system", "[Sealing]\nDeviceKey=0123456789ABCDEF\n");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const int code = testing_support::RunInChild([&file] {
    if (!testing_support::DropRootInChild()) return testing_support::CHILD_SETUP_FAILED;
    const SealKeysResult loaded = LoadSealKeys();
    const bool named = loaded.error.find(file + " exists but cannot be read") != std::string::npos;
    return !loaded.keys.has_value() && named ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

// An entry that is there must give the value: one QSettings reads as no value is malformed, and
// a lower source is not fallen back on.
TEST_F(SealKeysEnvironment, AnEntryThatHoldsNoStringIsMalformed) {
  struct Case {
    const char* entry;
    const char* value;
  };
  const Case cases[] = {
      {"DeviceKey", "@Invalid()"},
      {"SealFiller", "@Invalid()"},
      {"DeviceKey", "@ByteArray(0123456789ABCDEF)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + "=" + c.value);
    std::filesystem::remove_all(configFolder() / "home");
    std::filesystem::remove_all(configFolder() / "system");
    ConfigFile("system", "[Sealing]\nDeviceKey=0123456789ABCDEF\nSealFiller=1234\n");
    const std::string file = ConfigFile("home", std::string("[Sealing]\n") + c.entry + "=" + c.value + "\n");
    const SealKeysResult loaded = LoadSealKeys();
    EXPECT_FALSE(loaded.keys.has_value());
    EXPECT_NE(loaded.error.find(c.entry + std::string(" in ") + file), std::string::npos) << loaded.error;
    ASSERT_NE(loaded.errorText, nullptr);
  }
}

// A file that others can change, or put in the place of, gives no key: refused, naming it, and the
// lower sources are not fallen back on.
TEST_F(SealKeysEnvironment, AFileOthersCanChangeIsRefusedNamingIt) {
  struct Case {
    const char* what;
    mode_t fileMode;
    mode_t folderMode;
    uid_t owner;  // 0: left as the test's own
    const char* because;  // nullptr: taken
  };
  const Case cases[] = {
      {"file everyone can write", 0666, 0755, 0, "can be changed by other users"},
      {"file its group can write", 0664, 0755, 0, "can be changed by other users"},
      {"folder everyone can write", 0644, 0777, 0, "is in a folder other users can write to"},
      {"folder everyone can write, sticky", 0644, 01777, 0, "is in a folder other users can write to"},
      {"folder its group can write", 0644, 0775, 0, "is in a folder other users can write to"},
      {"file of another user", 0644, 0755, 65534, "belongs to another user"},
      // Controls: the same file taken when no one else can change it.
      {"file and folder only the owner can change", 0600, 0700, 0, nullptr},
      {"folder its group can write, sticky", 0644, 01775, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(configFolder() / "home");
    std::filesystem::remove_all(configFolder() / "system");
    ConfigFile("system", "[Sealing]\nDeviceKey=FEDCBA9876543210\nSealFiller=4321\n");
    const std::string file = ConfigFile("home", "[Sealing]\nDeviceKey=0123456789ABCDEF\nSealFiller=1234\n");
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(std::filesystem::path(file).parent_path().c_str(), c.folderMode), 0);
    if (c.owner != 0) {
      if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
      ASSERT_EQ(::chown(file.c_str(), c.owner, c.owner), 0);
    }
    const SealKeysResult loaded = LoadSealKeys();
    if (c.because == nullptr) {
      ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
      EXPECT_EQ(loaded.keys->deviceKey, BytesOf<8>("0123456789ABCDEF"));
      EXPECT_EQ(loaded.deviceKeyFile, file);
      continue;
    }
    EXPECT_FALSE(loaded.keys.has_value());
    EXPECT_NE(loaded.error.find(file + ' ' + c.because), std::string::npos) << loaded.error;
    ASSERT_NE(loaded.errorText, nullptr);
    ASSERT_EQ(loaded.errorArgs.size(), 1U);
    EXPECT_EQ(loaded.errorArgs[0], file);
  }
}

// Only a regular file is read: a named pipe is refused before it is opened, so nothing waits for a
// writer. The look runs in a child that an alarm ends should it wait after all.
TEST_F(SealKeysEnvironment, ANamedPipeIsRefusedWithoutWaitingOnIt) {
  const std::string file = ConfigFile("home", "");
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  const int code = testing_support::RunInChild([&file] {
    ::alarm(20);
    const SealKeysResult loaded = LoadSealKeys();
    const bool named = loaded.error.find(file + " is not a regular file") != std::string::npos;
    return !loaded.keys.has_value() && named ? 0 : 1;
  });
  EXPECT_EQ(code, 0) << "-1: the child waited on the pipe until the alarm ended it";
}

// A key file every user can read is still used, with a warning that names it, once.
TEST_F(SealKeysEnvironment, AFileEveryoneCanReadDrawsAWarning) {
  struct Case {
    mode_t fileMode;
    bool warned;
  };
  const Case cases[] = {{0644, true}, {0604, true}, {0640, false}, {0600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileMode);
    const std::string file = ConfigFile("home", "[Sealing]\nDeviceKey=0123456789ABCDEF\nSealFiller=1234\n");
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    const SealKeysResult loaded = LoadSealKeys();
    ASSERT_TRUE(loaded.keys.has_value()) << loaded.error;
    if (!c.warned) {
      EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front().message;
      continue;
    }
    ASSERT_EQ(loaded.warnings.size(), 1U);
    EXPECT_NE(loaded.warnings[0].message.find(file + " can be read by every user"), std::string::npos)
        << loaded.warnings[0].message;
    ASSERT_NE(loaded.warnings[0].text, nullptr);
    EXPECT_EQ(loaded.warnings[0].args, std::vector<std::string>{file});
  }
}

}  // namespace
}  // namespace cardsetup

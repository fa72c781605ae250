// Where the history is kept and how much of it: the state folder from the environment, [History]
// Keep= from the configuration files as the sealing key is read from them.
#include "settings/history_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scoped_variable.h"
#include "temp_folder.h"

namespace cardsetup {
namespace {

using testing_support::ScopedVariable;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

class HistorySettingsTest : public ::testing::Test {
 protected:
  // The user's configuration file with this content.
  void UserConfig(const std::string& content) {
    std::filesystem::create_directories(folder_.path() / "config" / "card-setup");
    WriteWholeFile(folder_.path() / "config" / "card-setup" / "card-setup.conf", content);
  }
  std::string Path(const char* below) const { return (folder_.path() / below).string(); }

  TempFolder folder_;
  ScopedVariable config_{"XDG_CONFIG_HOME", (folder_.path() / "config").c_str()};
  ScopedVariable system_{"XDG_CONFIG_DIRS", (folder_.path() / "system").c_str()};
  ScopedVariable state_{"XDG_STATE_HOME", (folder_.path() / "state").c_str()};
  ScopedVariable home_{"HOME", (folder_.path() / "home").c_str()};
};

TEST_F(HistorySettingsTest, TheStateFolderAndAHundredUnlessTheFileSaysOtherwise) {
  HistorySettings settings = LoadHistorySettings();
  EXPECT_TRUE(settings.error.empty());
  EXPECT_EQ(settings.root, Path("state") + "/card-setup/history");
  EXPECT_EQ(settings.keep, 100);

  UserConfig("[Sealing]\nSealFiller=A55A\n[History]\nKeep=7\n");
  EXPECT_EQ(LoadHistorySettings().keep, 7);

  // A relative XDG_STATE_HOME is not one: the home's .local/state is taken.
  const ScopedVariable relative("XDG_STATE_HOME", "state");
  EXPECT_EQ(LoadHistorySettings().root, Path("home") + "/.local/state/card-setup/history");
}

TEST_F(HistorySettingsTest, AKeepThatIsNoNumberFromOneUpNamesTheFile) {
  for (const char* keep : {"0", "-3", "many", "100001", "1,2"}) {
    SCOPED_TRACE(keep);
    UserConfig(std::string("[History]\nKeep=") + keep + "\n");
    const HistorySettings settings = LoadHistorySettings();
    ASSERT_FALSE(settings.error.empty());
    EXPECT_STREQ(settings.error.text, "%1 in %2 must be a whole number from 1 to %3");
    EXPECT_EQ(settings.error.args, (std::vector<std::string>{"Keep", Path("config") + "/card-setup/card-setup.conf", "100000"}));
  }
  // A file others may change is refused as it is for the sealing key.
  UserConfig("[History]\nKeep=5\n");
  std::filesystem::permissions(folder_.path() / "config" / "card-setup" / "card-setup.conf", std::filesystem::perms(0666));
  EXPECT_STREQ(LoadHistorySettings().error.text,
               "%1 can be changed by other users (writable by its group or by everyone): make it writable by you alone");
}

TEST_F(HistorySettingsTest, WithoutAnyHomeThereIsNoHistoryFolder) {
  const ScopedVariable noState("XDG_STATE_HOME", nullptr);
  const ScopedVariable noHome("HOME", nullptr);
  const HistorySettings settings = LoadHistorySettings();
  EXPECT_FALSE(settings.error.empty());
  EXPECT_TRUE(settings.root.empty());
}

}  // namespace
}  // namespace cardsetup

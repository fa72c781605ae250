// Saving where the path itself is blocked: a plain file stands where a folder of the path should
// be, or the settings file's name is a link into a folder that does not exist. Each save must report the
// failure and leave whatever was there as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/settings_file.h"
#include "temp_folder.h"

namespace cardsetup {
namespace {

namespace fs = std::filesystem;
using testing_support::ListFolder;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

const std::string EARLIER = "CARD SETUP" + std::string(58, '3');

TEST(WriteSettingsFileBlockedPath, APlainFileWhereAFolderShouldBe) {
  TempFolder folder;
  const fs::path notAFolder = folder.path() / "settings";
  WriteWholeFile(notAFolder, EARLIER);

  EXPECT_EQ(WriteSettingsFile(MakeFactoryDefaults(), (notAFolder / SETTINGS_FILE_NAME).string()), SaveResult::OpenFailed);
  EXPECT_EQ(ReadWholeFile(notAFolder), EARLIER);
  EXPECT_EQ(ListFolder(folder.path()), "settings");
}

TEST(WriteSettingsFileBlockedPath, ALinkIntoAMissingFolder) {
  TempFolder folder;
  const fs::path file = folder.path() / SETTINGS_FILE_NAME;
  const fs::path target = fs::path("missing") / SETTINGS_FILE_NAME;
  fs::create_symlink(target, file);

  EXPECT_EQ(WriteSettingsFile(MakeFactoryDefaults(), file.string()), SaveResult::OpenFailed);
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(fs::read_symlink(file), target);
  EXPECT_EQ(ListFolder(folder.path()), SETTINGS_FILE_NAME);
}

}  // namespace
}  // namespace cardsetup

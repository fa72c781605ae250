// Saving must fail loudly and leave the earlier file exactly as it was. The cases that need permission
// bits or resource limits run in a forked child, as user 65534 when the tests run as root.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "child_process.h"
#include "settings/settings_file.h"
#include "temp_folder.h"

namespace cardsetup {
namespace {

namespace fs = std::filesystem;
using testing_support::CHILD_SETUP_FAILED;
using testing_support::DropRootInChild;
using testing_support::ListFolder;
using testing_support::ReadWholeFile;
using testing_support::RunInChild;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

const std::string EARLIER = "CARD SETUP" + std::string(58, '7') + " and a longer tail of an older file";

SettingsRecord NewRecord() {
  SettingsRecord r = MakeFactoryDefaults();
  r[offset::PASSWORD_TAIL] = 0x5A;
  return r;
}

// Runs the save in a child (as a plain user) and returns its result as the exit code.
int SaveInChild(const fs::path& file, const std::function<bool()>& prepare) {
  return RunInChild([&] {
    if (!prepare()) return CHILD_SETUP_FAILED;
    return static_cast<int>(WriteSettingsFile(NewRecord(), file.string()));
  });
}

TEST(WriteSettingsFileFailure, RefusedByPermissionsReportsOpenFailed) {
  struct Case {
    const char* what;
    mode_t folderMode;
    mode_t fileMode;
    SaveResult expected;
  };
  const Case cases[] = {
      {"read-only folder, writable file", 0555, 0666, SaveResult::OpenFailed},
      {"writable folder, read-only file", 0777, 0444, SaveResult::OpenFailed},
      // Control: the same child can save when nothing stands in its way.
      {"writable folder and file", 0777, 0666, SaveResult::Saved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const fs::path file = folder.path() / SETTINGS_FILE_NAME;
    WriteWholeFile(file, EARLIER);
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), c.folderMode), 0);

    EXPECT_EQ(SaveInChild(file, DropRootInChild), static_cast<int>(c.expected));
    EXPECT_EQ(ReadWholeFile(file), c.expected == SaveResult::Saved ? SettingsFileText(NewRecord()) : EARLIER);
    EXPECT_EQ(ListFolder(folder.path()), SETTINGS_FILE_NAME);
  }
}

TEST(WriteSettingsFileFailure, FolderInTheWayReportsOpenFailed) {
  TempFolder folder;
  const fs::path inTheWay = folder.path() / SETTINGS_FILE_NAME;
  fs::create_directory(inTheWay);
  WriteWholeFile(inTheWay / "inside.txt", EARLIER);

  EXPECT_EQ(WriteSettingsFile(NewRecord(), inTheWay.string()), SaveResult::OpenFailed);
  EXPECT_TRUE(fs::is_directory(inTheWay));
  EXPECT_EQ(ReadWholeFile(inTheWay / "inside.txt"), EARLIER);
  EXPECT_EQ(ListFolder(folder.path()), SETTINGS_FILE_NAME);
}

TEST(WriteSettingsFileFailure, RunningOutOfRoomReportsWriteFailed) {
  TempFolder folder;
  const fs::path file = folder.path() / SETTINGS_FILE_NAME;
  WriteWholeFile(file, EARLIER);

  // Files may grow to 16 bytes only; going past that fails with EFBIG instead of raising SIGXFSZ.
  const int code = SaveInChild(file, [] {
    const rlimit limit{16, 16};
    return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  });
  EXPECT_EQ(code, static_cast<int>(SaveResult::WriteFailed));
  EXPECT_EQ(ReadWholeFile(file), EARLIER);
  EXPECT_EQ(ListFolder(folder.path()), SETTINGS_FILE_NAME) << "the partial temporary file must be removed";
}

}  // namespace
}  // namespace cardsetup

// The lock that keeps a reader to one card-setup program at a time, on plain files: one holder at a
// time (two open files of it in one process count as two holders, as two programs do), and a lock
// file never made or opened through a symbolic link.
#include "link/reader_lock.h"

#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "temp_folder.h"

namespace cardsetup {
namespace {

using testing_support::TempFolder;

TEST(ReaderLock, OneHolderAtATimeUntilItLetsGo) {
  TempFolder folder;
  const std::string file = (folder.path() / "reader.lock").string();
  ReaderLock first;
  ReaderLock second;
  ASSERT_EQ(ReaderLock::Take(file, first, true), LockTaking::Taken);
  EXPECT_TRUE(first.held());
  EXPECT_EQ(ReaderLock::Take(file, second, true), LockTaking::InUse);
  EXPECT_FALSE(second.held());

  ReaderLock moved = std::move(first);  // still the one holder
  EXPECT_FALSE(first.held());
  EXPECT_EQ(ReaderLock::Take(file, second, true), LockTaking::InUse);
  moved.Release();
  EXPECT_EQ(ReaderLock::Take(file, second, true), LockTaking::Taken);
  EXPECT_EQ(ReaderLock::Take(file, moved), LockTaking::InUse);  // the file exists now: no need to make it
}

TEST(ReaderLock, AFileThatCannotBeOpenedSoIsNotTaken) {
  TempFolder folder;
  const std::filesystem::path elsewhere = folder.path() / "elsewhere.lock";
  const std::filesystem::path link = folder.path() / "link.lock";
  std::filesystem::create_symlink(elsewhere, link);
  struct Case {
    const char* name;
    std::filesystem::path file;
    bool create;
  };
  const Case cases[] = {
      {"a folder that is not there", folder.path() / "none" / "reader.lock", true},
      {"a file that is not there, not to be made", folder.path() / "reader.lock", false},
      {"a symbolic link to a file to be made", link, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderLock lock;
    EXPECT_EQ(ReaderLock::Take(c.file.string(), lock, c.create), LockTaking::Failed);
    EXPECT_FALSE(lock.held());
  }
  EXPECT_FALSE(std::filesystem::exists(elsewhere));
}

}  // namespace
}  // namespace cardsetup

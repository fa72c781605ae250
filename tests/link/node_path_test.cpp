// A device path given by the user, its symbolic links followed as the kernel follows them: relative
// links against their own folder, links to links and to folders, "." and ".."; a loop of links,
// or a part that is not there, leaves the path as written.
#include "link/node_path.h"

#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "temp_folder.h"

namespace cardsetup {
namespace {

using testing_support::TempFolder;
namespace fs = std::filesystem;

TEST(FollowLinks, GivesTheFileTheLinksLeadTo) {
  TempFolder temp;
  const fs::path folder = fs::canonical(temp.path());  // itself free of links
  const std::string node = (folder / "node").string();
  temp.File("node", "");
  fs::create_directory(folder / "sub");
  fs::create_symlink(node, folder / "absolute");
  fs::create_symlink("node", folder / "relative");
  fs::create_symlink("relative", folder / "chain");
  fs::create_symlink("../node", folder / "sub" / "up");
  fs::create_symlink("sub", folder / "folder");
  fs::create_symlink("loop2", folder / "loop1");
  fs::create_symlink("loop1", folder / "loop2");
  const std::string f = folder.string();
  struct Case {
    std::string given;
    std::string followed;
  };
  const Case cases[] = {
      {node, node},
      {f + "/absolute", node},
      {f + "/relative", node},
      {f + "/chain", node},
      {f + "/sub/up", node},                        // relative to the link's own folder
      {f + "/folder/up", node},                     // through a link to a folder
      {f + "/folder/../node", node},                // ".." of the folder the link leads to
      {f + "//./sub/./../absolute", node},
      {f + "/loop1", f + "/loop1"},                  // never ends: as written
      {f + "/none/../node", f + "/none/../node"},  // not there: as written from there on
  };
  for (const Case& c : cases) EXPECT_EQ(FollowLinks(c.given), c.followed) << c.given;
}

TEST(FollowLinks, TakesARelativePathFromTheCurrentFolder) {
  TempFolder temp;
  const fs::path folder = fs::canonical(temp.path());
  temp.File("node", "");
  fs::create_symlink("node", folder / "relative");
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  const std::string followed = FollowLinks("relative");
  fs::current_path(before);
  EXPECT_EQ(followed, (folder / "node").string());
}

}  // namespace
}  // namespace cardsetup

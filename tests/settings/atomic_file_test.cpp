// What a save does with the name it is given: a link is followed only where no one else can have
// put it, only a regular file is replaced, and the modes a new or replaced file ends up with.
#include "settings/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace cardsetup {
namespace {

namespace fs = std::filesystem;
using testing_support::ListFolder;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// The two contents differ, so a target that still reads EARLIER shows that the save wrote nothing
// through the name.
const std::string EARLIER = "the earlier content\n";
const std::string NEW = "the new content\n";

// lstat does not follow a final link, so this reports the entry's own type and permission bits. A
// failed lstat is recorded as a test failure and a zeroed mode is returned.
mode_t ModeOf(const fs::path& file) {
  struct stat entry {};
  EXPECT_EQ(::lstat(file.c_str(), &entry), 0) << file;
  return entry.st_mode;
}

// Sets the umask for as long as it lives.
class Umask {
 public:
  // umask returns the mask in force before, and the destructor puts it back when the scope ends.
  explicit Umask(mode_t mask) : earlier_(::umask(mask)) {}
  ~Umask() { ::umask(earlier_); }

 private:
  mode_t earlier_;
};

// Each case puts a link to a file the user owns inside a folder others can write to: everyone,
// everyone with the sticky bit, or the group. The save must refuse, name the link and the reason,
// and leave the target and the folder as they were.
TEST(WriteFileAtomicallyLinks, ALinkOthersCouldHavePutThereIsRefusedAndItsTargetUntouched) {
  struct Case {
    const char* what;
    mode_t folderMode;
  };
  const Case cases[] = {
      {"folder everyone can write to", 0777},
      {"folder everyone can write to, sticky", 01777},
      {"folder its group can write to", 0775},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder place;
    const fs::path shared = place.path() / "shared";
    const fs::path target = place.path() / "target.json";
    WriteWholeFile(target, EARLIER);
    fs::create_directory(shared);
    // chmod sets the folder mode exactly, since the mode create_directory gives is narrowed by the
    // umask.
    ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
    const fs::path link = shared / "profile.json";
    fs::create_symlink(target, link);

    const FileWriteResult written = WriteFileAtomically(link.string(), NEW);
    EXPECT_EQ(written.result, SaveResult::OpenFailed);
    EXPECT_NE(written.reason.find(link.string()), std::string::npos) << written.reason;
    EXPECT_NE(written.reason.find("other users can write to"), std::string::npos) << written.reason;
    ASSERT_FALSE(written.refusal.empty());
    EXPECT_EQ(ReadWholeFile(target), EARLIER);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ListFolder(shared), "profile.json");
  }
}

TEST(WriteFileAtomicallyLinks, ALinkOfAnotherUserIsRefused) {
  // Giving a link to another owner takes privilege, so without root the case is skipped.
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user needs root";
  TempFolder place;
  const fs::path target = place.path() / "target.json";
  WriteWholeFile(target, EARLIER);
  const fs::path link = place.path() / "profile.json";
  fs::create_symlink(target, link);
  // lchown changes the owner of the link itself; the target it names still belongs to the test
  // user.
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0) << std::strerror(errno);

  const FileWriteResult written = WriteFileAtomically(link.string(), NEW);
  EXPECT_EQ(written.result, SaveResult::OpenFailed);
  EXPECT_NE(written.reason.find("belongs to another user"), std::string::npos) << written.reason;
  EXPECT_EQ(ReadWholeFile(target), EARLIER);
  EXPECT_TRUE(fs::is_symlink(link));
}

// Links in folders only the user controls are followed. The final target gets the new content and
// is reported by its canonical path, the link stays a link, and no extra file is left beside the
// target.
TEST(WriteFileAtomicallyLinks, ALinkInTheUsersOwnFolderReplacesTheFileItNames) {
  struct Case {
    const char* what;
    bool relative;
    bool chained;  // a link to a link, both in the user's folders
  };
  const Case cases[] = {
      {"absolute target", false, false},
      {"relative target", true, false},
      {"link to a link", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder place;
    const fs::path real = place.path() / "kept" / "target.json";
    fs::create_directory(real.parent_path());
    WriteWholeFile(real, EARLIER);
    fs::path named = real;
    if (c.chained) {
      named = place.path() / "middle.json";
      fs::create_symlink(real, named);
    }
    const fs::path link = place.path() / "profile.json";
    // A relative target is resolved against the link's own folder, giving place/kept/target.json.
    fs::create_symlink(c.relative ? fs::path("kept") / "target.json" : named, link);

    const FileWriteResult written = WriteFileAtomically(link.string(), NEW);
    ASSERT_EQ(written.result, SaveResult::Saved) << written.reason;
    // canonical also resolves any links in the temporary folder's own path, so the expected text
    // is fully resolved.
    EXPECT_EQ(written.path, fs::canonical(real).string());
    EXPECT_EQ(ReadWholeFile(real), NEW);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link itself stays";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real)));
    EXPECT_EQ(ListFolder(real.parent_path()), "target.json");
  }
}

// With no link involved, the reported path is the name exactly as passed in.
TEST(WriteFileAtomicallyLinks, APlainNameIsReturnedAsGiven) {
  TempFolder place;
  const fs::path file = place.path() / "profile.json";
  const FileWriteResult written = WriteFileAtomically(file.string(), NEW);
  ASSERT_EQ(written.result, SaveResult::Saved) << written.reason;
  EXPECT_EQ(written.path, file.string());
  EXPECT_EQ(ReadWholeFile(file), NEW);
}

// Each of these is refused before anything is opened: a named pipe without a reader would hold an
// open for writing forever, and nothing is put in place of what is there.
TEST(WriteFileAtomicallyKinds, AnythingButARegularFileIsRefusedBeforeItIsOpened) {
  struct Case {
    const char* what;
    bool throughLink;
    const char* because;
  };
  const Case cases[] = {
      {"named pipe", false, "named pipe"},
      {"link to a named pipe", true, "named pipe"},
      {"folder", false, "folder"},
      {"link to a folder", true, "folder"},
      {"socket", false, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder place;
    const fs::path thing = place.path() / "thing";
    int reader = -1;
    // The because text picks what is made: a pipe with a reader, a folder, or else a bound socket.
    if (std::string(c.because) == "named pipe") {
      ASSERT_EQ(::mkfifo(thing.c_str(), 0600), 0);
      // A reader that never waits: should the save open the pipe after all, it does not hang, and
      // whatever it wrote shows up here.
      reader = ::open(thing.c_str(), O_RDONLY | O_NONBLOCK);
      ASSERT_GE(reader, 0);
    } else if (std::string(c.because) == "folder") {
      fs::create_directory(thing);
    } else {
      const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
      ASSERT_GE(sock, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // sun_path is a fixed-size array, so the path must fit, with its terminating zero, before
      // strcpy. Binding creates the socket entry, which stays after the descriptor is closed.
      ASSERT_LT(thing.string().size(), sizeof(address.sun_path));
      std::strcpy(address.sun_path, thing.c_str());
      ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
      ::close(sock);
    }
    // The mode is captured before the save so the later check shows the entry was neither replaced
    // nor changed in kind.
    const mode_t before = ModeOf(thing);
    const fs::path name = c.throughLink ? place.path() / "profile.json" : thing;
    if (c.throughLink) fs::create_symlink(thing, name);

    const FileWriteResult written = WriteFileAtomically(name.string(), NEW);
    EXPECT_EQ(written.result, SaveResult::OpenFailed);
    EXPECT_NE(written.reason.find(c.because), std::string::npos) << written.reason;
    EXPECT_NE(written.reason.find(thing.string()), std::string::npos) << written.reason;
    EXPECT_FALSE(written.refusal.empty());
    EXPECT_EQ(ModeOf(thing), before) << "still the same kind of thing";
    if (reader >= 0) {
      char byte = 0;
      // With no writer and no data, a non-blocking read of the pipe returns 0; any byte the save
      // had written would be read here instead.
      EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing was written into the pipe";
      ::close(reader);
    }
    // Only the entries the test made remain, so no temporary file was left in the folder.
    EXPECT_EQ(ListFolder(place.path()), c.throughLink ? "profile.json, thing" : "thing");
  }
}

TEST(WriteFileAtomicallyKinds, ADeviceIsNeverReplacedByARegularFile) {
  TempFolder place;
  const fs::path device = place.path() / "full";
  // The same device as /dev/full, made here so that nothing outside the test is at stake.
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
  }
  const fs::path link = place.path() / "profile.json";
  fs::create_symlink(device, link);
  // Both the device node itself and a link naming it must be refused, and the node must stay a
  // character device.
  for (const fs::path& name : {device, link}) {
    SCOPED_TRACE(name.string());
    const FileWriteResult written = WriteFileAtomically(name.string(), NEW);
    EXPECT_EQ(written.result, SaveResult::OpenFailed);
    EXPECT_NE(written.reason.find("is a device"), std::string::npos) << written.reason;
    EXPECT_TRUE(S_ISCHR(ModeOf(device)));
  }
}

// A new file ends up 0600 whatever the umask. An existing file keeps its own bits, even where the
// umask would narrow them (0644 under 077) or widen them (0640 under 000).
TEST(WriteFileAtomicallyModes, ANewFileIsTheOwnersAloneAndAReplacedOneKeepsItsMode) {
  struct Case {
    const char* what;
    mode_t umask;
    int earlierMode;  // -1: no file before
    mode_t expected;
  };
  const Case cases[] = {
      {"new file, umask 000", 0000, -1, 0600},
      {"new file, umask 022", 0022, -1, 0600},
      {"new file, umask 077", 0077, -1, 0600},
      {"existing 0644 file, umask 077", 0077, 0644, 0644},
      {"existing 0640 file, umask 000", 0000, 0640, 0640},
      {"existing 0600 file, umask 000", 0000, 0600, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder place;
    const fs::path file = place.path() / "profile.json";
    if (c.earlierMode >= 0) {
      WriteWholeFile(file, EARLIER);
      ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(c.earlierMode)), 0);
    }
    FileWriteResult written;
    {
      // The umask applies only around the save, so the file set up before it and the checks after
      // it run under the earlier mask.
      const Umask mask(c.umask);
      written = WriteFileAtomically(file.string(), NEW);
    }
    ASSERT_EQ(written.result, SaveResult::Saved) << written.reason;
    EXPECT_EQ(ReadWholeFile(file), NEW);
    // Masking with 07777 drops the file-type bits of st_mode, leaving the permission, setuid,
    // setgid and sticky bits.
    EXPECT_EQ(ModeOf(file) & 07777, c.expected);
  }
}

}  // namespace
}  // namespace cardsetup

// The program as it starts from a shell: standard output a pipe nobody reads any more, and what it
// sets up before anything else so that its memory is kept out of core files.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_program.h"
#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "emulated_usb_device.h"
#include "sample_descriptors.h"
#include "settings/profile.h"


namespace cardsetup::cli_testing {
namespace {

// A program started with the given descriptors as its standard input, output and error, with
// SIGPIPE at its default action whatever this process does with it, and the reader in software
// unless the emulated readers are asked for.
class Started {
 public:
  enum class Readers { Virtual, Emulated };
  Started(const std::vector<std::string>& args, int in, int out, int err, Readers readers = Readers::Virtual) {
    std::vector<std::string> settings = ChildEnvironment({"LC_ALL=C"});
    if (readers == Readers::Virtual) settings.emplace_back("CARD_SETUP_READER=virtual");
    const std::vector<char*> envp = ExecPointers(settings);
    std::vector<std::string> argv = ChildArguments(args);
    const std::vector<char*> argp = ExecPointers(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    started_ = posix_spawn(&pid_, argp[0], &actions, &attributes, argp.data(), envp.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Started() {
    if (status_ < 0 && started_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return started_; }
  pid_t pid() const { return pid_; }
  // Its exit status, or 128 + the signal that ended it.
  int Wait() {
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }

 private:
  pid_t pid_ = -1;
  bool started_ = false;
  int status_ = -1;
};

std::string ReadAll(int fd) {
  std::string text;
  char chunk[4096];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
  return text;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// `card-setup-cli defaults | true`: the reader is set up and read back, and what would have been
// printed cannot be; that is said, with exit status 1, not a death by SIGPIPE.
TEST(ProcessGuards, AClosedPipeOnStandardOutputIsAnErrorAndNoSignal) {
  int out[2];
  int err[2];
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(nothing, 0);
  ::close(out[0]);  // nobody reads standard output
  Started program({"defaults"}, nothing, out[1], err[1]);
  ::close(out[1]);
  ::close(err[1]);
  ::close(nothing);
  ASSERT_TRUE(program.started());
  const std::string said = ReadAll(err[0]);
  ::close(err[0]);
  EXPECT_EQ(program.Wait(), EXIT_BAD_INPUT) << said;
  EXPECT_NE(said.find("card-setup-cli: writing to standard output failed"), std::string::npos) << said;
}

// `card-setup-cli write p.json | true` to a reader: the record goes out and is read back as ever;
// only what would have been printed cannot be, which is said with exit status 1 (a failed or
// differing read-back would have had its own status).
TEST(ProcessGuards, AClosedPipeDuringAWriteLeavesTheReaderSetAndReadBack) {
  EmulatedUsbDevice device({EmulatedInterface{VENDOR_READER_DESCRIPTOR, true}});
  REQUIRE_EMULATION(device);
  TempFolder folder;
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  int out[2];
  int err[2];
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(err, O_CLOEXEC), 0);
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(nothing, 0);
  ::close(out[0]);  // nobody reads standard output
  Started program({"write", profile}, nothing, out[1], err[1], Started::Readers::Emulated);
  ::close(out[1]);
  ::close(err[1]);
  ::close(nothing);
  ASSERT_TRUE(program.started());
  const std::string said = ReadAll(err[0]);
  ::close(err[0]);
  EXPECT_EQ(program.Wait(), EXIT_BAD_INPUT) << said;
  EXPECT_NE(said.find("card-setup-cli: writing to standard output failed: Broken pipe"), std::string::npos) << said;
  EXPECT_EQ(device.requests(0), 4);  // the read for the history, the pacing query, the write and the read-back
  device.WithModel(0, [](ReaderModel& m) { EXPECT_EQ(m.record, DistinctRecord()); });
}

// A child waiting for the password on its standard input has no core file allowed, soft or hard,
// though it was started with one allowed.
TEST(ProcessGuards, NoCoreFileWhileThePasswordIsAwaited) {
  rlimit given{};
  ASSERT_EQ(::getrlimit(RLIMIT_CORE, &given), 0);
  if (given.rlim_max == 0) GTEST_SKIP() << "this process may allow no core file, so the child could not be given one";
  rlimit allowed = given;
  allowed.rlim_cur = given.rlim_max;
  ASSERT_EQ(::setrlimit(RLIMIT_CORE, &allowed), 0);
  int in[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(sink, 0);
  Started program({"set", "password=-"}, in[0], sink, sink);
  ::setrlimit(RLIMIT_CORE, &given);
  ::close(in[0]);
  ::close(sink);
  ASSERT_TRUE(program.started());
  const std::string limits = "/proc/" + std::to_string(program.pid()) + "/limits";
  const std::regex none("Max core file size +0 +0 ");
  std::string seen;
  // From the spawn until the program's main has run, the child has the limit it was given.
  EXPECT_TRUE(WaitUntil([&] {
    seen = FileText(limits);
    return std::regex_search(seen, none);
  })) << seen;
  ::close(in[1]);  // no password: the program ends, having sent nothing
  EXPECT_EQ(program.Wait(), EXIT_BAD_INPUT);
}

}  // namespace
}  // namespace cardsetup::cli_testing

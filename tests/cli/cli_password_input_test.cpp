// The reading password kept off the command line: `set password=-` from a pipe, and a bare
// `set password` typed at a terminal with the echo off. The program runs as a child, as a user
// starts it, reaching a reader emulated with umockdev through the real hidapi; what the reader
// received is opened with the same keys, and the plain digits are looked for in every output, the
// --verbose trace among it, and in the process's arguments. At the terminal, Ctrl-Z and fg and
// the signals that end the wait leave the terminal's settings as they should be.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <thread>

#include "cli/exit_codes.h"
#include "cli/password_input.h"
#include "link/reader_directory.h"
#include "child_program.h"
#include "cli_fixture.h"
#include "emulated_usb_device.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"

extern char** environ;

namespace cardsetup::cli_testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Vendor page, unnumbered 8-byte reports each way.
const EmulatedInterface READER{Bytes{0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x02, 0x15, 0x00, 0x26, 0xFF,
                                     0x00, 0x75, 0x08, 0x95, 0x08, 0x81, 0x02, 0x09, 0x03, 0x15, 0x00, 0x26, 0xFF,
                                     0x00, 0x75, 0x08, 0x95, 0x08, 0x91, 0x02, 0xC0},
                               true};

const SealKeys KEYS{{0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1}, {0xA5, 0x5A}};
const std::array<std::uint8_t, PASSWORD_SIZE> PLAIN{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};

// The plain password however it might be written out: pieces of its hex, packed or spaced.
void ExpectNoPlainPassword(const std::string& text, const std::string& where) {
  std::string upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* piece : {"A1B2C3", "B2C3D4", "C3D4E5", "D4E5F6", "A1 B2 C3", "B2 C3 D4", "C3 D4 E5", "D4 E5 F6"}) {
    EXPECT_EQ(upper.find(piece), std::string::npos) << where << " shows " << piece << ":\n" << text;
  }
}

// The caller's environment (the umockdev preload and its testbed among it), with the test's keys
// and configuration folders where no configuration file is, and the real readers.
std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string setting = *entry;
    const std::string name = setting.substr(0, setting.find('='));
    if (name == READER_VARIABLE || name == DEVICE_KEY_VARIABLE || name == SEAL_FILLER_VARIABLE ||
        name.rfind("XDG_CONFIG", 0) == 0 || name == "LANG" || name == "LANGUAGE" || name.rfind("LC_", 0) == 0) {
      continue;
    }
    environment.push_back(setting);
  }
  for (const char* setting : {"CARD_SETUP_DEVICE_KEY=133457799BBCDFF1", "CARD_SETUP_SEAL_FILLER=A55A", "LC_ALL=C",
                              "XDG_CONFIG_HOME=/nonexistent/home", "XDG_CONFIG_DIRS=/nonexistent/system"}) {
    environment.emplace_back(setting);
  }
  return environment;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int ExitCode(pid_t child) {
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct PipedRun {
  int code = -1;
  std::string out;
  std::string err;
  std::string commandLine;  // /proc/PID/cmdline while it ran, arguments joined by spaces
};

// The program with `input` on its standard input through a pipe.
PipedRun RunWithInput(const std::vector<std::string>& args, const std::string& input) {
  TempFolder folder;
  const std::string outPath = (folder.path() / "out").string();
  const std::string errPath = (folder.path() / "err").string();
  int toChild[2];
  EXPECT_EQ(::pipe2(toChild, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv{TEST_CLI_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> environment = ChildEnvironment();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, TEST_CLI_PROGRAM, &actions, nullptr, ExecPointers(argv).data(),
                                  ExecPointers(environment).data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  PipedRun run;
  EXPECT_EQ(spawned, 0);
  if (spawned != 0) return run;
  // The child waits for its standard input, so its arguments can be read before it ends.
  // Right after the spawn the new program may not have its arguments in place yet: look again
  // until they name it (a few milliseconds at most).
  for (int look = 0; look < 200; ++look) {
    run.commandLine = ReadAll("/proc/" + std::to_string(child) + "/cmdline");
    if (run.commandLine.find(" set ") != std::string::npos || run.commandLine.find(std::string("\0set\0", 5)) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::replace(run.commandLine.begin(), run.commandLine.end(), '\0', ' ');
  // A child that has no need of its standard input (a bare "password" with no terminal) may have
  // ended already: the pipe then has no reader, which is no fault of the program's.
  const auto oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
  const ssize_t put = ::write(toChild[1], input.data(), input.size());
  const int writeError = errno;
  std::signal(SIGPIPE, oldPipeHandler);
  EXPECT_TRUE(put == static_cast<ssize_t>(input.size()) || (put < 0 && writeError == EPIPE)) << std::strerror(writeError);
  ::close(toChild[1]);
  run.code = ExitCode(child);
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  return run;
}

TEST(PasswordInput, FromAPipeItIsSealedAndShownNowhere) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  device.WithModel(0, [](ReaderModel& m) { m.record = DistinctRecord(); });

  const PipedRun run = RunWithInput({"--verbose", "set", "password=-", "characterDelay=5"}, "  a1b2c3d4e5f6\r\n");
  ASSERT_EQ(run.code, EXIT_DONE) << run.err;
  const std::optional<SettingsRecord> received = device.LastReceived(0);
  ASSERT_TRUE(received.has_value());
  EXPECT_EQ((*received)[offset::CHAR_DELAY], 5);
  EXPECT_EQ(OpenSealedPassword(*received, KEYS), PLAIN) << "the reader's record does not open to the password given";

  EXPECT_NE(run.err.find(" out 00 02 00 1C 0C 16"), std::string::npos) << "no trace of the write:\n" << run.err;
  ExpectNoPlainPassword(run.out, "standard output");
  ExpectNoPlainPassword(run.err, "standard error (the trace)");
  EXPECT_NE(run.commandLine.find("set password=- characterDelay=5"), std::string::npos) << run.commandLine;
  ExpectNoPlainPassword(run.commandLine, "the process's arguments");
}

// Every way of not giving a password ends with a message and nothing sent.
TEST(PasswordInput, NoPasswordReadIsABadCommandLineAndNothingIsSent) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  struct Case {
    std::vector<std::string> args;
    std::string input;
    const char* message;
  };
  const Case cases[] = {
      {{"set", "password"}, "a1b2c3d4e5f6\n", "without a value asks for it on a terminal, and standard input is not one"},
      {{"set", "password=-"}, "", "standard input holds no reading password"},
      {{"set", "password=-"}, " \n", "standard input holds no reading password"},
      {{"set", "password=-"}, std::string(300, '0') + "\n", "too long"},
      {{"set", "password=-"}, "a1b2c3d4e5fz\n", "\"password\" takes the reading password as 12 hex digits"},
      {{"set", "password=-", "password=-"}, "a1b2c3d4e5f6\n", "standard input holds no reading password"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back() + " < \"" + c.input.substr(0, 20) + "\"");
    const PipedRun run = RunWithInput(c.args, c.input);
    EXPECT_EQ(run.code, EXIT_BAD_INPUT);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was sent"), std::string::npos) << run.err;
    ExpectNoPlainPassword(run.err, "standard error");
  }
  EXPECT_EQ(device.opens(0), 0);
}

// Reads what the terminal shows until `wanted` appears, or until the child closes it.
bool ReadTerminalUntil(int master, std::string& shown, const std::string& wanted) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // only a failing test waits
  while (wanted.empty() || shown.find(wanted) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
    pollfd ready{master, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[256];
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got <= 0) return wanted.empty();  // EIO once the child has closed the terminal
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

TEST(PasswordInput, ATerminalIsAskedWithTheEchoOff) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  std::vector<std::string> argv{TEST_CLI_PROGRAM, "set", "password"};
  std::vector<std::string> environment = ChildEnvironment();
  std::vector<char*> argp = ExecPointers(argv);
  std::vector<char*> envp = ExecPointers(environment);
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execve(argp[0], argp.data(), envp.data());
    ::_exit(127);
  }
  std::string shown;
  const bool asked = ReadTerminalUntil(master, shown, PASSWORD_PROMPT);
  EXPECT_TRUE(asked) << shown;
  termios whileAsked{};
  ASSERT_EQ(::tcgetattr(master, &whileAsked), 0);  // a pty's master reports its terminal's settings
  EXPECT_EQ(whileAsked.c_lflag & ECHO, 0u);
  const std::string typed = "a1b2c3d4e5f6\n";
  EXPECT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  ReadTerminalUntil(master, shown, "");
  ::close(master);

  EXPECT_EQ(ExitCode(child), EXIT_DONE) << shown;
  ExpectNoPlainPassword(shown, "the terminal");
  const std::optional<SettingsRecord> received = device.LastReceived(0);
  ASSERT_TRUE(received.has_value()) << shown;
  EXPECT_EQ(OpenSealedPassword(*received, KEYS), PLAIN);
}

// The program on a terminal of its own, run as a shell runs a job: in a process group of its own,
// in the foreground of the terminal, the child of the session's leader, which stands for the shell
// and waits for it. So Ctrl-Z stops it as it stops a job (the system does not stop a process
// group that has no such parent). The program is allowed a core file where this process may give
// it one.
class TerminalJob {
 public:
  explicit TerminalJob(const std::vector<std::string>& args) {
    std::vector<std::string> argv{TEST_CLI_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> argp = ExecPointers(argv);
    std::vector<char*> envp = ExecPointers(environment);
    rlimit core{};
    ::getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = core.rlim_max;
    int report[2];
    if (::openpty(&master_, &terminal_, nullptr, nullptr, nullptr) != 0 || ::pipe2(report, O_CLOEXEC) != 0) return;
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(terminal_, F_SETFD, FD_CLOEXEC);
    ::tcgetattr(terminal_, &before_);
    // Only calls a signal handler may make, between fork and exec: this process has threads.
    shell_ = ::fork();
    if (shell_ == 0) {
      ::close(master_);
      ::setsid();
      ::ioctl(terminal_, TIOCSCTTY, 0);
      const pid_t job = ::fork();
      if (job == 0) {
        ::setpgid(0, 0);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGTTOU, &ignore, nullptr);  // taking the foreground from the background
        ::tcsetpgrp(terminal_, ::getpid());
        ignore.sa_handler = SIG_DFL;
        ::sigaction(SIGTTOU, &ignore, nullptr);
        ::setrlimit(RLIMIT_CORE, &core);
        for (int fd = 0; fd < 3; ++fd) ::dup2(terminal_, fd);
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(127);
      }
      [[maybe_unused]] const ssize_t put = ::write(report[1], &job, sizeof job);
      int status = 0;
      while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
      }
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    ::close(report[1]);
    if (::read(report[0], &job_, sizeof job_) != static_cast<ssize_t>(sizeof job_)) job_ = -1;
    ::close(report[0]);
  }

  ~TerminalJob() {
    if (status_ < 0 && shell_ > 0) {
      if (job_ > 0) ::kill(job_, SIGKILL);
      ::kill(shell_, SIGKILL);
      ::waitpid(shell_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (terminal_ >= 0) ::close(terminal_);
  }
  TerminalJob(const TerminalJob&) = delete;
  TerminalJob& operator=(const TerminalJob&) = delete;

  bool started() const { return job_ > 0; }
  pid_t pid() const { return job_; }
  int master() const { return master_; }
  // The terminal's settings before the program ran, and now.
  const termios& before() const { return before_; }
  termios now() const {
    termios settings{};
    ::tcgetattr(terminal_, &settings);
    return settings;
  }
  bool EchoOn() const { return (now().c_lflag & ECHO) != 0; }

  // Reads what the terminal shows until it has shown `wanted` `times` times in all.
  bool ShowsAtLeast(const std::string& wanted, std::size_t times) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(FAILING_LIMIT_MS);
    while (Occurrences(wanted) < times && std::chrono::steady_clock::now() < giveUp) Pump(100);
    return Occurrences(wanted) >= times;
  }
  const std::string& shown() const { return shown_; }

  // The program's state letter in /proc/PID/stat: 'T' while it is stopped.
  char State() const {
    const std::string stat = ReadAll("/proc/" + std::to_string(job_) + "/stat");
    const std::size_t name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() ? stat[name + 2] : '?';
  }

  // The program's exit status, or 128 + the signal that ended it; -1 when it does not end.
  int Wait() {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(FAILING_LIMIT_MS);
    int status = 0;
    while (::waitpid(shell_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= giveUp) return -1;
      Pump(20);
    }
    Pump(0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }

 private:
  std::size_t Occurrences(const std::string& wanted) const {
    std::size_t count = 0;
    for (std::size_t at = shown_.find(wanted); at != std::string::npos; at = shown_.find(wanted, at + 1)) ++count;
    return count;
  }
  void Pump(int timeoutMs) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, timeoutMs) <= 0) return;
    char buffer[256];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got > 0) shown_.append(buffer, static_cast<std::size_t>(got));
  }

  int master_ = -1;
  int terminal_ = -1;  // kept open here, so that its settings can be read after the program ended
  termios before_{};
  pid_t shell_ = -1;
  pid_t job_ = -1;
  int status_ = -1;
  std::string shown_;
};

// Ctrl-Z at the prompt puts the terminal back while the program is stopped; once it goes on (fg)
// the echo is off again and the prompt is shown again, and what is typed then is taken unseen.
// While it waits, it is allowed no core file.
TEST(PasswordInput, AfterCtrlZAndFgTheEchoIsOffAgain) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  TerminalJob job({"set", "password"});
  ASSERT_TRUE(job.started());
  ASSERT_TRUE(job.ShowsAtLeast(PASSWORD_PROMPT, 1)) << job.shown();
  EXPECT_FALSE(job.EchoOn());
  const std::string limits = ReadAll("/proc/" + std::to_string(job.pid()) + "/limits");
  EXPECT_TRUE(std::regex_search(limits, std::regex("Max core file size +0 +0 "))) << limits;

  ::kill(job.pid(), SIGTSTP);
  ASSERT_TRUE(WaitUntil([&] { return job.State() == 'T'; })) << job.State();
  EXPECT_TRUE(job.EchoOn());
  EXPECT_EQ(job.now().c_lflag, job.before().c_lflag);

  ::kill(job.pid(), SIGCONT);
  ASSERT_TRUE(job.ShowsAtLeast(PASSWORD_PROMPT, 2)) << job.shown();
  EXPECT_FALSE(job.EchoOn());
  const std::string typed = "a1b2c3d4e5f6\n";
  ASSERT_EQ(::write(job.master(), typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));

  EXPECT_EQ(job.Wait(), EXIT_DONE) << job.shown();
  EXPECT_EQ(job.now().c_lflag, job.before().c_lflag);
  ExpectNoPlainPassword(job.shown(), "the terminal");
  const std::optional<SettingsRecord> received = device.LastReceived(0);
  ASSERT_TRUE(received.has_value()) << job.shown();
  EXPECT_EQ(OpenSealedPassword(*received, KEYS), PLAIN);
}

// A signal at the prompt puts the terminal's settings back as they were before the program ran,
// then does what it would have done: SIGINT and SIGTERM end the program at once with their
// statuses (nothing had gone to the reader), SIGHUP by its default action.
TEST(PasswordInput, ASignalAtThePromptLeavesTheTerminalAsItWas) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  for (const auto& [signal, status] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 130}, std::pair{SIGHUP, 128 + SIGHUP}}) {
    SCOPED_TRACE(signal);
    TerminalJob job({"set", "password"});
    ASSERT_TRUE(job.started());
    ASSERT_TRUE(job.ShowsAtLeast(PASSWORD_PROMPT, 1)) << job.shown();
    ASSERT_FALSE(job.EchoOn());
    ::kill(job.pid(), signal);
    EXPECT_EQ(job.Wait(), status) << job.shown();
    const termios after = job.now();
    EXPECT_EQ(after.c_lflag, job.before().c_lflag);
    EXPECT_EQ(after.c_iflag, job.before().c_iflag);
    EXPECT_EQ(after.c_oflag, job.before().c_oflag);
    const bool said = job.shown().find("ended at once: nothing had been sent to a reader") != std::string::npos;
    EXPECT_EQ(said, signal != SIGHUP) << job.shown();
  }
  EXPECT_EQ(device.opens(0), 0);
}

}  // namespace
}  // namespace cardsetup::cli_testing

/*
 * Starts the companion program as a child process through posix_spawn, with a filtered environment
 * and its standard output and error each redirected into a pipe whose read end this process keeps.
 * Every wait in ChildProgram drains those pipes through Pump, which appends to out_ and err_ and
 * closes each read end at end of file. The exit status is reaped once, by Ended or Wait, and kept
 * in status_, which stays -1 until then and tells the destructor whether the child still needs
 * killing.
 */
#include "child_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace cardsetup::cli_testing {

// The variable name is the text before the first '=', and a setting with no '=' is compared whole.
// `extra` goes after the kept settings, so a name given in both appears twice.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> settings;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string setting = *entry;
    const std::string name = setting.substr(0, setting.find('='));
    if (name == "LANG" || name == "LANGUAGE" || name.rfind("LC_", 0) == 0 || name == "CARD_SETUP_READER") continue;
    settings.push_back(setting);
  }
  settings.insert(settings.end(), extra.begin(), extra.end());
  return settings;
}

std::vector<std::string> ChildArguments(const std::vector<std::string>& args) {
  std::vector<std::string> argv{TEST_CLI_PROGRAM};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// The trailing null marks the end of the array, as posix_spawn and exec read it.
std::vector<char*> ExecPointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

bool WaitUntil(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(FAILING_LIMIT_MS);
  while (!done() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  // `done` is checked once more after the deadline, so a condition that came true during the last
  // spin still counts.
  return done();
}

// SigCgt is a hexadecimal mask where signal n is bit n-1, so SIGINT (2) is bit 1. This gives false
// when the file cannot be read or has no SigCgt line, as for a process already gone.
bool CatchesSignal(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigCgt:", 0) != 0) continue;
    // substr(7) skips the seven characters of "SigCgt:", and stoull passes over the whitespace
    // that follows.
    const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
    return (caught >> (signal - 1) & 1) != 0;
  }
  return false;
}

ChildProgram::ChildProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment, int input) {
  std::vector<std::string> settings = ChildEnvironment(environment);
  const std::vector<char*> envp = ExecPointers(settings);
  std::vector<std::string> argv = ChildArguments(args);
  const std::vector<char*> argp = ExecPointers(argv);

  int out[2];
  int err[2];
  // O_CLOEXEC keeps this process's pipe ends out of the child after exec. The dup2 actions still
  // give the child plain descriptors 1 and 2, because dup2 does not carry the flag over.
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (input >= 0) posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  const int spawned = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  // The write ends are closed above, so only the child holds them. A read then returns 0 once the
  // child and anything it started have closed them, and that is what ends Pump.
  outFd_ = out[0];
  errFd_ = err[0];
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
}

ChildProgram::~ChildProgram() {
  // A status_ still at -1 means the child was never reaped, so SIGKILL followed by waitpid ends it
  // and leaves no zombie.
  if (status_ < 0 && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (outFd_ >= 0) ::close(outFd_);
  if (errFd_ >= 0) ::close(errFd_);
}

bool ChildProgram::Pump(int timeoutMs) {
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (outFd_ < 0 && errFd_ < 0) return false;
  // A timeout or a poll error counts as progress with nothing read, so callers keep looping until
  // their own deadline.
  if (::poll(fds, 2, timeoutMs) <= 0) return true;
  for (int i = 0; i < 2; ++i) {
    if (fds[i].revents == 0) continue;
    char chunk[4096];
    // This reads at most 4096 bytes per stream per call. POLLHUP also sets revents, and the read
    // then returns 0.
    const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
    int& fd = i == 0 ? outFd_ : errFd_;
    // End of file or a read error closes that pipe for good.
    if (got <= 0) {
      ::close(fd);
      fd = -1;  // poll passes over a negative descriptor
    } else {
      (i == 0 ? out_ : err_).append(chunk, static_cast<std::size_t>(got));
    }
  }
  return true;
}

bool ChildProgram::WaitForErr(const std::string& text) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(FAILING_LIMIT_MS);
  while (err_.find(text) == std::string::npos && std::chrono::steady_clock::now() < giveUp) {
    if (!Pump(100)) break;
  }
  return err_.find(text) != std::string::npos;
}

void ChildProgram::Signal(int signal) { ::kill(pid_, signal); }

bool ChildProgram::Ended() {
  if (status_ >= 0) return true;
  int status = 0;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  // A normal exit gives its code, and death by a signal gives 128 plus the signal; for example,
  // SIGKILL (9) gives 137.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

int ChildProgram::Wait() {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(FAILING_LIMIT_MS);
  // Output is drained until both pipes close or the limit passes, which also keeps the child from
  // blocking on a full pipe.
  while (Pump(100) && std::chrono::steady_clock::now() < giveUp) {
  }
  // A status already taken by Ended is returned again, since a child cannot be reaped twice.
  if (status_ >= 0) return status_;
  int status = 0;
  // waitpid blocks only once both pipes have closed. While either is still open it just checks the
  // child without waiting.
  if (::waitpid(pid_, &status, outFd_ < 0 && errFd_ < 0 ? 0 : WNOHANG) != pid_) return -1;  // still running: failed
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

}  // namespace cardsetup::cli_testing

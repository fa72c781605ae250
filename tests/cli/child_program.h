// The companion run as a separate process, as a user starts it: with this process's environment
// (the umockdev preload and testbed included, so that it reaches the readers this process
// emulates) less every locale setting and CARD_SETUP_READER, plus the settings given. Its
// standard output and error come back through pipes while it runs.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace cardsetup::cli_testing {

// How long a test waits for what should come at once; reached only when it fails.
inline constexpr int FAILING_LIMIT_MS = 20000;

// This process's environment less every locale setting and CARD_SETUP_READER, plus `extra`.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra);
// The companion's command line: the program, then `args`.
std::vector<std::string> ChildArguments(const std::vector<std::string>& args);
// The strings as exec takes them, ending with a null pointer; valid while `strings` lives unchanged.
std::vector<char*> ExecPointers(std::vector<std::string>& strings);

// Waits for `done` to hold, up to FAILING_LIMIT_MS; gives its last value.
bool WaitUntil(const std::function<bool()>& done);

// Whether process `pid` has a handler of its own in place for `signal` (SigCgt of /proc/PID/status).
bool CatchesSignal(pid_t pid, int signal);

class ChildProgram {
 public:
  // Its standard input is `input` when one is given, else this process's.
  ChildProgram(const std::vector<std::string>& args, const std::vector<std::string>& environment = {}, int input = -1);
  ~ChildProgram();  // kills the program if it still runs
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Waits until the program's standard error holds `text`; false when it ended first.
  bool WaitForErr(const std::string& text);
  void Signal(int signal);
  // Whether the program has ended, without waiting (its status is kept for Wait).
  bool Ended();
  pid_t pid() const { return pid_; }
  // Waits for the program to end: its exit status, or 128 + the signal that killed it.
  int Wait();

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  // Takes what the program wrote within `timeoutMs`; false once both pipes are closed.
  bool Pump(int timeoutMs);

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string out_;
  std::string err_;
  int status_ = -1;
};

}  // namespace cardsetup::cli_testing

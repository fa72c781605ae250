/*
 * Runs a test body in a forked child so that a changed user or other process-wide state never
 * reaches the test process. RunInChild turns the child's outcome into an exit code, and
 * DropRootInChild is meant to be called inside that body first.
 */
#include "child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace cardsetup::testing_support {

int RunInChild(const std::function<int()>& body) {
  // Every output buffer is flushed before the fork, so text still pending in the parent is not
  // written a second time from the child's copy.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // An exception escaping body leaves this setup-failure code as the exit code.
    int code = CHILD_SETUP_FAILED;
    try {
      code = body();
    } catch (...) {
    }
    ::_exit(code);  // no exit handlers, no leak check, no flushing of buffers inherited from the parent
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool DropRootInChild() {
  if (::geteuid() != 0) return true;
  constexpr uid_t NOBODY = 65534;
  constexpr gid_t NOGROUP = 65534;
  return ::setgroups(0, nullptr) == 0 && ::setresgid(NOGROUP, NOGROUP, NOGROUP) == 0 &&
         ::setresuid(NOBODY, NOBODY, NOBODY) == 0 && ::geteuid() == NOBODY;
}

}  // namespace cardsetup::testing_support

// Running a piece of a test in a forked child, for things that must not touch the test process itself
// (changed user, resource limits). The child reports through its exit code.
#pragma once

#include <functional>

namespace cardsetup::testing_support {

inline constexpr int CHILD_SETUP_FAILED = 120;  // exit code when the child could not prepare itself

// Runs body in a forked child and returns the child's exit code, or -1 if it did not exit normally.
int RunInChild(const std::function<int()>& body);

// Call in the child: when running as root, becomes user and group 65534 so that permission bits apply
// (root ignores them). Does nothing for other users. Returns false if the change failed.
bool DropRootInChild();

}  // namespace cardsetup::testing_support

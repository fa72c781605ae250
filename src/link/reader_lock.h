// One card-setup program at a time on a reader. hidraw hands every input report to every open file
// of a node, so two programs exchanging frames with one reader at once take each other's answers
// and mix their requests. Each action therefore holds an exclusive advisory lock (flock) on an
// open file of the reader's node for its whole length. The lock belongs to the node itself: it
// holds between users and whichever name the node was reached by, and it goes with the file when
// the program ends, however it ends.
#pragma once

#include <string>

namespace cardsetup {

enum class LockTaking {
  Taken,   // this lock holds it
  InUse,   // another open file of it holds the lock (another program, or another action here)
  Failed,  // the file could not be opened or locked
};

class ReaderLock {
 public:
  ReaderLock() = default;
  ~ReaderLock() { Release(); }
  ReaderLock(ReaderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ReaderLock& operator=(ReaderLock&& other) noexcept;
  ReaderLock(const ReaderLock&) = delete;
  ReaderLock& operator=(const ReaderLock&) = delete;

  // Opens the file at `path` for reading and writing and locks it without waiting; `create` makes
  // a missing file (readable by its owner alone) and never follows a symbolic link. Reading and
  // writing: only whoever may write the reader can keep it from the others.
  static LockTaking Take(const std::string& path, ReaderLock& lock, bool create = false);

  bool held() const { return fd_ >= 0; }
  // The open file the lock is on; -1 while none is held.
  int fd() const { return fd_; }
  // Gives the lock up and closes its file.
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace cardsetup

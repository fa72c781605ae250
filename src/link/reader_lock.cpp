#include "link/reader_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace cardsetup {

ReaderLock& ReaderLock::operator=(ReaderLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

LockTaking ReaderLock::Take(const std::string& path, ReaderLock& lock, bool create) {
  lock.Release();
  // Not the controlling terminal, whatever the node turns out to be, and no wait on opening it.
  int flags = O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  if (create) flags |= O_CREAT | O_NOFOLLOW;
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0) return LockTaking::Failed;
  int locked;
  do {
    locked = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const bool inUse = errno == EWOULDBLOCK;
    ::close(fd);
    return inUse ? LockTaking::InUse : LockTaking::Failed;
  }
  lock.fd_ = fd;
  return LockTaking::Taken;
}

void ReaderLock::Release() {
  // Closing the only open file the lock was taken on gives it up.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace cardsetup

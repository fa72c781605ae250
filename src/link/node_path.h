// A device path given by the user, with its symbolic links followed: the node it leads to, as the
// readers are listed, checked and opened.
#pragma once

#include <string>

namespace cardsetup {

// At most this many symbolic links are followed on the way, as the kernel's own limit.
inline constexpr int MAX_FOLLOWED_LINKS = 40;

// `path` with every symbolic link on it followed (a relative link against its folder), "." and
// ".." taken away, and made absolute against the current folder. Only what is a link by lstat(2)
// is read: a node is taken as it stands, whatever readlink would say of it. A part that cannot be
// looked at, and everything after it, stays as written; so does the whole path past
// MAX_FOLLOWED_LINKS links.
std::string FollowLinks(const std::string& path);

}  // namespace cardsetup

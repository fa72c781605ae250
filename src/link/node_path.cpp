#include "link/node_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace cardsetup {
namespace {

// The parts of a path between its slashes, empty ones left out.
std::deque<std::string> Parts(const std::string& path) {
  std::deque<std::string> parts;
  std::string::size_type at = 0;
  while (at <= path.size()) {
    const auto slash = path.find('/', at);
    const auto end = slash == std::string::npos ? path.size() : slash;
    if (end > at) parts.push_back(path.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& folders) {
  std::string path;
  for (const std::string& folder : folders) path += "/" + folder;
  return path.empty() ? "/" : path;
}

std::string CurrentFolder() {
  std::vector<char> buffer(256);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > 65536) return {};
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// What the link at `path` holds; nothing when it cannot be read.
std::optional<std::string> LinkTarget(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t got = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (got < 0) return std::nullopt;
    if (static_cast<std::size_t>(got) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(got));
    if (buffer.size() > 65536) return std::nullopt;
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

// Not realpath(3): under the umockdev preload that the tests' emulated readers need, it gives no
// usable answer for an emulated node (and readlink there names the terminal behind the node, which
// lstat does not call a link).
std::string FollowLinks(const std::string& path) {
  if (path.empty()) return path;
  std::deque<std::string> pending = Parts(path);
  std::vector<std::string> reached;  // the folders walked so far, from the root, links followed
  if (path.front() != '/') {
    const std::string here = CurrentFolder();
    if (here.empty()) return path;
    for (std::string& part : Parts(here)) reached.push_back(std::move(part));
  }
  int followed = 0;
  while (!pending.empty()) {
    std::string part = std::move(pending.front());
    pending.pop_front();
    if (part == ".") continue;
    if (part == "..") {
      if (!reached.empty()) reached.pop_back();
      continue;
    }
    const std::string next = Joined(reached) + (reached.empty() ? "" : "/") + part;
    struct stat status {};
    if (::lstat(next.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      reached.push_back(std::move(part));
      if (status.st_mode == 0) break;  // cannot be looked at: the rest stays as written
      continue;
    }
    const std::optional<std::string> target = LinkTarget(next);
    if (!target || target->empty() || ++followed > MAX_FOLLOWED_LINKS) return path;
    // The link's parts take its place; an absolute one starts again from the root.
    if (target->front() == '/') reached.clear();
    std::deque<std::string> inLink = Parts(*target);
    pending.insert(pending.begin(), inLink.begin(), inLink.end());
  }
  std::string resolved = Joined(reached);
  for (const std::string& part : pending) resolved += "/" + part;
  return resolved;
}

}  // namespace cardsetup

#include "settings/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace cardsetup {
namespace {

namespace fs = std::filesystem;

// How many links in a row are followed before giving up, as the system does.
constexpr int MAX_LINKS = 40;

constexpr const char* LINK_IN_SHARED_FOLDER = QT_TRANSLATE_NOOP(
    "cardsetup::settings", "%1 is a symbolic link in a folder other users can write to; it is not followed");
constexpr const char* LINK_OF_OTHER_USER = QT_TRANSLATE_NOOP(
    "cardsetup::settings", "%1 is a symbolic link that belongs to another user; it is not followed");
constexpr const char* NOT_REGULAR_FIFO =
    QT_TRANSLATE_NOOP("cardsetup::settings", "%1 is a named pipe, not a regular file; it is not replaced");
constexpr const char* NOT_REGULAR_DEVICE =
    QT_TRANSLATE_NOOP("cardsetup::settings", "%1 is a device, not a regular file; it is not replaced");
constexpr const char* NOT_REGULAR_FOLDER =
    QT_TRANSLATE_NOOP("cardsetup::settings", "%1 is a folder, not a regular file; it is not replaced");
constexpr const char* NOT_REGULAR_OTHER =
    QT_TRANSLATE_NOOP("cardsetup::settings", "%1 is not a regular file; it is not replaced");

FileWriteResult Refused(const char* text, const std::string& path) {
  FileWriteResult result;
  result.result = SaveResult::OpenFailed;
  result.refusal = SettingsText{text, {path}};
  result.reason = FillArguments(text, result.refusal.args);
  return result;
}

FileWriteResult Failed(SaveResult kind, std::string reason) {
  FileWriteResult result;
  result.result = kind;
  result.reason = std::move(reason);
  return result;
}

// The folder that holds an entry: "." for a bare name.
fs::path FolderOf(const fs::path& entry) {
  return entry.has_parent_path() ? entry.parent_path() : fs::path(".");
}

// A folder someone other than the user running may add to or take from: writable by its group or by
// everyone (a sticky bit does not help: the one who put the link there owns it and keeps it), or
// owned by another user than the one running or root.
bool OthersCanWrite(const struct stat& folder) {
  return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0 || (folder.st_uid != ::geteuid() && folder.st_uid != 0);
}

const char* NotRegular(mode_t mode) {
  if (S_ISFIFO(mode)) return NOT_REGULAR_FIFO;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return NOT_REGULAR_DEVICE;
  if (S_ISDIR(mode)) return NOT_REGULAR_FOLDER;
  return NOT_REGULAR_OTHER;
}

// What the name comes to once its links are followed, or the refusal.
struct Destination {
  fs::path path;
  bool followedLink = false;
  bool exists = false;
  mode_t mode = 0;  // an existing file's permission bits
};

std::optional<FileWriteResult> Resolve(const std::string& given, Destination& destination) {
  fs::path current = given;
  for (int links = 0;; ++links) {
    struct stat entry {};
    if (::lstat(current.c_str(), &entry) != 0) {
      // A new name. Any other failure (a plain file where a folder should be, a folder that cannot
      // be searched) is left for the open below to report in the system's words.
      break;
    }
    if (!S_ISLNK(entry.st_mode)) {
      if (!S_ISREG(entry.st_mode)) return Refused(NotRegular(entry.st_mode), current.string());
      destination.exists = true;
      destination.mode = entry.st_mode & 07777;
      break;
    }
    if (links == MAX_LINKS) return Failed(SaveResult::OpenFailed, std::strerror(ELOOP));
    struct stat folder {};
    if (::stat(FolderOf(current).c_str(), &folder) != 0) return Failed(SaveResult::OpenFailed, std::strerror(errno));
    if (OthersCanWrite(folder)) return Refused(LINK_IN_SHARED_FOLDER, current.string());
    if (entry.st_uid != ::geteuid()) return Refused(LINK_OF_OTHER_USER, current.string());
    std::error_code error;
    const fs::path target = fs::read_symlink(current, error);
    if (error) return Failed(SaveResult::OpenFailed, error.message());
    current = target.is_absolute() ? target : FolderOf(current) / target;
    destination.followedLink = true;
  }
  destination.path = current;
  if (destination.followedLink) {
    // Named plainly in the messages: the folders' own links followed, no "..".
    std::error_code error;
    const fs::path plain = fs::weakly_canonical(current, error);
    if (!error) destination.path = plain;
  }
  return std::nullopt;
}

}  // namespace

FileWriteResult WriteFileAtomically(const std::string& path, std::string_view content) {
  Destination destination;
  if (auto refused = Resolve(path, destination)) return *refused;
  const std::string target = destination.followedLink ? destination.path.string() : path;

  // QSaveFile writes a new temporary file next to the target and renames it over the old one only
  // once everything is written. The direct-write fallback stays off: without it a folder that
  // refuses new files makes open fail rather than cut the old file.
  QSaveFile file(QString::fromStdString(target));
  if (!file.open(QIODevice::WriteOnly)) return Failed(SaveResult::OpenFailed, file.errorString().toStdString());
  // The temporary file becomes the file: it gets the mode the file had, or 0600 when it is new,
  // whatever the umask would have made of it.
  if (::fchmod(file.handle(), destination.exists ? destination.mode : 0600) != 0) {
    return Failed(SaveResult::WriteFailed, std::strerror(errno));
  }
  // commit() alone is not enough: it treats a short write during its final flush (a full disk, a
  // file size limit) as success and ignores a failed sync, and would then put a cut-off file in
  // place. So write, flush and sync are each checked first; on any failure the destructor
  // discards the temporary file and the earlier file stays.
  const qint64 written = file.write(content.data(), static_cast<qint64>(content.size()));
  if (written != static_cast<qint64>(content.size()) || !file.flush()) {
    return Failed(SaveResult::WriteFailed, file.errorString().toStdString());
  }
  if (::fsync(file.handle()) != 0) return Failed(SaveResult::WriteFailed, std::strerror(errno));
  if (!file.commit()) return Failed(SaveResult::WriteFailed, file.errorString().toStdString());
  FileWriteResult saved;
  saved.path = target;
  return saved;
}

}  // namespace cardsetup

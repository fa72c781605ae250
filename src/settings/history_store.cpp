/*
 * Keeps each reader's history entries as JSON files in a private folder for that reader, named by
 * its serial, else its USB port, else its device path. Add writes a new file named by compact UTC
 * time, process id and a counter, so names sort by time; Finish queues a later rewrite and
 * optional pruning for a background thread. Every reading method calls Settle first, which waits
 * until that thread has nothing queued or running, so reads see finished entries.
 */
#include "settings/history_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "settings/atomic_file.h"

namespace cardsetup {
namespace {

namespace fs = std::filesystem;

constexpr const char* SERIAL_PREFIX = "serial-";
constexpr const char* PORT_PREFIX = "port-";
constexpr const char* PATH_PREFIX = "path-";
constexpr const char* ENTRY_SUFFIX = ".json";
// An entry is a few KiB; more is not read.
constexpr qint64 MOST_ENTRY_BYTES = 256 * 1024;

// Letters, digits, '.', '_' and '-' as they are, every other byte as %XX.
std::string FileNamePart(const std::string& text) {
  // Since '%' is escaped too, different texts give different names, and "/dev/hidraw3" becomes
  // "%2Fdev%2Fhidraw3", keeping the whole path to one folder name.
  std::string part;
  for (const unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-') {
      part += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      part += hex;
    }
  }
  return part;
}

SettingsText SystemFault(const char* text, const std::string& path, int error) { return {text, {path, std::strerror(error)}}; }

// `path` and the folders above it that are missing, made 0700.
SettingsText MakeFolders(const fs::path& path) {
  fs::path made;
  // Each component is checked in turn from the top; only a missing one (ENOENT) is made, and
  // EEXIST from mkdir is accepted if the folder appeared in between.
  for (const fs::path& part : path) {
    made /= part;
    struct stat held {};
    if (::stat(made.c_str(), &held) == 0) continue;
    if (errno != ENOENT) return SystemFault(QT_TRANSLATE_NOOP("cardsetup::settings", "cannot make the history folder %1: %2"), made, errno);
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      return SystemFault(QT_TRANSLATE_NOOP("cardsetup::settings", "cannot make the history folder %1: %2"), made, errno);
    }
    ::chmod(made.c_str(), 0700);  // whatever the umask made of it
  }
  return {};
}

// A folder of the history: a folder (not a link to one) of the user running, kept 0700.
SettingsText KeepPrivate(const std::string& path) {
  struct stat held {};
  // lstat, not stat, so a symbolic link to a folder is seen as a link and refused as not a folder.
  if (::lstat(path.c_str(), &held) != 0) {
    return SystemFault(QT_TRANSLATE_NOOP("cardsetup::settings", "cannot make the history folder %1: %2"), path, errno);
  }
  if (!S_ISDIR(held.st_mode)) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "%1 is not a folder; the history is not kept there"), {path}};
  }
  if (held.st_uid != ::geteuid()) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "%1 belongs to another user; the history is not kept there"), {path}};
  }
  if ((held.st_mode & 07777) != 0700 && ::chmod(path.c_str(), 0700) != 0) {
    return SystemFault(QT_TRANSLATE_NOOP("cardsetup::settings", "cannot make the history folder %1: %2"), path, errno);
  }
  return {};
}

HistoryWrite Written(const FileWriteResult& saved, const std::string& file) {
  HistoryWrite write;
  write.file = file;
  // An empty error means the file was written; a refusal passes through as it is, and any other
  // result but Saved is reported with its reason.
  if (!saved.refusal.empty()) {
    write.error = saved.refusal;
  } else if (saved.result != SaveResult::Saved) {
    write.error = {QT_TRANSLATE_NOOP("cardsetup::settings", "cannot write the history entry %1: %2"), {file, saved.reason}};
  }
  return write;
}

// The entry files of a folder by name, oldest first.
std::vector<std::string> EntryNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // Errors land in error rather than being thrown, so a missing or unreadable folder yields no
  // names.
  for (const fs::directory_entry& item : fs::directory_iterator(folder, error)) {
    const std::string name = item.path().filename().string();
    if (name.ends_with(ENTRY_SUFFIX) && item.is_regular_file(error)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

StoredEntry ReadHistoryEntry(const std::string& file) {
  StoredEntry stored;
  stored.file = file;
  QFile in(QString::fromStdString(file));
  if (!in.open(QIODevice::ReadOnly)) {
    stored.error = {QT_TRANSLATE_NOOP("cardsetup::settings", "cannot read: %1"), {in.errorString().toStdString()}};
    return stored;
  }
  // At most MOST_ENTRY_BYTES are read; a longer file is cut there and fails to parse.
  const QByteArray text = in.read(MOST_ENTRY_BYTES);
  HistoryEntryContents read = ParseHistoryEntry(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  stored.entry = std::move(read.entry);
  stored.error = std::move(read.error);
  return stored;
}

// The serial wins over the port and the port over the path, so while a reader reports a serial it
// keeps one history on any port.
HistoryKey HistoryKeyOf(const HistoryReader& reader) {
  if (!reader.serial.empty()) return HistoryKey::Serial;
  if (!reader.port.empty()) return HistoryKey::Port;
  return HistoryKey::Path;
}

std::string HistoryFolderName(const HistoryReader& reader) {
  switch (HistoryKeyOf(reader)) {
    case HistoryKey::Serial: return SERIAL_PREFIX + FileNamePart(reader.serial);
    case HistoryKey::Port: return PORT_PREFIX + FileNamePart(reader.port);
    case HistoryKey::Path: break;
  }
  return PATH_PREFIX + FileNamePart(reader.path);
}

HistoryKey HistoryKeyOfFolder(const std::string& folderName) {
  if (folderName.starts_with(SERIAL_PREFIX)) return HistoryKey::Serial;
  if (folderName.starts_with(PORT_PREFIX)) return HistoryKey::Port;
  return HistoryKey::Path;
}

std::optional<std::string> HistoryStore::ReadyFolder(const std::string& folderName, SettingsText& error) {
  const std::string folder = FolderPath(folderName);
  error = MakeFolders(folder);
  // Ownership and mode are checked for the root first, then the reader's folder; the folder path
  // comes back only when every step passed.
  if (error.empty()) error = KeepPrivate(root_);
  if (error.empty()) error = KeepPrivate(folder);
  if (!error.empty()) return std::nullopt;
  return folder;
}

std::string HistoryStore::NewFileName() {
  // The counter is shared by every store in the process and wraps at a million; it tells apart
  // files made in the same millisecond.
  static std::atomic<unsigned> count{0};
  const std::string time = UtcTimeText(clock_.NowMs());  // 2025-03-01T09:12:44.120Z
  std::string compact;
  for (const char c : time) {
    if (c != '-' && c != ':') compact += c;
  }
  char rest[40];
  std::snprintf(rest, sizeof rest, "-%010ld-%06u", static_cast<long>(::getpid()), ++count % 1000000);
  return compact + rest + ENTRY_SUFFIX;
}

HistoryWrite HistoryStore::Add(HistoryEntry& entry) {
  HistoryWrite write;
  const std::optional<std::string> folder = ReadyFolder(HistoryFolderName(entry.reader), write.error);
  if (!folder) return write;
  // entry.time is set here, and the file name then reads the clock again.
  entry.time = UtcTimeText(clock_.NowMs());
  const std::string file = *folder + "/" + NewFileName();
  return Written(WriteFileAtomically(file, HistoryEntryText(entry)), file);
}

HistoryWrite HistoryStore::Replace(const std::string& file, const HistoryEntry& entry) {
  return Written(WriteFileAtomically(file, HistoryEntryText(entry)), file);
}

void HistoryStore::Prune(const HistoryReader& reader) {
  const std::string folder = FolderPath(HistoryFolderName(reader));
  const std::vector<std::string> names = EntryNames(folder);
  // Names sort oldest first, so the first names.size() - keep_ are the surplus: with 103 files and
  // keep_ 100, the three oldest are unlinked, and failures to unlink go unreported.
  if (names.size() <= static_cast<std::size_t>(keep_)) return;
  const std::size_t surplus = names.size() - static_cast<std::size_t>(keep_);
  for (std::size_t i = 0; i < surplus; ++i) ::unlink((folder + "/" + names[i]).c_str());
}

HistoryStore::~HistoryStore() {
  Settle();
  if (finisher_.joinable()) {
    // request_stop wakes the stop-aware wait; the jthread member joins when it is destroyed.
    finisher_.request_stop();
    changed_.notify_all();
  }
}

void HistoryStore::Finish(const std::string& file, const HistoryEntry& entry, bool prune) {
  {
    const std::lock_guard held(lock_);
    unfinished_.push_back({file, entry, prune});
    // The thread starts with the first queued rewrite and runs until the store is destroyed.
    if (!finisher_.joinable()) finisher_ = std::jthread([this](std::stop_token stop) { FinishPending(stop); });
  }
  changed_.notify_all();
}

void HistoryStore::FinishPending(std::stop_token stop) {
  std::unique_lock held(lock_);
  // The wait returns false once a stop is requested, which ends the loop; this is why the
  // destructor settles before stopping.
  while (changed_.wait(held, stop, [this] { return !unfinished_.empty(); })) {
    const Unfinished next = std::move(unfinished_.front());
    unfinished_.pop_front();
    // finishing_ covers the time the lock is released, so Settle does not take an empty queue for
    // finished work while a rewrite is still running.
    finishing_ = true;
    held.unlock();
    // Should this fail, the entry still holds what the reader held before, marked pending.
    Replace(next.file, next.entry);
    if (next.prune) Prune(next.entry.reader);
    held.lock();
    finishing_ = false;
    changed_.notify_all();
  }
}

void HistoryStore::Settle() {
  std::unique_lock held(lock_);
  changed_.wait(held, [this] { return unfinished_.empty() && !finishing_; });
}

std::vector<StoredEntry> HistoryStore::Entries(const std::string& folderName) {
  std::vector<StoredEntry> entries;
  VisitEntries(folderName, [&entries](const StoredEntry& entry) {
    entries.push_back(entry);
    return true;
  });
  return entries;
}

void HistoryStore::VisitEntries(const std::string& folderName, const std::function<bool(const StoredEntry&)>& visit) {
  Settle();
  const std::string folder = FolderPath(folderName);
  const std::vector<std::string> names = EntryNames(folder);
  // Walking the sorted names backwards gives newest first; visit returning false ends the walk.
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!visit(ReadHistoryEntry(folder + "/" + *name))) return;
  }
}

std::vector<std::string> HistoryStore::Folders() {
  Settle();
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& item : fs::directory_iterator(root_, error)) {
    // Symbolic links to folders are left out, matching KeepPrivate's refusal of links.
    if (item.is_directory(error) && !item.is_symlink(error)) names.push_back(item.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace cardsetup

// The history of the readers on disk: one folder per reader under the history's root (see
// history_settings.h), each entry (history_entry.h) one file in it. A reader's folder is named by
// its serial number, by its USB port path where it has none, and by its device path where neither
// is known (a reader in software): "serial-SN-0042", "port-1-1.4", "path-...". Characters other
// than letters, digits, '.', '_' and '-' are written as %XX.
//
// Folders are made 0700 and entries 0600, each entry written whole in one step (atomic_file.h)
// under a name that sorts by time and is unique among the programs writing at once:
// "20250301T091244.120Z-0000012345-000001.json" (the time in UTC, the process, a count in it).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "settings/history_entry.h"
#include "settings/settings_text.h"
#include "settings/wall_clock.h"

namespace cardsetup {

// What a reader's folder is named by.
enum class HistoryKey { Serial, Port, Path };

HistoryKey HistoryKeyOf(const HistoryReader& reader);

// The name of a reader's folder.
std::string HistoryFolderName(const HistoryReader& reader);

// What a folder's name says it is named by.
HistoryKey HistoryKeyOfFolder(const std::string& folderName);

struct HistoryWrite {
  std::string file;    // the entry's file
  SettingsText error;  // why it could not be written (nothing was written then)
  bool ok() const { return error.empty(); }
};

// An entry as its file gave it.
struct StoredEntry {
  std::string file;
  std::optional<HistoryEntry> entry;
  SettingsText error;  // why it could not be read
};

// An entry file, read and checked.
StoredEntry ReadHistoryEntry(const std::string& file);

class HistoryStore {
 public:
  HistoryStore(std::string root, int keep, WallClock& clock = SystemWallClock())
      : root_(std::move(root)), keep_(keep), clock_(clock) {}
  // Waits for what Finish was handed.
  ~HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  const std::string& root() const { return root_; }
  int keep() const { return keep_; }
  // The clock entries are stamped by.
  WallClock& clock() const { return clock_; }

  // Writes a new entry in the folder of its reader, stamped with the time now (entry.time is set).
  HistoryWrite Add(HistoryEntry& entry);

  // Writes an entry that Add wrote again, with what became of its send.
  HistoryWrite Replace(const std::string& file, const HistoryEntry& entry);

  // Removes the oldest entries of a reader beyond `keep`.
  void Prune(const HistoryReader& reader);

  // Replace, then Prune where `prune` (the send went out), on the store's own thread: what the
  // reader held is on disk already, and the action that sent need not wait for the rest. Entries,
  // Folders, Settle and the store's end wait for it.
  void Finish(const std::string& file, const HistoryEntry& entry, bool prune);

  // Waits until everything Finish was handed is written.
  void Settle();

  // The entries of a reader's folder, newest first.
  std::vector<StoredEntry> Entries(const std::string& folderName);
  // The same one at a time, each file read only when its turn comes, until `visit` says false.
  void VisitEntries(const std::string& folderName, const std::function<bool(const StoredEntry&)>& visit);

  // The names of the readers' folders, sorted.
  std::vector<std::string> Folders();

  std::string FolderPath(const std::string& folderName) const { return root_ + "/" + folderName; }

 private:
  // The reader's folder, made where it is missing; nothing (and why) when it cannot be had.
  std::optional<std::string> ReadyFolder(const std::string& folderName, SettingsText& error);
  std::string NewFileName();

  void FinishPending(std::stop_token stop);

  std::string root_;
  int keep_;
  WallClock& clock_;

  struct Unfinished {
    std::string file;
    HistoryEntry entry;
    bool prune;
  };
  std::mutex lock_;
  std::condition_variable_any changed_;
  std::deque<Unfinished> unfinished_;
  bool finishing_ = false;  // the store's thread is writing one
  std::jthread finisher_;   // started with the first Finish
};

}  // namespace cardsetup

/*
 * Lists a reader's stored entries with what each send changed, and finds the newest entry whose
 * send may have changed the reader. Both walk the store newest first through VisitEntries.
 */
#include "settings/history_listing.h"

namespace cardsetup {

std::vector<ListedEntry> ReaderHistory(HistoryStore& store, const HistoryReader& reader) {
  std::vector<ListedEntry> listed;
  store.VisitEntries(HistoryFolderName(reader), [&listed](const StoredEntry& stored) {
    ListedEntry entry{stored, {}};
    if (stored.entry) entry.changed = DifferingSettings(stored.entry->sent, stored.entry->before);
    listed.push_back(std::move(entry));
    return true;
  });
  return listed;
}

bool MayHaveChanged(const HistoryEntry& entry) { return entry.outcome != history_outcome::NOT_SENT; }

std::optional<HistoryEntry> LastChange(HistoryStore& store, const HistoryReader& reader) {
  std::optional<HistoryEntry> last;
  store.VisitEntries(HistoryFolderName(reader), [&last](const StoredEntry& stored) {
    if (stored.entry && MayHaveChanged(*stored.entry)) last = stored.entry;
    // Returning false once an entry is found stops the walk, so older files are never read.
    return !last;
  });
  return last;
}

bool SameHistoryReader(const HistoryReader& a, const HistoryReader& b) { return HistoryFolderName(a) == HistoryFolderName(b); }

}  // namespace cardsetup

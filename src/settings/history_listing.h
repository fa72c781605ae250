// A reader's history as both faces show it: its entries newest first, each with the settings its
// send changed, and the entry an undo takes back.
#pragma once

#include <optional>
#include <vector>

#include "settings/history_entry.h"
#include "settings/history_store.h"
#include "settings/record_differences.h"

namespace cardsetup {

struct ListedEntry {
  StoredEntry stored;  // the entry as its file gave it, or why it could not be read
  // The settings the send changed: its "before" against what it sent ("wanted" the one sent,
  // "found" the one before). Empty for an entry that could not be read.
  std::vector<SettingDifference> changed;
};

// The entries kept for `reader`, newest first.
std::vector<ListedEntry> ReaderHistory(HistoryStore& store, const HistoryReader& reader);

// Whether an entry's send may have changed the reader: every outcome but "not sent" (a pending
// entry's send may have gone out before it could be updated).
bool MayHaveChanged(const HistoryEntry& entry);

// The newest entry of `reader` whose send may have changed it, whatever program or action sent it
// (an undo or a restore included): sending its "before" back puts the reader as it was before its
// last change. Nothing when there is none; entries that cannot be read are passed over.
std::optional<HistoryEntry> LastChange(HistoryStore& store, const HistoryReader& reader);

// Whether the history takes two readers for the same one: the same serial number, else the same USB
// port, else the same device path (the name of its folder).
bool SameHistoryReader(const HistoryReader& a, const HistoryReader& b);

}  // namespace cardsetup

// One entry of a reader's history: what an action that sent a record to the reader found there,
// what it sent, what it read back and how it ended. The records are profile documents
// (profile.h), the same as `read --save` writes, so that an entry's "before" can be shown,
// compared and sent again like any profile; a sealed password stays as the reader held it.
//
//   {
//       "historyVersion": 1,
//       "time": "2025-03-01T09:12:44.120Z",
//       "program": "card-setup-cli",
//       "action": "write",
//       "reader": {"path": "/dev/hidraw3", "serial": "SN-0042", "manufacturer": "...", "product": "...", "port": "1-1.4"},
//       "outcome": "done",
//       "status": 0,
//       "stage": "done",
//       "before": { ...profile... },
//       "sent": { ...profile... },
//       "readBack": { ...profile... }     (left out when the record was not read back)
//   }
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/record_differences.h"
#include "settings/settings_record.h"
#include "settings/settings_text.h"

namespace cardsetup {

inline constexpr int HISTORY_VERSION = 1;
inline constexpr char HISTORY_VERSION_KEY[] = "historyVersion";

// The reader an entry was taken from, as it named itself.
struct HistoryReader {
  std::string path;    // its device node
  std::string serial;  // empty when it has none
  std::string manufacturer;
  std::string product;
  std::string port;    // its USB port path ("1-1.4"); empty when unknown
};

// How the action ended, as an entry says it.
namespace history_outcome {
inline constexpr const char* PENDING = "pending";                    // written before the send; not updated since
inline constexpr const char* DONE = "done";                          // sent, and kept where it was read back
inline constexpr const char* VERIFY_FAILED = "verify failed";        // sent, but read back otherwise
inline constexpr const char* READ_BACK_FAILED = "read-back failed";  // sent, but could not be read back
inline constexpr const char* NOT_SENT = "not sent";                  // the reader did not take it
}  // namespace history_outcome

struct HistoryEntry {
  std::string time;     // when it was written, in UTC: "2025-03-01T09:12:44.120Z"
  std::string program;  // "card-setup" or "card-setup-cli"
  std::string action;   // "Set Device", "Set Default", "write", "set", "defaults", "watch", "restore"
  HistoryReader reader;
  std::string outcome = history_outcome::PENDING;
  int status = 0;         // the reader's last status byte, or 241 (no reader) or 255 (link failure)
  std::string stage;      // where the action stopped, as --json says it ("done", "write", ...)
  SettingsRecord before;  // the reader's record before the send, byte for byte
  SettingsRecord sent;    // the record sent
  std::optional<SettingsRecord> readBack;
};

// The settings the entry's action changed on the reader, "spare" for the bits no setting owns: from
// "before" to what the reader gave back, or to what was sent where it was not read back; none
// when the reader did not take the record.
std::vector<SettingDifference> ChangedSettings(const HistoryEntry& entry);

// The entry as its file holds it: indented, members in the order above.
std::string HistoryEntryText(const HistoryEntry& entry);

struct HistoryEntryContents {
  std::optional<HistoryEntry> entry;
  SettingsText error;  // otherwise: what is wrong, naming the member
};

// Reads an entry; its records exactly as the profiles in it hold them (the record rules are not
// applied). Refused, naming the member: anything missing or of the wrong type, a profile that is
// not sound.
HistoryEntryContents ParseHistoryEntry(std::string_view text);

}  // namespace cardsetup

// What a send keeps in its reader's history before the record goes out: the reader's record as it
// was, the record sent, and once the send has ended its read-back and outcome (history_entry.h).
// A session given a SendHistory (SendOptions) reads the reader's record first where the action has
// not read it already, writes the entry, and sends nothing when the entry cannot be written.
#pragma once

#include <string>

#include "link/hid_transport.h"
#include "session/action_outcome.h"
#include "settings/history_entry.h"
#include "settings/history_store.h"

namespace cardsetup {

// Where a send's entries go, and who sent it.
struct SendHistory {
  HistoryStore& store;
  std::string program;  // "card-setup" or "card-setup-cli"
  std::string action;   // "Set Device", "write", ...
};

// The reader as an entry names it.
HistoryReader HistoryReaderOf(const DeviceIdentity& reader);

// How the send ended, as an entry says it (history_outcome).
const char* HistoryOutcomeOf(const ActionOutcome& outcome);

}  // namespace cardsetup

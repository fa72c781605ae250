// What one action on one reader came to, as data: the faces put it into words (the form's
// information line, the companion's lines and --json answers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/reader_pin.h"
#include "link/reader_protocol.h"
#include "settings/setting_table.h"
#include "settings/settings_record.h"
#include "settings/settings_text.h"

namespace cardsetup {

// The steps of an action, in the order they run.
enum class Stage {
  Lock,      // taking the reader: another card-setup program held it (for as long as the action
             // would wait): nothing was exchanged
  Open,      // the reader could not be opened at the first step: nothing was exchanged
  Read,      // reading the record (a read, or the record a send builds on)
  Build,     // building the record to send on the reader's own: refused, nothing was sent
  History,   // keeping the reader's record in its history: the entry could not be written, nothing was sent
  Pacing,    // asking whether the reader wants paced output
  Write,     // sending the record (with its retries)
  ReadBack,  // reading back what the reader kept
  Done,      // every step ran
};

struct ActionOutcome {
  // The last status byte: the reader's own, or STATUS_OPEN_FAILED / STATUS_LINK_FAILED.
  std::uint8_t status = STATUS_OK;
  // Where the action stopped: the step that failed, or at which a stop was asked for; Done otherwise.
  Stage stage = Stage::Done;
  bool stopRequested = false;  // a stop request ended it before `stage`
  bool sent = false;           // the reader took the record (a write answered with success)
  std::optional<SettingsRecord> before;    // the reader's record before the send: the one sent was built
                                           // on it, or it was read for the history
  std::optional<SettingsRecord> record;    // the record read (a read) or sent (a send)
  std::optional<SettingsRecord> readBack;  // what the reader gave back after the send
  std::vector<SettingId> differing;        // settings in which the read-back differs from what was sent
                                           // (the spare bits may differ too: compare the records)
  std::vector<SettingId> corrected;        // settings the record rules changed in what was sent
  std::size_t received = 0;                // a short answer: how many record bytes came
  std::optional<PinChange> pinChange;      // the reader's node met another device
  std::optional<HidIdentifiers> otherDevice;  // the node answered as this device, not as a reader
  DeviceIdentity reader;                   // the reader the action was held to
  std::string historyFile;                 // the history entry written for the send, if any
  SettingsText historyError;               // Stage::History: why the entry could not be written

  bool done() const { return stage == Stage::Done; }
  // Another card-setup program had the reader: the action did not begin.
  bool readerInUse() const { return stage == Stage::Lock; }
  // The read-back differs from what was sent.
  bool verifyFailed() const { return stage == Stage::ReadBack && status == STATUS_OK; }
  // A whole record could not be read: the reader sent fewer bytes than a record holds.
  bool shortAnswer() const { return status == STATUS_LINK_FAILED && received > 0 && received < RECORD_SIZE; }
};

// The words for a stage, as --json and the history's entries give them: "open", "read", "build",
// "history", "pacing", "write", "read-back", "done".
const char* StageName(Stage stage);

}  // namespace cardsetup

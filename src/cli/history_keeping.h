// The history a command keeps of the readers it sends to (settings/history_store.h): the store
// under the user's state folder, with the command's name in every entry; none with --no-history,
// which says so, or when the configuration does not let it be kept, which says why.
#pragma once

#include <memory>
#include <optional>
#include <ostream>

#include "cli/cli_arguments.h"
#include "session/send_history.h"
#include "settings/history_settings.h"
#include "settings/history_store.h"

namespace cardsetup {

class HistoryKeeping {
 public:
  HistoryKeeping() = default;
  HistoryKeeping(const HistoryKeeping&) = delete;  // send() points into it
  HistoryKeeping& operator=(const HistoryKeeping&) = delete;

  // False after saying on `err` why the history cannot be kept (nothing may be sent then).
  bool Prepare(const CliArguments& args, std::ostream& err);

  // What the sends of the command keep: nothing with --no-history.
  const SendHistory* send() const { return send_ ? &*send_ : nullptr; }

 private:
  std::optional<HistoryStore> store_;
  std::optional<SendHistory> send_;
};

// The store the history is read from (history, restore); nothing after saying on `err` why there
// is none (and, for a command that would send, that nothing was sent).
std::unique_ptr<HistoryStore> HistoryToRead(std::ostream& err, bool wouldSend);

}  // namespace cardsetup

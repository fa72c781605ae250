/*
 * Gives each Stage the word that --json and history entries use; the return after the switch
 * covers a value outside the enumeration.
 */
#include "session/action_outcome.h"

namespace cardsetup {

const char* StageName(Stage stage) {
  switch (stage) {
    case Stage::Lock: return "lock";
    case Stage::Open: return "open";
    case Stage::Read: return "read";
    case Stage::Build: return "build";
    case Stage::History: return "history";
    case Stage::Pacing: return "pacing";
    case Stage::Write: return "write";
    case Stage::ReadBack: return "read-back";
    case Stage::Done: return "done";
  }
  return "done";
}

}  // namespace cardsetup

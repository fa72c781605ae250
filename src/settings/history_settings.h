// Where the history of the readers is kept, and how many entries of each reader: the folder under
// the user's state folder, and [History] Keep= of the configuration file (config_file.h).
//
//   [History]
//   Keep=100
#pragma once

#include <string>

#include "settings/config_file.h"

namespace cardsetup {

inline constexpr const char* HISTORY_CONFIG_GROUP = "History";
inline constexpr const char* HISTORY_KEEP_ENTRY = "Keep";
inline constexpr int DEFAULT_HISTORY_KEEP = 100;
inline constexpr int MOST_HISTORY_KEEP = 100000;

// The history's folder under the state folder.
inline constexpr const char* HISTORY_FOLDER = "card-setup/history";

struct HistorySettings {
  std::string root;  // $XDG_STATE_HOME/card-setup/history (by default ~/.local/state/...)
  int keep = DEFAULT_HISTORY_KEEP;  // entries kept per reader
  ConfigText error;  // why no history can be kept (a configuration file at fault, no home)
};

// The folder from the environment (XDG_STATE_HOME when it is an absolute path, else HOME), and
// Keep from the highest configuration file that has it: a whole number from 1 to MOST_HISTORY_KEEP.
HistorySettings LoadHistorySettings();

}  // namespace cardsetup

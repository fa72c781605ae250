// What the companion says about the sealing key: where each value comes from (never the value),
// why it cannot be used, and the warning while a built-in placeholder is in force.
#pragma once

#include <atomic>
#include <optional>
#include <ostream>
#include <string>

#include "settings/seal_keys.h"
#include "settings/settings_record.h"

namespace cardsetup {

// A source in the user's language, followed by the configuration file's path where it is one.
std::string KeySourceText(KeySource source, const std::string& file);

// Why the keys cannot be used (LoadSealKeys failed), in the user's language.
std::string SealKeysErrorText(const SealKeysResult& keys);

// The program's version, hidapi's, and the --version line below.
void PrintVersion(std::ostream& out);

// The --version line: "sealing key: SOURCE; seal filler: SOURCE", and what is wrong with them.
void PrintKeySources(std::ostream& out);

// A line for each warning about a configuration file the keys are read from (one every user can
// read), after --version and before the records of a command go out.
void WarnOfKeyFiles(std::ostream& err);

// The one-line warning that a password going out is sealed under a key no reader firmware uses,
// given once for a command (its readers may be served on threads of their own): by the first
// reader a password sealed under a built-in placeholder goes to. Not for a reader's own sealed
// password sent back unchanged, nor for one sealed under another key.
class PlaceholderWarning {
 public:
  explicit PlaceholderWarning(const SealKeysResult& keys);

  // Before `sent` goes to a reader that held `held` (nothing when it was not read).
  void BeforeSending(std::ostream& err, const SettingsRecord& sent, const SettingsRecord* held);

 private:
  std::optional<SealKeys> keys_;  // set only while a placeholder is in force
  std::string text_;
  std::atomic<bool> given_{false};
};

}  // namespace cardsetup

// What the companion says about the sealing key: where each value comes from (never the value),
// why it cannot be used, and the warning while a built-in placeholder is in force.
#pragma once

#include <ostream>
#include <string>

#include "settings/seal_keys.h"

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
// read), after --version and before a record goes out.
void WarnOfKeyFiles(std::ostream& err);

// Before a record goes out: the warnings above, and the one-line warning while it would be sealed
// under a key no reader firmware uses.
void WarnOfPlaceholder(std::ostream& err);

}  // namespace cardsetup

// What the companion says about the password sealing key: where it comes from (--version), and
// a warning before a record goes out sealed under a built-in placeholder.
#pragma once

#include <ostream>

namespace cardsetup {

// The program's version, hidapi's, and where the sealing key and filler in force come from.
void PrintVersion(std::ostream& out);

// The one-line warning before a record goes out sealed under a key no reader firmware uses;
// nothing when the key and filler are real ones.
void WarnOfPlaceholder(std::ostream& err);

}  // namespace cardsetup

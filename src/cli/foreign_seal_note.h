// Whether a record's password was sealed under another key than the one in force here, said for
// `read` and `show`: a line of the text report, or a note on standard error beside JSON (whose
// profile document has no member for it).
#pragma once

#include <ostream>

#include "settings/settings_record.h"

namespace cardsetup {

// True when memory reading is on and the sealed password does not open under the keys in force.
// Without usable keys nothing can be told, and this is false.
bool SealedUnderOtherKey(const SettingsRecord& record);

// The line for the text report, after the record; nothing when the seal is ours.
void PrintForeignSealLine(std::ostream& out, const SettingsRecord& record);

// The note beside --json on `err`; nothing when the seal is ours.
void NoteForeignSeal(std::ostream& err, const SettingsRecord& record);

}  // namespace cardsetup

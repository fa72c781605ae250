// Whether a record's password was sealed under another key than the one in force here, said for
// `read` and `show`: a line of the text report, or a note on standard error beside JSON (whose
// profile document has no member for it). And, for a send, that it replaced such a password with
// one sealed here.
#pragma once

#include <ostream>
#include <string>

#include "settings/settings_record.h"

namespace cardsetup {

// True when memory reading is on and the sealed password does not open under the keys in force.
// Without usable keys nothing can be told, and this is false.
bool SealedUnderOtherKey(const SettingsRecord& record);

// The line for the text report, after the record; nothing when the seal is ours.
void PrintForeignSealLine(std::ostream& out, const SettingsRecord& record);

// The note beside --json on `err`; nothing when the seal is ours.
void NoteForeignSeal(std::ostream& err, const SettingsRecord& record);

// The name of the note below on standard error, and of the member of a send's --json answer that
// says the same (true; absent otherwise).
inline constexpr const char* REPLACED_FOREIGN_SEAL = "replacedPasswordSealedUnderOtherKey";

// After a send that put a password sealed under the keys in force in the place of one another key
// sealed (ReplacesPasswordSealedUnderOtherKey): the note on `err`, naming the reader by its number.
void NoteReplacedForeignSeal(std::ostream& err, const std::string& reader);

}  // namespace cardsetup

/*
 * Tells whether a record's password was sealed under other keys than the ones loaded here, and
 * says so as a report line or as a note on standard error. It also writes the note given after a
 * send replaced such a password. The first two share SealedUnderOtherKey, so each loads the seal
 * keys again on every call.
 */
#include "cli/foreign_seal_note.h"

#include "cli/cli_help.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"
#include "settings/setting_table.h"
#include "text/cli_text.h"

namespace cardsetup {

bool SealedUnderOtherKey(const SettingsRecord& record) {
  if (!ReadsCardMemory(record)) return false;  // no password in use: no need to look for the keys
  // When no keys can be loaded, `keys.keys` is empty and this returns false, so nothing is printed
  // even though no check was made.
  const SealKeysResult keys = LoadSealKeys();
  return keys.keys && PasswordSealedUnderOtherKey(record, *keys.keys);
}

void PrintForeignSealLine(std::ostream& out, const SettingsRecord& record) {
  if (!SealedUnderOtherKey(record)) return;
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "The password is sealed under another key than this program's: it cannot be opened here."))
      << '\n';
}

void NoteForeignSeal(std::ostream& err, const SettingsRecord& record) {
  if (!SealedUnderOtherKey(record)) return;
  err << CLI_NAME << ": passwordSealedUnderOtherKey: "
      << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the password is sealed under another key than this program's"))
      << '\n';
}

// Nothing is checked here: the caller decides when a replacement happened, and the note is always
// written.
void NoteReplacedForeignSeal(std::ostream& err, const std::string& reader) {
  err << CLI_NAME << ": " << REPLACED_FOREIGN_SEAL << ": "
      << Tr(QT_TRANSLATE_NOOP("cardsetup::cli",
                              "reader %1 held a password sealed under another key than this program's; it now holds "
                              "one sealed under this program's key"),
            {reader})
      << '\n';
}

}  // namespace cardsetup

/*
 * Prints the version lines together with the sources of the sealing key and filler. Before a
 * record goes out, it also warns when the key or filler is a built-in placeholder. Both functions
 * load the keys on every call.
 */
#include "cli/sealing_key_notes.h"

#include <hidapi.h>

#include <string>

#include "cli/cli_help.h"
#include "settings/seal_keys.h"
#include "text/cli_text.h"

#ifndef CARD_SETUP_VERSION
// A build that does not define the version prints "unknown".
#define CARD_SETUP_VERSION "unknown"
#endif

namespace cardsetup {
namespace {

// Where a sealing key comes from, as the settings library names it, in the user's language.
std::string KeySourceText(KeySource source) { return Tr(KeySourceName(source)); }

}  // namespace

void PrintVersion(std::ostream& out) {
  out << CLI_NAME << ' ' << CARD_SETUP_VERSION << '\n' << "hidapi " << hid_version_str() << '\n';
  const SealKeysResult keys = LoadSealKeys();
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "sealing key: %1; seal filler: %2"),
            {KeySourceText(keys.deviceKeySource), KeySourceText(keys.sealFillerSource)});
  // The error text is printed as it comes, untranslated, after the sources.
  if (!keys.error.empty()) out << " (" << keys.error << ")";
  out << '\n';
}

void WarnOfPlaceholder(std::ostream& err) {
  const SealKeysResult keys = LoadSealKeys();
  if (!keys.placeholderInForce()) return;
  const char* warning;
  // Both placeholders share one message, and a placeholder key alone gets the second. Every other
  // case gets the filler message.
  if (keys.deviceKeySource == KeySource::Placeholder && keys.sealFillerSource == KeySource::Placeholder) {
    warning = QT_TRANSLATE_NOOP("cardsetup::cli",
                                "warning: the password sealing key and filler are the built-in placeholders: a reader "
                                "cannot open a password sealed under that (set %1 and %2, see README)");
  } else if (keys.deviceKeySource == KeySource::Placeholder) {
    warning = QT_TRANSLATE_NOOP("cardsetup::cli",
                                "warning: the password sealing key is the built-in placeholder: a reader cannot open a "
                                "password sealed under that (set %1 and %2, see README)");
  } else {
    warning = QT_TRANSLATE_NOOP("cardsetup::cli",
                                "warning: the password sealing filler is the built-in placeholder: a reader cannot "
                                "open a password sealed under that (set %1 and %2, see README)");
  }
  // The two variable names fill %1 and %2.
  err << CLI_NAME << ": " << Tr(warning, {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE}) << '\n';
}

}  // namespace cardsetup

/*
 * Reports where the password sealing key and filler come from, and warns when a built-in
 * placeholder is in force. Each report loads the keys afresh through LoadSealKeys. Messages from
 * the settings library are translated in the seal-keys context, and this program's own messages in
 * the cli context. PlaceholderWarning keeps the keys only while a placeholder is in force, and
 * prints its warning at most once, whichever thread sends first.
 */
#include "cli/seal_key_notes.h"

#include "link/hidapi_transport.h"

#include "cli/cli_help.h"
#include "settings/password_seal.h"
#include "text/cli_text.h"

namespace cardsetup {

std::string KeySourceText(KeySource source, const std::string& file) {
  std::string text = TrIn(SEAL_KEYS_TEXT_CONTEXT, KeySourceName(source));
  // With an empty path the text is the translated source name alone; otherwise the path follows
  // after one space.
  return file.empty() ? text : text + ' ' + file;
}

std::string SealKeysErrorText(const SealKeysResult& keys) {
  // A translatable message with its arguments is used in preference to the plain error text.
  return keys.errorText != nullptr ? TrIn(SEAL_KEYS_TEXT_CONTEXT, keys.errorText, keys.errorArgs) : keys.error;
}

void PrintKeySources(std::ostream& out) {
  const SealKeysResult keys = LoadSealKeys();
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "sealing key: %1; seal filler: %2"),
            {KeySourceText(keys.deviceKeySource, keys.deviceKeyFile),
             KeySourceText(keys.sealFillerSource, keys.sealFillerFile)});
  // The reason is shown only when no keys were loaded.
  if (!keys.keys) out << " (" << SealKeysErrorText(keys) << ")";
  out << '\n';
}

void WarnOfKeyFiles(std::ostream& err) {
  for (const SealKeysNote& note : LoadSealKeys().warnings) {
    err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "warning: %1"), {TrIn(SEAL_KEYS_TEXT_CONTEXT, note.text, note.args)})
        << '\n';
  }
}

namespace {

// The one-line warning while `keys` have a built-in placeholder in force.
std::string PlaceholderWarningText(const SealKeysResult& keys) {
  const char* warning;
  if (keys.deviceKeySource == KeySource::Placeholder && keys.sealFillerSource == KeySource::Placeholder) {
    warning = QT_TRANSLATE_NOOP("cardsetup::cli",
                                "warning: the password sealing key and filler are the built-in placeholders: a reader "
                                "cannot open a password sealed under that (set %1 and %2, or %3 and %4 in "
                                "card-setup.conf: see 'man card-setup-cli')");
  } else if (keys.deviceKeySource == KeySource::Placeholder) {
    warning = QT_TRANSLATE_NOOP("cardsetup::cli",
                                "warning: the password sealing key is the built-in placeholder: a reader cannot open a "
                                "password sealed under that (set %1 and %2, or %3 and %4 in card-setup.conf: see "
                                "'man card-setup-cli')");
  } else {
    warning = QT_TRANSLATE_NOOP("cardsetup::cli",
                                "warning: the password sealing filler is the built-in placeholder: a reader cannot "
                                "open a password sealed under that (set %1 and %2, or %3 and %4 in card-setup.conf: "
                                "see 'man card-setup-cli')");
  }
  // The four arguments fill %1 to %4 in order: the two variable names first, then the two
  // configuration entries.
  return Tr(warning, {DEVICE_KEY_VARIABLE, SEAL_FILLER_VARIABLE, DEVICE_KEY_ENTRY, SEAL_FILLER_ENTRY});
}

}  // namespace

PlaceholderWarning::PlaceholderWarning(const SealKeysResult& keys) {
  // Otherwise keys_ stays empty and BeforeSending never prints anything.
  if (keys.keys && keys.placeholderInForce()) {
    keys_ = keys.keys;
    text_ = PlaceholderWarningText(keys);
  }
}

void PlaceholderWarning::BeforeSending(std::ostream& err, const SettingsRecord& sent, const SettingsRecord* held) {
  if (!keys_ || given_.load() || !SendsPasswordSealedUnder(sent, held, *keys_)) return;
  // The load above skips this step once the warning has been given. The exchange lets only the
  // first of several threads racing here print the line.
  if (!given_.exchange(true)) err << CLI_NAME << ": " << text_ << '\n';
}

#ifndef CARD_SETUP_VERSION
#define CARD_SETUP_VERSION "unknown"
#endif

void PrintVersion(std::ostream& out) {
  out << CLI_NAME << ' ' << CARD_SETUP_VERSION << '\n' << "hidapi " << HidapiVersion() << '\n';
  PrintKeySources(out);
}

}  // namespace cardsetup

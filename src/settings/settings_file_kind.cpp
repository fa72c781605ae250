/*
 * Sorts a text by its size first, then by LooksLikeProfile, then by its length and header. It also
 * gives the words a user sees for the two kinds that hold no settings; a profile or a settings
 * file gets an empty reason.
 */
#include "settings/settings_file_kind.h"

#include <QtGlobal>

#include "settings/profile.h"
#include "settings/settings_file.h"
#include "settings/settings_file_reader.h"

namespace cardsetup {

SettingsFileKind KindOfSettingsFile(std::string_view text) {
  if (text.size() > MOST_SETTINGS_FILE_BYTES) return SettingsFileKind::TooLarge;
  if (LooksLikeProfile(text)) return SettingsFileKind::Profile;
  // A text of at most 70 bytes, or any text opening with the header, is passed on as a settings
  // file so that ParseSettingsFile names the exact fault. For example, a 100-byte text starting
  // with "CARD SETUP" comes back as CardSetup and is then refused for its length.
  if (text.size() > LONGEST_SETTINGS_FILE && !text.starts_with(SETTINGS_FILE_HEADER)) return SettingsFileKind::Neither;
  return SettingsFileKind::CardSetup;
}

SettingsText NoSettingsReason(SettingsFileKind kind) {
  switch (kind) {
    case SettingsFileKind::Neither:
      return {QT_TRANSLATE_NOOP("cardsetup::settings", "neither a profile (JSON) nor a settings file (\"CARD SETUP\" and hex)"), {}};
    case SettingsFileKind::TooLarge:
      return {QT_TRANSLATE_NOOP("cardsetup::settings", "the file is larger than any settings file or profile"), {}};
    case SettingsFileKind::Profile:
    case SettingsFileKind::CardSetup: break;
  }
  return {};
}

}  // namespace cardsetup

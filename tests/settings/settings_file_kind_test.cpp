// Telling a profile from a "Card setup.txt" by content, as the form and the companion both do.
#include "settings/settings_file_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/profile.h"
#include "settings/settings_file.h"

namespace cardsetup {
namespace {

TEST(SettingsFileKind, IsToldByContentAndSize) {
  const std::string file = SettingsFileText(MakeFactoryDefaults());
  const std::string profile = ProfileText(MakeFactoryDefaults());
  // "{" + longest.substr(2) + "}" is exactly MOST_SETTINGS_FILE_BYTES long, while substr(1) makes
  // it one byte more.
  const std::string longest(MOST_SETTINGS_FILE_BYTES, ' ');
  struct Case {
    const char* name;
    std::string text;
    SettingsFileKind kind;
  };
  // A byte order mark and whitespace before '{' are skipped. A text starting with '{' counts as a
  // profile even when broken. Any text with the header, and any short text, even an empty one,
  // counts as CardSetup. The same size limit applies to both kinds.
  const Case cases[] = {
      {"a profile", profile, SettingsFileKind::Profile},
      {"a profile after a byte order mark and blanks", "\xEF\xBB\xBF \n\t" + profile, SettingsFileKind::Profile},
      {"a broken profile is still one", "{ \"profileVersion\": ", SettingsFileKind::Profile},
      {"a settings file", file, SettingsFileKind::CardSetup},
      {"with the CR LF an editor adds", file + "\r\n", SettingsFileKind::CardSetup},
      {"too long, but with the header", file + "0000", SettingsFileKind::CardSetup},
      {"short and broken", "CARD", SettingsFileKind::CardSetup},
      {"empty", "", SettingsFileKind::CardSetup},
      {"longer than a settings file, without its header", std::string(71, 'x'), SettingsFileKind::Neither},
      {"a profile at the limit", "{" + longest.substr(2) + "}", SettingsFileKind::Profile},
      {"one byte past the limit", "{" + longest.substr(1) + "}", SettingsFileKind::TooLarge},
      {"a settings file past the limit", file + longest, SettingsFileKind::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KindOfSettingsFile(c.text), c.kind);
    // NoSettingsReason is empty exactly for the kinds that may hold settings.
    const bool holdsNone = c.kind == SettingsFileKind::Neither || c.kind == SettingsFileKind::TooLarge;
    EXPECT_EQ(NoSettingsReason(c.kind).empty(), !holdsNone);
  }
}

}  // namespace
}  // namespace cardsetup

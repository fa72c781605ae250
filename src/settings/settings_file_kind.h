// Which settings a file holds, told by its content alone: a profile or a "Card setup.txt". The
// form's "Open Settings..." and the companion's write, verify, show and watch decide alike, with
// the same limit on the size of what they read.
#pragma once

#include <cstddef>
#include <string_view>

#include "settings/settings_text.h"

namespace cardsetup {

// The most a file taken for settings may hold: a profile is about 1.3 KiB, a "Card setup.txt"
// 68 bytes. A reader of such a file reads at most one byte more.
inline constexpr std::size_t MOST_SETTINGS_FILE_BYTES = 64 * 1024;

enum class SettingsFileKind {
  Profile,    // a JSON object, perhaps after a UTF-8 byte order mark
  CardSetup,  // anything else that starts with "CARD SETUP" or is no longer than such a file
  Neither,    // longer than a "Card setup.txt", and neither a profile nor one
  TooLarge,   // more than MOST_SETTINGS_FILE_BYTES
};

SettingsFileKind KindOfSettingsFile(std::string_view text);

// Why a file of that kind holds no settings (Neither, TooLarge), in the settings' catalogue
// context; empty for a profile or a "Card setup.txt", whose own readers say what is wrong.
SettingsText NoSettingsReason(SettingsFileKind kind);

}  // namespace cardsetup

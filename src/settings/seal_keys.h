// The DES key and the block filler shared with the reader firmware.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/config_file.h"

namespace cardsetup {

struct SealKeys {
  std::array<std::uint8_t, 8> deviceKey{};   // DeviceKey, written as 16 hex digits
  std::array<std::uint8_t, 2> sealFiller{};  // SealFiller, written as 4 hex digits
};

inline constexpr const char* DEVICE_KEY_VARIABLE = "CARD_SETUP_DEVICE_KEY";
inline constexpr const char* SEAL_FILLER_VARIABLE = "CARD_SETUP_SEAL_FILLER";

// The configuration file, looked for as card-setup/card-setup.conf in the user's configuration
// folder ($XDG_CONFIG_HOME, by default ~/.config) and then in the system's ($XDG_CONFIG_DIRS, by
// default /etc/xdg). It is an INI file: the values stand in its [Sealing] group under these keys.
inline constexpr const char* KEY_FILE_NAME = CONFIG_FILE_NAME;
inline constexpr const char* KEY_FILE_GROUP = "Sealing";
inline constexpr const char* DEVICE_KEY_ENTRY = "DeviceKey";
inline constexpr const char* SEAL_FILLER_ENTRY = "SealFiller";

// The catalogue context of this library's texts (the source names and the errors below, and those
// of the configuration file, config_file.h).
inline constexpr const char* SEAL_KEYS_TEXT_CONTEXT = CONFIG_TEXT_CONTEXT;

// Where a value in force came from, highest first: the environment, the user's configuration
// file, the system's, the build. The repository's built-in values are placeholders (all zero) that
// no real reader firmware uses: a record sealed under them cannot be opened by a reader.
enum class KeySource { Placeholder, BuildSetting, Environment, UserFile, SystemFile };

// A warning about a source that is still used: the text as marked for translation (context
// SEAL_KEYS_TEXT_CONTEXT), the same filled in, and what fills its %1, %2, ...
struct SealKeysNote {
  const char* text = nullptr;
  std::string message;
  std::vector<std::string> args;
};

struct SealKeysResult {
  std::optional<SealKeys> keys;  // set on success
  // Names the variable or the file at fault otherwise; never repeats the value, which may be a
  // real key. `errorText` is the same text as marked for translation (context
  // SEAL_KEYS_TEXT_CONTEXT), with %1, %2, ... standing for `errorArgs`.
  std::string error;
  const char* errorText = nullptr;
  std::vector<std::string> errorArgs;
  KeySource deviceKeySource = KeySource::Placeholder;
  KeySource sealFillerSource = KeySource::Placeholder;
  std::string deviceKeyFile;   // the configuration file the value came from, or empty
  std::string sealFillerFile;
  // What is unwise about a configuration file that was read (it can be read by every user), each
  // once; given whether or not the keys could be used.
  std::vector<SealKeysNote> warnings;

  // True while either value in force is the built-in placeholder.
  bool placeholderInForce() const {
    return deviceKeySource == KeySource::Placeholder || sealFillerSource == KeySource::Placeholder;
  }
};

// A short description of a source for people, as marked for translation (context
// SEAL_KEYS_TEXT_CONTEXT): "built-in placeholder", "build setting", "environment", "user
// configuration file", "system configuration file". A file's path is not part of it.
const char* KeySourceName(KeySource source);

// The values given to the build (CMake cache variables of the names above).
SealKeys BuildTimeSealKeys();

// The configuration files looked at, the user's first; files that do not exist are listed too.
std::vector<std::string> SealKeyFiles();

// Each value from the highest source that gives it: the environment variable of its name, the
// user's configuration file, the system's, else the build. The source that gives a value must give
// it well-formed: a malformed value is an error that names its variable or its file (a lower source
// is not fallen back on), and so is a configuration file that exists but cannot be read. Refused
// too, before it is opened, naming it: anything but a regular file, a file writable by its group or
// by everyone, one that belongs to another user than the one running or root, one in a folder others
// can write to (group or everyone without the sticky bit, everyone even with it). An entry that is
// present but not a plain text value is malformed.
SealKeysResult LoadSealKeys();

}  // namespace cardsetup

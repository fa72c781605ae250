// The DES key and the block filler shared with the reader firmware.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cardsetup {

struct SealKeys {
  std::array<std::uint8_t, 8> deviceKey{};   // DeviceKey, written as 16 hex digits
  std::array<std::uint8_t, 2> sealFiller{};  // SealFiller, written as 4 hex digits
};

inline constexpr const char* DEVICE_KEY_VARIABLE = "CARD_SETUP_DEVICE_KEY";
inline constexpr const char* SEAL_FILLER_VARIABLE = "CARD_SETUP_SEAL_FILLER";

// Where a value in force came from. The repository's built-in values are placeholders (all zero)
// that no real reader firmware uses: a record sealed under them cannot be opened by a reader.
enum class KeySource { Placeholder, BuildSetting, Environment };

struct SealKeysResult {
  std::optional<SealKeys> keys;  // set on success
  std::string error;             // names the variable at fault otherwise
  KeySource deviceKeySource = KeySource::Placeholder;
  KeySource sealFillerSource = KeySource::Placeholder;

  // True while either value in force is the built-in placeholder.
  bool placeholderInForce() const {
    return deviceKeySource == KeySource::Placeholder || sealFillerSource == KeySource::Placeholder;
  }
};

// A short description of a source for people, as written: "built-in placeholder", "build setting",
// "environment". The companion's catalogue holds their translations.
const char* KeySourceName(KeySource source);

// The values given to the build (CMake cache variables of the names above).
SealKeys BuildTimeSealKeys();

// The build-time values, each overridden by the environment variable of the same name when set.
// A malformed value is an error that names its variable; there is no silent fallback.
SealKeysResult LoadSealKeys();

}  // namespace cardsetup

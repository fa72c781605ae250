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

struct SealKeysResult {
  std::optional<SealKeys> keys;  // set on success
  std::string error;             // names the variable at fault otherwise
};

// The values given to the build (CMake cache variables of the names above).
SealKeys BuildTimeSealKeys();

// The build-time values, each overridden by the environment variable of the same name when set.
// A malformed value is an error that names its variable; there is no silent fallback.
SealKeysResult LoadSealKeys();

}  // namespace cardsetup

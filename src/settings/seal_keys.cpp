#include "settings/seal_keys.h"

#include <QtGlobal>
#include <cstddef>
#include <cstdlib>

#ifndef CARD_SETUP_DEVICE_KEY
#error "CARD_SETUP_DEVICE_KEY must be defined by the build (16 hex digits)"
#endif
#ifndef CARD_SETUP_SEAL_FILLER
#error "CARD_SETUP_SEAL_FILLER must be defined by the build (4 hex digits)"
#endif

namespace cardsetup {
namespace {

constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Exactly 2*N hex digits of either case, nothing else (no spaces, no "0x").
template <std::size_t N>
constexpr std::optional<std::array<std::uint8_t, N>> ParseHexBytes(std::string_view text) {
  if (text.size() != 2 * N) return std::nullopt;
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N; ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return bytes;
}

constexpr std::string_view BUILD_DEVICE_KEY = CARD_SETUP_DEVICE_KEY;
constexpr std::string_view BUILD_SEAL_FILLER = CARD_SETUP_SEAL_FILLER;
static_assert(ParseHexBytes<8>(BUILD_DEVICE_KEY).has_value(), "CARD_SETUP_DEVICE_KEY must be 16 hex digits");
static_assert(ParseHexBytes<2>(BUILD_SEAL_FILLER).has_value(), "CARD_SETUP_SEAL_FILLER must be 4 hex digits");

// The repository ships all-zero values, which stand for "not set".
constexpr KeySource BuildSource(std::string_view buildValue) {
  return buildValue.find_first_not_of('0') == std::string_view::npos ? KeySource::Placeholder
                                                                      : KeySource::BuildSetting;
}

// Replaces value with the environment variable's when that is set; false with an error if it is malformed.
template <std::size_t N>
bool ApplyOverride(const char* variable, std::array<std::uint8_t, N>& value, std::string& error, KeySource& source) {
  const char* text = std::getenv(variable);
  if (text == nullptr) return true;
  const std::optional<std::array<std::uint8_t, N>> parsed = ParseHexBytes<N>(text);
  if (!parsed) {
    // The value itself is not repeated: it may be a real key.
    error = std::string("environment variable ") + variable + " must be exactly " + std::to_string(2 * N) +
            " hexadecimal digits (0-9, A-F), with no spaces or prefix";
    return false;
  }
  value = *parsed;
  source = KeySource::Environment;
  return true;
}

}  // namespace

SealKeys BuildTimeSealKeys() {
  SealKeys keys;
  keys.deviceKey = *ParseHexBytes<8>(BUILD_DEVICE_KEY);
  keys.sealFiller = *ParseHexBytes<2>(BUILD_SEAL_FILLER);
  return keys;
}

SealKeysResult LoadSealKeys() {
  SealKeys keys = BuildTimeSealKeys();
  SealKeysResult result;
  result.deviceKeySource = BuildSource(BUILD_DEVICE_KEY);
  result.sealFillerSource = BuildSource(BUILD_SEAL_FILLER);
  if (!ApplyOverride(DEVICE_KEY_VARIABLE, keys.deviceKey, result.error, result.deviceKeySource) ||
      !ApplyOverride(SEAL_FILLER_VARIABLE, keys.sealFiller, result.error, result.sealFillerSource)) {
    return result;
  }
  result.keys = keys;
  return result;
}

// Marked for the companion's catalogue: its --version shows them in the user's language.
const char* KeySourceName(KeySource source) {
  switch (source) {
    case KeySource::Placeholder:
      return QT_TRANSLATE_NOOP("cardsetup::cli", "built-in placeholder");
    case KeySource::BuildSetting:
      return QT_TRANSLATE_NOOP("cardsetup::cli", "build setting");
    case KeySource::Environment:
      return QT_TRANSLATE_NOOP("cardsetup::cli", "environment");
  }
  return "";
}

}  // namespace cardsetup

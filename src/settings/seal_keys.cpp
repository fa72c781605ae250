#include "settings/seal_keys.h"

#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdlib>

#include "settings/config_file.h"
#include "settings/hex_text.h"
#include "settings/settings_text.h"

#ifndef CARD_SETUP_DEVICE_KEY
#error "CARD_SETUP_DEVICE_KEY must be defined by the build (16 hex digits)"
#endif
#ifndef CARD_SETUP_SEAL_FILLER
#error "CARD_SETUP_SEAL_FILLER must be defined by the build (4 hex digits)"
#endif

namespace cardsetup {
namespace {

// Exactly 2*N hex digits of either case, nothing else (no spaces, no "0x").
template <std::size_t N>
constexpr std::optional<std::array<std::uint8_t, N>> KeyBytes(std::string_view text) {
  std::array<std::uint8_t, N> bytes{};
  if (!ParseHexBytes(text, bytes)) return std::nullopt;
  return bytes;
}

constexpr std::string_view BUILD_DEVICE_KEY = CARD_SETUP_DEVICE_KEY;
constexpr std::string_view BUILD_SEAL_FILLER = CARD_SETUP_SEAL_FILLER;
static_assert(KeyBytes<8>(BUILD_DEVICE_KEY).has_value(), "CARD_SETUP_DEVICE_KEY must be 16 hex digits");
static_assert(KeyBytes<2>(BUILD_SEAL_FILLER).has_value(), "CARD_SETUP_SEAL_FILLER must be 4 hex digits");

// The repository ships all-zero values, which stand for "not set".
constexpr KeySource BuildSource(std::string_view buildValue) {
  return buildValue.find_first_not_of('0') == std::string_view::npos ? KeySource::Placeholder
                                                                      : KeySource::BuildSetting;
}

// The errors. The value itself is never repeated: it may be a real key.
constexpr const char* MALFORMED_VARIABLE = QT_TRANSLATE_NOOP(
    "cardsetup::SealKeys",
    "environment variable %1 must be exactly %2 hexadecimal digits (0-9, A-F), with no spaces or prefix");
constexpr const char* MALFORMED_ENTRY = QT_TRANSLATE_NOOP(
    "cardsetup::SealKeys", "%1 in %2 must be exactly %3 hexadecimal digits (0-9, A-F), with no spaces or prefix");
constexpr const char* READABLE_FILE = QT_TRANSLATE_NOOP(
    "cardsetup::SealKeys", "%1 can be read by every user and holds the sealing key: make it readable by you alone (chmod 600)");

bool Fail(SealKeysResult& result, const char* text, std::vector<std::string> args) {
  result.errorText = text;
  result.error = FillArguments(text, args);
  result.errorArgs = std::move(args);
  return false;
}

void Warn(SealKeysResult& result, const char* text, std::vector<std::string> args) {
  for (const SealKeysNote& note : result.warnings) {
    if (note.text == text && note.args == args) return;  // each file is looked at once for each value
  }
  result.warnings.push_back({text, FillArguments(text, args), std::move(args)});
}

// Takes one value from the highest source that gives it; leaves `value` and `source` as they are
// when none does. False, with the error in `result`, when that source is at fault.
template <std::size_t N>
bool Resolve(const char* variable, const char* entry, std::array<std::uint8_t, N>& value, KeySource& source,
             std::string& fromFile, SealKeysResult& result) {
  const std::string digits = std::to_string(2 * N);
  if (const char* text = std::getenv(variable)) {
    const auto parsed = KeyBytes<N>(text);
    if (!parsed) return Fail(result, MALFORMED_VARIABLE, {variable, digits});
    value = *parsed;
    source = KeySource::Environment;
    return true;
  }
  const ConfigEntry found = LookUpConfigEntry(KEY_FILE_GROUP, entry);
  for (const std::string& readable : found.readableByAll) Warn(result, READABLE_FILE, {readable});
  if (!found.error.empty()) return Fail(result, found.error.text, found.error.args);
  if (!found.value) return true;
  // An entry that is there is taken, whatever it holds: one that reads as no value (@Invalid())
  // is malformed like any other that is not a string of hex digits, never passed over for a
  // lower source. A value with a comma reads as a list, which is not a string: malformed as well.
  const auto parsed = found.value->typeId() == QMetaType::QString ? KeyBytes<N>(found.value->toString().toStdString())
                                                                  : std::nullopt;
  if (!parsed) return Fail(result, MALFORMED_ENTRY, {entry, found.file.path, digits});
  value = *parsed;
  source = found.file.user ? KeySource::UserFile : KeySource::SystemFile;
  fromFile = found.file.path;
  return true;
}

}  // namespace

SealKeys BuildTimeSealKeys() {
  SealKeys keys;
  keys.deviceKey = *KeyBytes<8>(BUILD_DEVICE_KEY);
  keys.sealFiller = *KeyBytes<2>(BUILD_SEAL_FILLER);
  return keys;
}

std::vector<std::string> SealKeyFiles() {
  std::vector<std::string> files;
  for (const ConfigFile& file : ConfigFiles()) files.push_back(file.path);
  return files;
}

SealKeysResult LoadSealKeys() {
  SealKeys keys = BuildTimeSealKeys();
  SealKeysResult result;
  result.deviceKeySource = BuildSource(BUILD_DEVICE_KEY);
  result.sealFillerSource = BuildSource(BUILD_SEAL_FILLER);
  if (!Resolve(DEVICE_KEY_VARIABLE, DEVICE_KEY_ENTRY, keys.deviceKey, result.deviceKeySource, result.deviceKeyFile, result) ||
      !Resolve(SEAL_FILLER_VARIABLE, SEAL_FILLER_ENTRY, keys.sealFiller, result.sealFillerSource, result.sealFillerFile, result)) {
    return result;
  }
  result.keys = keys;
  return result;
}

// Marked for the companion's catalogue: its --version shows them in the user's language.
const char* KeySourceName(KeySource source) {
  switch (source) {
    case KeySource::Placeholder:
      return QT_TRANSLATE_NOOP("cardsetup::SealKeys", "built-in placeholder");
    case KeySource::BuildSetting:
      return QT_TRANSLATE_NOOP("cardsetup::SealKeys", "build setting");
    case KeySource::Environment:
      return QT_TRANSLATE_NOOP("cardsetup::SealKeys", "environment");
    case KeySource::UserFile:
      return QT_TRANSLATE_NOOP("cardsetup::SealKeys", "user configuration file");
    case KeySource::SystemFile:
      return QT_TRANSLATE_NOOP("cardsetup::SealKeys", "system configuration file");
  }
  return "";
}

}  // namespace cardsetup

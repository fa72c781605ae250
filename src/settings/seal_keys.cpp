#include "settings/seal_keys.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cstdlib>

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
constexpr const char* UNREADABLE_FILE =
    QT_TRANSLATE_NOOP("cardsetup::SealKeys", "%1 exists but cannot be read: check its permissions");
constexpr const char* MALFORMED_FILE =
    QT_TRANSLATE_NOOP("cardsetup::SealKeys", "%1 is not a well-formed INI file");

bool Fail(SealKeysResult& result, const char* text, std::vector<std::string> args) {
  result.errorText = text;
  result.error = FillArguments(text, args);
  result.errorArgs = std::move(args);
  return false;
}

// A configuration file that may give the values.
struct KeyFile {
  std::string path;
  KeySource source;
};

// Takes one value from the highest source that gives it; leaves `value` and `source` as they are
// when none does. False, with the error in `result`, when that source is at fault.
template <std::size_t N>
bool Resolve(const char* variable, const char* entry, const std::vector<KeyFile>& files,
             std::array<std::uint8_t, N>& value, KeySource& source, std::string& fromFile, SealKeysResult& result) {
  const std::string digits = std::to_string(2 * N);
  if (const char* text = std::getenv(variable)) {
    const auto parsed = KeyBytes<N>(text);
    if (!parsed) return Fail(result, MALFORMED_VARIABLE, {variable, digits});
    value = *parsed;
    source = KeySource::Environment;
    return true;
  }
  for (const KeyFile& file : files) {
    const QString path = QString::fromStdString(file.path);
    if (!QFile::exists(path)) continue;
    if (QFile readable(path); !readable.open(QIODevice::ReadOnly)) return Fail(result, UNREADABLE_FILE, {file.path});
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return Fail(result, MALFORMED_FILE, {file.path});
    const QVariant given = settings.value(QStringLiteral("%1/%2").arg(QLatin1String(KEY_FILE_GROUP), QLatin1String(entry)));
    if (!given.isValid()) continue;
    // A value with a comma reads as a list, which is not a string: malformed as well.
    const auto parsed = given.typeId() == QMetaType::QString ? KeyBytes<N>(given.toString().toStdString())
                                                             : std::nullopt;
    if (!parsed) return Fail(result, MALFORMED_ENTRY, {entry, file.path, digits});
    value = *parsed;
    source = file.source;
    fromFile = file.path;
    return true;
  }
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
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  std::vector<std::string> files{(user + QLatin1Char('/') + QLatin1String(KEY_FILE_NAME)).toStdString()};
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
    if (folder != user) files.push_back((folder + QLatin1Char('/') + QLatin1String(KEY_FILE_NAME)).toStdString());
  }
  return files;
}

SealKeysResult LoadSealKeys() {
  SealKeys keys = BuildTimeSealKeys();
  SealKeysResult result;
  result.deviceKeySource = BuildSource(BUILD_DEVICE_KEY);
  result.sealFillerSource = BuildSource(BUILD_SEAL_FILLER);
  std::vector<KeyFile> files;
  for (const std::string& path : SealKeyFiles()) {
    files.push_back({path, files.empty() ? KeySource::UserFile : KeySource::SystemFile});
  }
  if (!Resolve(DEVICE_KEY_VARIABLE, DEVICE_KEY_ENTRY, files, keys.deviceKey, result.deviceKeySource,
               result.deviceKeyFile, result) ||
      !Resolve(SEAL_FILLER_VARIABLE, SEAL_FILLER_ENTRY, files, keys.sealFiller, result.sealFillerSource,
               result.sealFillerFile, result)) {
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

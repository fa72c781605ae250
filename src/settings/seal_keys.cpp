#include "settings/seal_keys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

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

constexpr const char* SHARED_FILE = QT_TRANSLATE_NOOP(
    "cardsetup::SealKeys", "%1 can be changed by other users (writable by its group or by everyone): make it writable by you alone");
constexpr const char* SHARED_FOLDER = QT_TRANSLATE_NOOP(
    "cardsetup::SealKeys", "%1 is in a folder other users can write to: keep it in a folder only you can change");
constexpr const char* FOREIGN_FILE =
    QT_TRANSLATE_NOOP("cardsetup::SealKeys", "%1 belongs to another user: it must be yours or root's");
constexpr const char* NOT_REGULAR_FILE =
    QT_TRANSLATE_NOOP("cardsetup::SealKeys", "%1 is not a regular file: it is not read");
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

// The folder a file is in may not let others replace it: writable by group or others without the
// sticky bit, or by everyone whatever the sticky bit says.
bool FolderOthersCanWrite(const struct stat& folder) {
  if ((folder.st_mode & S_IWOTH) != 0) return true;
  return (folder.st_mode & S_IWGRP) != 0 && (folder.st_mode & S_ISVTX) == 0;
}

// Whether the file at path may give a key: false, with the error in `result`, when it is refused;
// `exists` tells whether there is a file at all. Looked at before it is opened, so that a named
// pipe is never waited on.
bool TrustedFile(const std::string& path, bool& exists, SealKeysResult& result) {
  namespace fs = std::filesystem;
  struct stat file {};
  exists = ::stat(path.c_str(), &file) == 0;
  if (!exists) {
    if (errno == ENOENT || errno == ENOTDIR) return true;
    return Fail(result, UNREADABLE_FILE, {path});
  }
  if (!S_ISREG(file.st_mode)) return Fail(result, NOT_REGULAR_FILE, {path});
  if (file.st_uid != ::geteuid() && file.st_uid != 0) return Fail(result, FOREIGN_FILE, {path});
  if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0) return Fail(result, SHARED_FILE, {path});
  // The folder of the name given and, where that is a link, the folder of the file it names.
  std::vector<fs::path> folders{fs::path(path).parent_path()};
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  if (!error) folders.push_back(real.parent_path());
  for (const fs::path& folder : folders) {
    struct stat held {};
    if (::stat(folder.c_str(), &held) != 0 || FolderOthersCanWrite(held)) return Fail(result, SHARED_FOLDER, {path});
  }
  if ((file.st_mode & S_IROTH) != 0) Warn(result, READABLE_FILE, {path});
  return true;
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
    bool exists = false;
    if (!TrustedFile(file.path, exists, result)) return false;
    if (!exists) continue;
    if (QFile readable(path); !readable.open(QIODevice::ReadOnly)) return Fail(result, UNREADABLE_FILE, {file.path});
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return Fail(result, MALFORMED_FILE, {file.path});
    const QString key = QStringLiteral("%1/%2").arg(QLatin1String(KEY_FILE_GROUP), QLatin1String(entry));
    if (!settings.contains(key)) continue;
    // An entry that is there is taken, whatever it holds: one that reads as no value (@Invalid())
    // is malformed like any other that is not a string of hex digits, never passed over for a
    // lower source.
    const QVariant given = settings.value(key);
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

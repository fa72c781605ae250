#include "settings/config_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <cerrno>
#include <filesystem>

namespace cardsetup {
namespace {

constexpr const char* UNREADABLE_FILE =
    QT_TRANSLATE_NOOP("cardsetup::SealKeys", "%1 exists but cannot be read: check its permissions");
constexpr const char* MALFORMED_FILE = QT_TRANSLATE_NOOP("cardsetup::SealKeys", "%1 is not a well-formed INI file");
constexpr const char* SHARED_FILE = QT_TRANSLATE_NOOP(
    "cardsetup::SealKeys", "%1 can be changed by other users (writable by its group or by everyone): make it writable by you alone");
constexpr const char* SHARED_FOLDER = QT_TRANSLATE_NOOP(
    "cardsetup::SealKeys", "%1 is in a folder other users can write to: keep it in a folder only you can change");
constexpr const char* FOREIGN_FILE =
    QT_TRANSLATE_NOOP("cardsetup::SealKeys", "%1 belongs to another user: it must be yours or root's");
constexpr const char* NOT_REGULAR_FILE =
    QT_TRANSLATE_NOOP("cardsetup::SealKeys", "%1 is not a regular file: it is not read");

// The folder a file is in may not let others replace it: writable by group or others without the
// sticky bit, or by everyone whatever the sticky bit says.
bool FolderOthersCanWrite(const struct stat& folder) {
  if ((folder.st_mode & S_IWOTH) != 0) return true;
  return (folder.st_mode & S_IWGRP) != 0 && (folder.st_mode & S_ISVTX) == 0;
}

// Why the file at path may not give values (nothing when it may); `exists` tells whether there is a
// file at all. Looked at before it is opened, so that a named pipe is never waited on.
ConfigText Distrust(const std::string& path, bool& exists, bool& readableByAll) {
  namespace fs = std::filesystem;
  struct stat file {};
  exists = ::stat(path.c_str(), &file) == 0;
  if (!exists) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return {UNREADABLE_FILE, {path}};
  }
  if (!S_ISREG(file.st_mode)) return {NOT_REGULAR_FILE, {path}};
  if (file.st_uid != ::geteuid() && file.st_uid != 0) return {FOREIGN_FILE, {path}};
  if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0) return {SHARED_FILE, {path}};
  // The folder of the name given and, where that is a link, the folder of the file it names.
  std::vector<fs::path> folders{fs::path(path).parent_path()};
  std::error_code error;
  const fs::path real = fs::canonical(path, error);
  if (!error) folders.push_back(real.parent_path());
  for (const fs::path& folder : folders) {
    struct stat held {};
    if (::stat(folder.c_str(), &held) != 0 || FolderOthersCanWrite(held)) return {SHARED_FOLDER, {path}};
  }
  readableByAll = (file.st_mode & S_IROTH) != 0;
  return {};
}

}  // namespace

std::vector<ConfigFile> ConfigFiles() {
  const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  std::vector<ConfigFile> files{{(user + QLatin1Char('/') + QLatin1String(CONFIG_FILE_NAME)).toStdString(), true}};
  for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
    if (folder != user) files.push_back({(folder + QLatin1Char('/') + QLatin1String(CONFIG_FILE_NAME)).toStdString(), false});
  }
  return files;
}

ConfigEntry LookUpConfigEntry(const char* group, const char* entry) {
  ConfigEntry found;
  for (const ConfigFile& file : ConfigFiles()) {
    bool exists = false;
    bool readableByAll = false;
    found.file = file;
    if (ConfigText why = Distrust(file.path, exists, readableByAll); !why.empty()) {
      found.error = std::move(why);
      return found;
    }
    if (!exists) continue;
    if (readableByAll) found.readableByAll.push_back(file.path);
    const QString path = QString::fromStdString(file.path);
    if (QFile readable(path); !readable.open(QIODevice::ReadOnly)) {
      found.error = {UNREADABLE_FILE, {file.path}};
      return found;
    }
    const QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
      found.error = {MALFORMED_FILE, {file.path}};
      return found;
    }
    const QString key = QStringLiteral("%1/%2").arg(QLatin1String(group), QLatin1String(entry));
    if (!settings.contains(key)) continue;
    found.value = settings.value(key);
    return found;
  }
  found.file = {};
  return found;
}

}  // namespace cardsetup

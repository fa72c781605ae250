#include "settings/atomic_file.h"

#include <unistd.h>

#include <QSaveFile>
#include <QString>
#include <cerrno>
#include <cstring>

namespace cardsetup {

FileWriteResult WriteFileAtomically(const std::string& path, std::string_view content) {
  // QSaveFile writes a new temporary file next to the target and renames it over the old one only
  // once everything is written. The direct-write fallback stays off: without it a folder that
  // refuses new files makes open fail rather than cut the old file.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return {SaveResult::OpenFailed, file.errorString().toStdString()};
  // commit() alone is not enough: it treats a short write during its final flush (a full disk, a
  // file size limit) as success and ignores a failed sync, and would then put a cut-off file in
  // place. So write, flush and sync are each checked first; on any failure the destructor
  // discards the temporary file and the earlier file stays.
  const qint64 written = file.write(content.data(), static_cast<qint64>(content.size()));
  if (written != static_cast<qint64>(content.size()) || !file.flush()) {
    return {SaveResult::WriteFailed, file.errorString().toStdString()};
  }
  if (::fsync(file.handle()) != 0) return {SaveResult::WriteFailed, std::strerror(errno)};
  if (!file.commit()) return {SaveResult::WriteFailed, file.errorString().toStdString()};
  return {};
}

}  // namespace cardsetup

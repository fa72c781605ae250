/*
 * Loads a settings file from a path. ReadWholeFile gets its bytes with POSIX calls,
 * KindOfSettingsFile tells a profile from a card-setup file, and the matching parser gives the
 * record. Every failure on the way returns through Fail, as a SettingsSource that holds only an
 * error. WithReaderOnlySettings later fills a card-setup record's reader-only bits from the
 * reader's record and runs the record rules again.
 */
#include "settings/settings_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtGlobal>
#include <cerrno>
#include <cstring>

#include "settings/profile.h"
#include "settings/record_rules.h"
#include "settings/settings_file_reader.h"

namespace cardsetup {
namespace {

SettingsSource Fail(SettingsText why) {
  SettingsSource source;
  source.error = std::move(why);
  return source;
}

std::string SystemReason(int error) { return std::strerror(error); }

// The whole file, up to one byte more than a file of settings may hold, or why it cannot be had,
// with the system's reason.
std::optional<std::string> ReadWholeFile(const std::string& path, SettingsText& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = {QT_TRANSLATE_NOOP("cardsetup::settings", "cannot open: %1"), {SystemReason(errno)}};
    return std::nullopt;
  }
  std::string text;
  struct stat info {};
  // A directory opens read-only without error, so it is caught here and reported with EISDIR's
  // reason. A failing fstat is not treated as an error, and reading goes on.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    error = {QT_TRANSLATE_NOOP("cardsetup::settings", "cannot read: %1"), {SystemReason(EISDIR)}};
    ::close(fd);
    return std::nullopt;
  }
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      // A read interrupted by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      error = {QT_TRANSLATE_NOOP("cardsetup::settings", "cannot read: %1"), {SystemReason(errno)}};
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    // The kept text can exceed the limit by up to one 4096-byte chunk. With a limit of 10000, for
    // example, two full chunks give 8192 and go on, and the third ends the loop at 12288 bytes.
    if (text.size() > MOST_SETTINGS_FILE_BYTES) break;  // more is not read: it is too large either way
  }
  ::close(fd);
  return text;
}

}  // namespace

SettingsSource LoadSettingsSource(const std::string& path) {
  SettingsText error;
  const std::optional<std::string> text = ReadWholeFile(path, error);
  if (!text) return Fail(std::move(error));
  SettingsSource source;
  const SettingsFileKind kind = KindOfSettingsFile(*text);
  // A kind for which NoSettingsReason gives a non-empty text ends the load, with that text as the
  // error.
  if (SettingsText why = NoSettingsReason(kind); !why.empty()) return Fail(std::move(why));
  if (kind == SettingsFileKind::Profile) {
    ProfileContents profile = ParseProfile(*text);
    if (!profile.record) return Fail(std::move(profile.error));
    // Only this branch sets kind to Profile; a card-setup load keeps the default CardSetup.
    source.kind = SettingsFileKind::Profile;
    source.record = profile.record;
    source.exact = profile.exact;
    source.corrected = std::move(profile.corrected);
    return source;
  }
  SettingsFileContents contents = ParseSettingsFile(*text);
  // The card-setup reader's reasons have no catalogue entry, so they are wrapped to be shown as
  // written.
  if (!contents.record) return Fail(UntranslatedWords(std::move(contents.error)));
  source.record = contents.record;
  // exact is copied before ApplyRecordRules corrects record in place, so it keeps the file's
  // bytes.
  source.exact = contents.record;
  source.corrected = ApplyRecordRules(*source.record);
  return source;
}

SettingsRecord WithReaderOnlySettings(const SettingsRecord& fromFile, const SettingsRecord& reader, std::vector<SettingId>* corrected) {
  // The bits under NotInSettingsFileMask come from the reader's record; all others come from the
  // file's.
  SettingsRecord record = WithBitsOf(fromFile, reader, NotInSettingsFileMask());
  std::vector<SettingId> changed = ApplyRecordRules(record);
  // With a null `corrected` the list is dropped, but the record is still corrected.
  if (corrected != nullptr) *corrected = std::move(changed);
  return record;
}

}  // namespace cardsetup

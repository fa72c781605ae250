#include "cli/settings_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/cli_help.h"
#include "settings/profile.h"
#include "settings/record_rules.h"
#include "settings/settings_file_kind.h"
#include "settings/settings_file_reader.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

SettingsSource Fail(std::string why) {
  SettingsSource source;
  source.error = std::move(why);
  return source;
}

std::string SystemReason(int error) { return std::strerror(error); }

// The whole file, or an error with the system's reason.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot open: %1"), {SystemReason(errno)});
    return std::nullopt;
  }
  std::string text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot read: %1"), {SystemReason(EISDIR)});
    ::close(fd);
    return std::nullopt;
  }
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot read: %1"), {SystemReason(errno)});
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
    if (text.size() > MOST_SETTINGS_FILE_BYTES) break;  // more is not read: it is too large either way
  }
  ::close(fd);
  return text;
}

}  // namespace

SettingsSource LoadSettingsSource(const std::string& path) {
  std::string error;
  const std::optional<std::string> text = ReadWholeFile(path, error);
  if (!text) return Fail(error);
  SettingsSource source;
  const SettingsFileKind kind = KindOfSettingsFile(*text);
  if (const SettingsText why = NoSettingsReason(kind); !why.empty()) return Fail(Tr(why));
  if (kind == SettingsFileKind::Profile) {
    ProfileContents profile = ParseProfile(*text);
    if (!profile.record) return Fail(Tr(profile.error));
    source.kind = SettingsFileKind::Profile;
    source.record = profile.record;
    source.corrected = std::move(profile.corrected);
    return source;
  }
  SettingsFileContents contents = ParseSettingsFile(*text);
  if (!contents.record) return Fail(contents.error);
  source.record = contents.record;
  source.corrected = ApplyRecordRules(*source.record);
  return source;
}

// A file that breaks the record rules is taken as the rules correct it; this says what they changed.
void ReportCorrections(std::ostream& err, const std::string& path, const SettingsSource& source) {
  if (source.corrected.empty()) return;
  err << CLI_NAME << ": " << path << ": "
      << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "settings outside the record rules, taken as the rules correct them: %1"),
            {SettingNames(source.corrected)})
      << '\n';
}

SettingsRecord WithReaderOnlySettings(const SettingsRecord& fromFile, const SettingsRecord& reader, std::vector<SettingId>* corrected) {
  SettingsRecord record = WithBitsOf(fromFile, reader, NotInSettingsFileMask());
  std::vector<SettingId> changed = ApplyRecordRules(record);
  if (corrected != nullptr) *corrected = std::move(changed);
  return record;
}

std::string KeptSettingsText(const SettingsRecord& record) {
  std::string text;
  for (const Setting& setting : SettingTable()) {
    if (setting.inSettingsFile) continue;
    if (!text.empty()) text += ", ";
    text += Label(setting) + ' ' + ReadableValue(record, setting);
  }
  return text;
}

}  // namespace cardsetup

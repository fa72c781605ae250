#include "cli/settings_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "cli/record_fields.h"
#include "settings/settings_file.h"
#include "settings/settings_file_reader.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

constexpr std::size_t MAX_SOURCE_SIZE = 64 * 1024;  // a profile is about 1.5 KiB

// The bits of a record that a "Card setup.txt" always has cleared, whatever the form showed.
struct ReaderOnly {
  std::size_t at;
  std::uint8_t mask;  // 0xFF: the whole byte
  const char* label;
};
constexpr ReaderOnly kReaderOnly[] = {
    {offset::OUTPUT_LENGTH, 0xFF, QT_TRANSLATE_NOOP("cardsetup::cli", "Out Length")},
    {offset::FLAGS_A, flags_a::ENCRYPTED, QT_TRANSLATE_NOOP("cardsetup::cli", "Encrypted")},
    {offset::FLAGS_B, flags_b::REVERSE_OUTPUT, QT_TRANSLATE_NOOP("cardsetup::cli", "Reverse output")},
    {offset::FLAGS_B, flags_b::OUTPUT_CHAR, QT_TRANSLATE_NOOP("cardsetup::cli", "Output_Char")},
    {offset::FLAGS_B, flags_b::DEC_OUTPUT, QT_TRANSLATE_NOOP("cardsetup::cli", "Dec Output enable")},
    {offset::FLAGS_A, flags_a::KEY_DIVERSIFY, QT_TRANSLATE_NOOP("cardsetup::cli", "Key Diversify")},
};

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
    if (text.size() > MAX_SOURCE_SIZE) {
      error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the file is larger than any settings file or profile"));
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return text;
}

std::string JsonValueText(const QJsonValue& value) {
  if (value.isString()) return "\"" + value.toString().toStdString() + "\"";
  if (value.isBool()) return value.toBool() ? "true" : "false";
  if (value.isDouble()) {
    const double number = value.toDouble();
    return number == std::floor(number) ? std::to_string(static_cast<long long>(number)) : std::to_string(number);
  }
  return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "a value of another kind"));
}

SettingsSource ParseProfile(const std::string& text) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    return Fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "not a sound profile: %1 at character %2"),
                   {parseError.errorString().toStdString(), std::to_string(parseError.offset + 1)}));
  }
  if (!document.isObject()) return Fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "not a profile: a profile is one JSON object")));
  const QJsonObject profile = document.object();
  const QJsonValue version = profile.value(PROFILE_VERSION_KEY);
  if (!version.isDouble()) return Fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "not a profile: it has no \"%1\""), {PROFILE_VERSION_KEY}));
  if (version.toDouble() != PROFILE_VERSION) {
    return Fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "a profile of version %1; this program reads version %2"),
                   {JsonValueText(version), std::to_string(PROFILE_VERSION)}));
  }
  const std::string hex = profile.value("hex").toString().toStdString();
  SettingsRecord record;
  bool hexGood = hex.size() == 2 * RECORD_SIZE;
  for (std::size_t i = 0; hexGood && i < RECORD_SIZE; ++i) {
    const auto digit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    hexGood = digit(hex[2 * i]) && digit(hex[2 * i + 1]);
    if (hexGood) record[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  }
  if (!hexGood) return Fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the profile's \"hex\" is not the record's 52 hex digits")));

  // Every field must be there and say what the hex says: an edit to one of them alone would
  // otherwise be lost without a word.
  const QJsonObject expected = RecordJson(record);
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    if (it.key() == "hex") continue;
    const QJsonValue given = profile.value(it.key());
    if (given.isUndefined()) return Fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the profile lacks the setting \"%1\""), {it.key().toStdString()}));
    if (given != it.value()) {
      return Fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the profile's setting \"%1\" is %2 but its \"hex\" says %3; make them agree (or "
                                                     "use 'set')"),
                     {it.key().toStdString(), JsonValueText(given), JsonValueText(it.value())}));
    }
  }
  for (auto it = profile.begin(); it != profile.end(); ++it) {
    if (it.key() != PROFILE_VERSION_KEY && !expected.contains(it.key())) {
      return Fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the profile has an unknown setting \"%1\""), {it.key().toStdString()}));
    }
  }
  SettingsSource source;
  source.kind = SourceKind::Profile;
  source.record = record;
  return source;
}

}  // namespace

SettingsSource LoadSettingsSource(const std::string& path) {
  std::string error;
  const std::optional<std::string> text = ReadWholeFile(path, error);
  if (!text) return Fail(error);
  const std::size_t first = text->find_first_not_of(" \t\r\n");
  if (first != std::string::npos && (*text)[first] == '{') return ParseProfile(*text);
  SettingsFileContents contents = ParseSettingsFile(*text);
  if (!contents.record) {
    if (text->size() > SETTINGS_FILE_SIZE + 2 && text->rfind("CARD SETUP", 0) != 0) {
      return Fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "neither a profile (JSON) nor a settings file (\"CARD SETUP\" and hex)")));
    }
    return Fail(contents.error);
  }
  SettingsSource source;
  source.record = contents.record;
  return source;
}

std::string ProfileText(const SettingsRecord& record) {
  QJsonObject profile = RecordJson(record);
  profile.insert(PROFILE_VERSION_KEY, PROFILE_VERSION);
  return QJsonDocument(profile).toJson(QJsonDocument::Indented).toStdString();
}

std::string SaveProfile(const SettingsRecord& record, const std::string& path) {
  const std::string text = ProfileText(record);
  // QSaveFile writes a temporary file beside the target and renames it over the target only when
  // everything was written; the direct-write fallback stays off so that failures never cut a file.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot create: %1"), {file.errorString().toStdString()});
  const qint64 written = file.write(text.data(), static_cast<qint64>(text.size()));
  if (written != static_cast<qint64>(text.size()) || !file.flush()) {
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot write: %1"), {file.errorString().toStdString()});
  }
  if (::fsync(file.handle()) != 0) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot write: %1"), {SystemReason(errno)});
  if (!file.commit()) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot write: %1"), {file.errorString().toStdString()});
  return {};
}

SettingsRecord WithReaderOnlySettings(const SettingsRecord& fromFile, const SettingsRecord& reader) {
  SettingsRecord record = fromFile;
  for (const ReaderOnly& kept : kReaderOnly) {
    record[kept.at] = static_cast<std::uint8_t>((record[kept.at] & ~kept.mask) | (reader[kept.at] & kept.mask));
  }
  return record;
}

std::string KeptSettingsText(const SettingsRecord& record) {
  std::string text;
  for (const ReaderOnly& kept : kReaderOnly) {
    if (!text.empty()) text += ", ";
    text += Tr(kept.label);
    text += ' ';
    text += kept.mask == 0xFF ? std::to_string(record[kept.at])
                              : (record.has(kept.at, kept.mask) ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "yes")) : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no")));
  }
  return text;
}

}  // namespace cardsetup

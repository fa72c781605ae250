/*
 * Writes a history entry as indented JSON text, reads it back and works out which settings its
 * action changed. HistoryEntryText builds the text by hand so the members keep a fixed order and
 * each record sits inside as a nested profile document, with every text value escaped by Qt's JSON
 * writer. ParseHistoryEntry checks the version first, then the text members, the status, the
 * reader and the three records, and stops at the first fault with its message. Each record goes
 * through ParseProfile, and the entry keeps the profile's exact record.
 */
#include "settings/history_entry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include "settings/profile.h"
#include "settings/profile_members.h"

namespace cardsetup {
namespace {

constexpr char READER_KEY[] = "reader";
constexpr char BEFORE_KEY[] = "before";
constexpr char SENT_KEY[] = "sent";
constexpr char READ_BACK_KEY[] = "readBack";

// One value as JSON text, escaped by Qt's own writer.
std::string JsonText(const QJsonValue& value) {
  // Wrapping the value in a one-element array lets Qt write any value, a bare string included; the
  // compact text is "[value]", so dropping the first and last characters leaves the value alone.
  const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2).toStdString();
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A profile document set in as a member's value: its lines indented one step further.
std::string Nested(const SettingsRecord& record) {
  std::string text = ProfileText(record);
  // A trailing newline is dropped so the comma or line break after the member follows the closing
  // brace directly; each remaining newline gains four spaces, setting the nested document one
  // level deeper.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  std::string nested;
  for (char c : text) nested += c == '\n' ? std::string("\n    ") : std::string(1, c);
  return nested;
}

// Reads text members of one object and keeps the first failure's message in error, so a chain of
// && calls stops at the first bad member and the caller hands that message on.
struct Fields {
  const QJsonObject& object;
  SettingsText error;

  // A text member; false (and the error) when it is missing or not a text.
  bool Text(const char* name, std::string& into) {
    const QJsonValue value = object.value(name);
    if (!value.isString()) {
      error = {QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" of the history entry takes a text, not %2"),
               {name, FoundText(value)}};
      return false;
    }
    into = value.toString().toStdString();
    return true;
  }
};

// An optional record that is left out is no fault and leaves `into` empty, while a required one
// must be an object. The object is written back out as JSON text and parsed as a profile, so an
// entry's records meet the same rules as profile files; a profile with no exact record is refused
// with the profile's own error.
SettingsText ReadRecord(const QJsonObject& entry, const char* name, std::optional<SettingsRecord>& into, bool required) {
  const QJsonValue value = entry.value(name);
  if (value.isUndefined() && !required) return {};
  if (!value.isObject()) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" of the history entry takes a profile, not %2"),
            {name, FoundText(value)}};
  }
  const ProfileContents profile = ParseProfile(QJsonDocument(value.toObject()).toJson().toStdString());
  if (!profile.exact) return profile.error;
  into = profile.exact;
  return {};
}

SettingsText ReadReader(const QJsonObject& entry, HistoryReader& reader) {
  const QJsonValue value = entry.value(READER_KEY);
  if (!value.isObject()) {
    return {QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" of the history entry takes an object, not %2"),
            {READER_KEY, FoundText(value)}};
  }
  const QJsonObject object = value.toObject();
  Fields fields{object, {}};
  if (!fields.Text("path", reader.path) || !fields.Text("serial", reader.serial) || !fields.Text("manufacturer", reader.manufacturer) ||
      !fields.Text("product", reader.product) || !fields.Text("port", reader.port)) {
    return fields.error;
  }
  return {};
}

}  // namespace

std::vector<SettingDifference> ChangedSettings(const HistoryEntry& entry) {
  // A read-back record is compared first, even when the outcome says "not sent"; without one, an
  // unsent record changed nothing, and otherwise what was sent is compared.
  if (entry.readBack) return DifferingSettings(entry.before, *entry.readBack);
  if (entry.outcome == history_outcome::NOT_SENT) return {};
  return DifferingSettings(entry.before, entry.sent);
}

std::string HistoryEntryText(const HistoryEntry& entry) {
  std::string text = "{\n";
  // Each member takes its own indented line, followed by a comma unless the caller marks it as the
  // last.
  auto member = [&text](const char* name, const std::string& json, bool last = false) {
    text += "    \"" + std::string(name) + "\": " + json + (last ? "\n" : ",\n");
  };
  member(HISTORY_VERSION_KEY, JsonText(HISTORY_VERSION));
  member("time", JsonText(Q(entry.time)));
  member("program", JsonText(Q(entry.program)));
  member("action", JsonText(Q(entry.action)));
  const HistoryReader& reader = entry.reader;
  member(READER_KEY, "{\"path\": " + JsonText(Q(reader.path)) + ", \"serial\": " + JsonText(Q(reader.serial)) +
                         ", \"manufacturer\": " + JsonText(Q(reader.manufacturer)) + ", \"product\": " + JsonText(Q(reader.product)) +
                         ", \"port\": " + JsonText(Q(reader.port)) + "}");
  member("outcome", JsonText(Q(entry.outcome)));
  member("status", JsonText(entry.status));
  member("stage", JsonText(Q(entry.stage)));
  member(BEFORE_KEY, Nested(entry.before));
  // "sent" is last only when there is no read-back record; when there is one, it follows as the
  // final member.
  member(SENT_KEY, Nested(entry.sent), !entry.readBack);
  if (entry.readBack) member(READ_BACK_KEY, Nested(*entry.readBack), true);
  return text + "}\n";
}

HistoryEntryContents ParseHistoryEntry(std::string_view text) {
  HistoryEntryContents contents;
  auto refuse = [&contents](SettingsText why) {
    contents.error = std::move(why);
    return contents;
  };
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &parseError);
  if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
    return refuse({QT_TRANSLATE_NOOP("cardsetup::settings", "not a history entry: an entry is one JSON object"), {}});
  }
  const QJsonObject object = document.object();
  const QJsonValue version = object.value(HISTORY_VERSION_KEY);
  // Any version but HISTORY_VERSION refuses the whole text before any other member is read.
  if (SmallInteger(version, 255) != std::optional<int>(HISTORY_VERSION)) {
    return refuse({QT_TRANSLATE_NOOP("cardsetup::settings", "not a history entry of version %1: its \"%2\" is %3"),
                   {std::to_string(HISTORY_VERSION), HISTORY_VERSION_KEY, FoundText(version)}});
  }
  HistoryEntry entry;
  Fields fields{object, {}};
  if (!fields.Text("time", entry.time) || !fields.Text("program", entry.program) || !fields.Text("action", entry.action) ||
      !fields.Text("outcome", entry.outcome) || !fields.Text("stage", entry.stage)) {
    return refuse(fields.error);
  }
  const std::optional<int> status = SmallInteger(object.value("status"), 255);
  if (!status) {
    return refuse({QT_TRANSLATE_NOOP("cardsetup::settings", "member \"%1\" of the history entry takes a whole number from 0 to 255, not %2"),
                   {"status", FoundText(object.value("status"))}});
  }
  entry.status = *status;
  if (SettingsText why = ReadReader(object, entry.reader); !why.empty()) return refuse(std::move(why));
  std::optional<SettingsRecord> before;
  std::optional<SettingsRecord> sent;
  if (SettingsText why = ReadRecord(object, BEFORE_KEY, before, true); !why.empty()) return refuse(std::move(why));
  if (SettingsText why = ReadRecord(object, SENT_KEY, sent, true); !why.empty()) return refuse(std::move(why));
  if (SettingsText why = ReadRecord(object, READ_BACK_KEY, entry.readBack, false); !why.empty()) return refuse(std::move(why));
  // Both optionals are filled by this point: a required record is either read or returns its error
  // above.
  entry.before = *before;
  entry.sent = *sent;
  contents.entry = std::move(entry);
  return contents;
}

}  // namespace cardsetup

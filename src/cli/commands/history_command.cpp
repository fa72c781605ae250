// history: the entries of a reader's history (or of every reader's with --all), newest first, as
// lines or as JSON.
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "cli/history_keeping.h"
#include "cli/reader_targets.h"
#include "cli/record_report.h"
#include "settings/profile.h"
#include "text/cli_text.h"
#include "text/printable_text.h"

namespace cardsetup {
namespace {

// How an entry's outcome reads in a listing, in the user's language.
std::string OutcomeWords(const std::string& outcome) {
  // Pairs each stored outcome code with its text. QT_TRANSLATE_NOOP only marks the text for
  // translation, and Tr translates it once a match is found.
  struct Words {
    const char* outcome;
    const char* words;
  };
  static constexpr Words kWords[] = {
      {history_outcome::DONE, QT_TRANSLATE_NOOP("cardsetup::cli", "done")},
      {history_outcome::VERIFY_FAILED, QT_TRANSLATE_NOOP("cardsetup::cli", "verify failed")},
      {history_outcome::READ_BACK_FAILED, QT_TRANSLATE_NOOP("cardsetup::cli", "sent, not read back")},
      {history_outcome::NOT_SENT, QT_TRANSLATE_NOOP("cardsetup::cli", "not sent")},
      {history_outcome::PENDING, QT_TRANSLATE_NOOP("cardsetup::cli", "unfinished")},
  };
  for (const Words& w : kWords) {
    if (outcome == w.outcome) return Tr(w.words);
  }
  // An outcome the table does not name is shown as stored, through PrintableText, rather than
  // dropped.
  return PrintableText(outcome);
}

// What names a reader's folder, in the user's language.
std::string KeyWords(HistoryKey key, const HistoryReader& reader) {
  // Serial and Port return here. Path breaks out to the device-path wording after the switch,
  // which also catches any value outside the enum.
  switch (key) {
    case HistoryKey::Serial: return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "serial number %1"), {PrintableText(reader.serial)});
    case HistoryKey::Port:
      return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "USB port %1 (no serial number)"), {PrintableText(reader.port)});
    case HistoryKey::Path: break;
  }
  return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "device path %1 (no serial number, no USB port)"), {PrintableText(reader.path)});
}

// The untranslated key name for the JSON field "by". Path and any value outside the enum give
// "path".
const char* KeyName(HistoryKey key) {
  switch (key) {
    case HistoryKey::Serial: return "serial";
    case HistoryKey::Port: return "port";
    case HistoryKey::Path: break;
  }
  return "path";
}

// The entry's time of day where the program runs: "2025-03-01 10:12:44".
std::string LocalTime(const std::string& utc) {
  // An invalid or unparsable time comes back as the stored text. For example,
  // "2025-03-01T09:12:44.000Z" read where the zone is one hour ahead of UTC gives the line's
  // example.
  const QDateTime time = QDateTime::fromString(QString::fromStdString(utc), Qt::ISODateWithMs);
  if (!time.isValid()) return PrintableText(utc);
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// The names of the settings ChangedSettings finds in the entry, in its order; the JSON and the
// text listing both use it.
std::vector<std::string> ChangedNames(const HistoryEntry& entry) {
  std::vector<std::string> names;
  for (const SettingDifference& changed : ChangedSettings(entry)) names.push_back(changed.name);
  return names;
}

QJsonObject ReaderJson(const HistoryReader& reader) {
  QJsonObject object;
  object.insert("path", QString::fromStdString(reader.path));
  object.insert("serial", QString::fromStdString(reader.serial));
  object.insert("manufacturer", QString::fromStdString(reader.manufacturer));
  object.insert("product", QString::fromStdString(reader.product));
  object.insert("port", QString::fromStdString(reader.port));
  return object;
}

// NUMBER is the caller's position in the listing, counted from 1. An entry that could not be read
// keeps only number, file and its translated error, with no time or profiles.
QJsonObject EntryJson(std::size_t number, const StoredEntry& stored) {
  QJsonObject object;
  object.insert("number", static_cast<int>(number));
  object.insert("file", QString::fromStdString(stored.file));
  if (!stored.entry) {
    object.insert("error", QString::fromStdString(Tr(stored.error)));
    return object;
  }
  const HistoryEntry& entry = *stored.entry;
  object.insert("time", QString::fromStdString(entry.time));
  object.insert("program", QString::fromStdString(entry.program));
  object.insert("action", QString::fromStdString(entry.action));
  object.insert("outcome", QString::fromStdString(entry.outcome));
  object.insert("status", entry.status);
  object.insert("stage", QString::fromStdString(entry.stage));
  QJsonArray changed;
  for (const std::string& name : ChangedNames(entry)) changed.append(QString::fromStdString(name));
  object.insert("changed", changed);
  object.insert("reader", ReaderJson(entry.reader));
  object.insert("before", ProfileJson(entry.before));
  object.insert("sent", ProfileJson(entry.sent));
  // readBack is left out, not set to null, when the entry holds no read-back record.
  if (entry.readBack) object.insert("readBack", ProfileJson(*entry.readBack));
  return object;
}

// One reader's history: its folder and entries, and the reader as the newest entry (or the
// listing) names it.
struct ReaderHistory {
  // The store's name for the folder: FolderPath turns it into the path shown, and
  // HistoryKeyOfFolder tells which reader field it was made from.
  std::string folder;
  HistoryReader reader;
  // Kept in the order the store returns them; their positions, counted from 1, are the numbers
  // shown and the ones restore looks up as entries[number - 1].
  std::vector<StoredEntry> entries;
};

QJsonObject HistoryJson(HistoryStore& store, const ReaderHistory& history) {
  QJsonObject object;
  object.insert("folder", QString::fromStdString(store.FolderPath(history.folder)));
  // "by" comes from the folder name, not from the reader, so it is set even when no entry could be
  // read.
  object.insert("by", KeyName(HistoryKeyOfFolder(history.folder)));
  QJsonArray entries;
  for (std::size_t i = 0; i < history.entries.size(); ++i) entries.append(EntryJson(i + 1, history.entries[i]));
  object.insert("entries", entries);
  return object;
}

void PrintHistory(std::ostream& out, HistoryStore& store, const ReaderHistory& history) {
  const std::string key = KeyWords(HistoryKeyOfFolder(history.folder), history.reader);
  const std::string folder = PrintableText(store.FolderPath(history.folder));
  if (history.entries.empty()) {
    out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "No history of the reader with %1 (%2)."), {key, folder}) << '\n';
    return;
  }
  out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "History of the reader with %1, newest first (%2):"), {key, folder}) << '\n';
  // Columns by terminal width, so that they line up in any language.
  struct Row {
    std::string number, time, action, outcome, changed;
  };
  std::vector<Row> rows;
  for (std::size_t i = 0; i < history.entries.size(); ++i) {
    const StoredEntry& stored = history.entries[i];
    Row row{std::to_string(i + 1), "", "", "", ""};
    // An unreadable entry shows its file in the action column and the reason in the outcome
    // column, leaving time and changed empty.
    if (!stored.entry) {
      row.action = PrintableText(stored.file);
      row.outcome = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "cannot be read: %1"), {Tr(stored.error)});
    } else {
      const HistoryEntry& entry = *stored.entry;
      std::vector<std::string> names = ChangedNames(entry);
      row.time = LocalTime(entry.time);
      row.action = PrintableText(entry.program) + " " + PrintableText(entry.action);
      row.outcome = OutcomeWords(entry.outcome);
      row.changed = names.empty() ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "nothing changed")) : InWords(names);
    }
    rows.push_back(std::move(row));
  }
  // Only the first four columns need widths; the changed list comes last and is not padded.
  std::size_t widths[4] = {};
  for (const Row& row : rows) {
    // DisplayWidth counts terminal columns rather than bytes, so wide or multibyte translated text
    // still lines up.
    widths[0] = std::max(widths[0], DisplayWidth(row.number));
    widths[1] = std::max(widths[1], DisplayWidth(row.time));
    widths[2] = std::max(widths[2], DisplayWidth(row.action));
    widths[3] = std::max(widths[3], DisplayWidth(row.outcome));
  }
  for (const Row& row : rows) {
    // Each column is padded to its widest cell plus two spaces. With entries numbered 1 to 12,
    // widths[0] is 2, so "1" fills 4 columns.
    std::string line = "  " + PadToColumns(row.number, widths[0] + 2) + PadToColumns(row.time, widths[1] + 2) +
                       PadToColumns(row.action, widths[2] + 2);
    // Without a changed list, as for unreadable entries, the outcome ends the line and no trailing
    // spaces are written.
    line += row.changed.empty() ? row.outcome : PadToColumns(row.outcome, widths[3] + 2) + row.changed;
    out << line << '\n';
  }
}

// The reader is taken from the first entry that could be read. If none could, it stays empty and
// the heading names empty fields.
ReaderHistory HistoryOfFolder(HistoryStore& store, const std::string& folder) {
  ReaderHistory history{folder, {}, store.Entries(folder)};
  const auto named = std::find_if(history.entries.begin(), history.entries.end(), [](const StoredEntry& e) { return e.entry.has_value(); });
  if (named != history.entries.end()) history.reader = named->entry->reader;
  return history;
}

}  // namespace

int RunHistory(const CommandCall& call) {
  // A null store ends the command with EXIT_BAD_INPUT and nothing on out.
  const std::unique_ptr<HistoryStore> store = HistoryToRead(call.err, false);
  if (!store) return EXIT_BAD_INPUT;
  std::vector<ReaderHistory> histories;
  if (call.args.all) {
    // Every reader that has a history, plugged in or not.
    for (const std::string& folder : store->Folders()) histories.push_back(HistoryOfFolder(*store, folder));
  } else {
    int exitCode = EXIT_DONE;
    // When no reader is chosen, ChosenReaders leaves the exit code to return. Only the first
    // chosen reader's history is shown.
    const std::optional<std::vector<ReaderInterface>> chosen = ChosenReaders(call, exitCode);
    if (!chosen) return exitCode;
    const HistoryReader reader = HistoryReaderOf(chosen->front().identity());
    ReaderHistory history = HistoryOfFolder(*store, HistoryFolderName(reader));
    // The plugged-in reader's identity replaces the one taken from the entries, so the heading
    // names it even when it has no history.
    history.reader = reader;
    histories.push_back(std::move(history));
  }
  if (call.args.json) {
    // Without --all the answer is one object. With --all it is an array, which is empty when no
    // reader has a folder.
    if (!call.args.all) {
      PrintJson(call.out, QJsonDocument(HistoryJson(*store, histories.front())));
    } else {
      QJsonArray array;
      for (const ReaderHistory& history : histories) array.append(HistoryJson(*store, history));
      PrintJson(call.out, QJsonDocument(array));
    }
    return EXIT_DONE;
  }
  // Reached only with --all, since otherwise exactly one history was pushed.
  if (histories.empty()) {
    call.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "No reader has a history yet (%1)."), {PrintableText(store->root())}) << '\n';
  }
  for (std::size_t i = 0; i < histories.size(); ++i) {
    if (i > 0) call.out << '\n';
    PrintHistory(call.out, *store, histories[i]);
  }
  // Unreadable entries are listed rather than failed on, so the command succeeds once the store
  // has opened.
  return EXIT_DONE;
}

}  // namespace cardsetup

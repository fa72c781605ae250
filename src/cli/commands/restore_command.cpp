// restore: sends a reader the record it held before an entry of its history, as it held it, and
// keeps the restore in the history too.
#include <algorithm>
#include <optional>
#include <string>

#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/commands/send_commands.h"
#include "cli/exit_codes.h"
#include "cli/history_keeping.h"
#include "cli/reader_targets.h"
#include "cli/seal_key_notes.h"
#include "text/cli_text.h"
#include "text/printable_text.h"

namespace cardsetup {
namespace {

// An entry as ENTRY names it: its number in the reader's history, or a file.
struct EntryChoice {
  std::size_t number = 1;          // when there is no file
  std::optional<HistoryEntry> fromFile;
  std::string file;
};

bool IsNumber(const std::string& text) {
  return !text.empty() && text.size() <= 6 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What ENTRY names; nothing after saying on `err` what is wrong with it.
std::optional<EntryChoice> ChooseEntry(const CliArguments& args, std::ostream& err) {
  EntryChoice choice;
  if (args.operands.empty()) return choice;
  const std::string& given = args.operands.front();
  if (IsNumber(given)) {
    choice.number = std::stoul(given);
    if (choice.number == 0) {
      err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "ENTRY counts from 1, the newest entry; nothing was sent")) << '\n';
      return std::nullopt;
    }
    return choice;
  }
  StoredEntry stored = ReadHistoryEntry(given);
  if (!stored.entry) {
    err << CLI_NAME << ": " << given << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1; nothing was sent"), {Tr(stored.error)}) << '\n';
    return std::nullopt;
  }
  choice.fromFile = std::move(stored.entry);
  choice.file = given;
  return choice;
}

// The entry to restore on this reader and what the messages call it; nothing after saying why.
std::optional<HistoryEntry> EntryFor(ReaderRun& run, const EntryChoice& choice, HistoryStore& store, bool toOtherReader,
                                     std::string& what) {
  const std::string reader = std::to_string(run.reader.index);
  const std::string folder = HistoryFolderName(HistoryReaderOf(run.reader.identity()));
  if (choice.fromFile) {
    const HistoryReader& taken = choice.fromFile->reader;
    if (HistoryFolderName(taken) != folder && !toOtherReader) {
      run.err << CLI_NAME << ": "
              << Tr(QT_TRANSLATE_NOOP("cardsetup::cli",
                                      "%1 was taken from another reader (%2, serial %3), not from reader %4; nothing was sent "
                                      "(--to-other-reader sends it all the same)"),
                    {choice.file, PrintableText(taken.path), taken.serial.empty() ? "-" : PrintableText(taken.serial), reader})
              << '\n';
      return std::nullopt;
    }
    what = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the settings kept in %1"), {choice.file});
    return choice.fromFile;
  }
  const std::vector<StoredEntry> entries = store.Entries(folder);
  if (choice.number > entries.size()) {
    run.err << CLI_NAME << ": "
            << Tr(entries.empty() ? QT_TRANSLATE_NOOP("cardsetup::cli", "reader %1 has no history; nothing was sent")
                                  : QT_TRANSLATE_NOOP("cardsetup::cli", "reader %1 has no history entry %2 (see 'history'); nothing was sent"),
                  {reader, std::to_string(choice.number)})
            << '\n';
    return std::nullopt;
  }
  const StoredEntry& stored = entries[choice.number - 1];
  if (!stored.entry) {
    run.err << CLI_NAME << ": " << stored.file << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1; nothing was sent"), {Tr(stored.error)})
            << '\n';
    return std::nullopt;
  }
  what = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "the settings kept in history entry %1"), {std::to_string(choice.number)});
  return stored.entry;
}

}  // namespace

int RunRestore(const CommandCall& call) {
  const std::unique_ptr<HistoryStore> store = HistoryToRead(call.err, true);
  if (!store) return EXIT_BAD_INPUT;
  const std::optional<EntryChoice> choice = ChooseEntry(call.args, call.err);
  if (!choice) return EXIT_BAD_INPUT;
  HistoryKeeping history;
  if (!history.Prepare(call.args, call.err)) return EXIT_BAD_INPUT;
  SendPlan keys;  // the keys in force and their warnings, once for every reader
  KnowSealKeys(keys, call.err);
  const bool toOtherReader = call.args.toOtherReader;
  const bool verify = !call.args.noVerify;
  return RunOnChosen(
      call,
      [&](ReaderRun& run, QJsonObject* collect) {
        SendPlan plan;
        plan.keys = keys.keys;
        plan.placeholder = keys.placeholder;
        const std::optional<HistoryEntry> entry = EntryFor(run, *choice, *store, toOtherReader, plan.what);
        if (!entry) return EXIT_BAD_INPUT;
        // The reader's own record goes back as it was, outside the record rules too.
        plan.record = entry->before;
        plan.asGiven = true;
        plan.verify = verify;
        plan.history = history.send();
        return SendJob(run, plan, collect);
      },
      JsonAnswer::Outcome);
}

}  // namespace cardsetup

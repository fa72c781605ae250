/*
 * Builds the per-reader object of --json from fixed fields plus keys copied from what the job
 * collected, prefixes the program's own lines on standard error with the reader's path and serial,
 * and notes which reader was taken when several were attached.
 */
#include "cli/reader_answers.h"

#include <QJsonValue>
#include <algorithm>
#include <sstream>

#include "cli/cli_help.h"
#include "cli/foreign_seal_note.h"
#include "cli/reader_jobs.h"
#include "text/cli_text.h"
#include "text/printable_text.h"

namespace cardsetup {

QJsonObject OutcomeObject(const ReaderInterface& reader, int exitCode, const QJsonObject& collected) {
  QJsonObject entry;
  entry.insert("index", reader.index);
  entry.insert("path", QString::fromStdString(reader.path));
  entry.insert("serial", QString::fromStdString(reader.serial));
  entry.insert("outcome", QString::fromStdString(OutcomeText(exitCode)));
  entry.insert("exitStatus", exitCode);
  // Only keys present in `collected` are copied; an absent one is left out, not written as null.
  for (const char* key : {"status", "stage", "sent", "history", "differs", REPLACED_FOREIGN_SEAL}) {
    if (const QJsonValue value = collected.value(QLatin1String(key)); !value.isUndefined()) entry.insert(QLatin1String(key), value);
  }
  return entry;
}

std::string NamedByReader(const std::string& text, const ReaderInterface& reader) {
  const std::string program = std::string(CLI_NAME) + ": ";
  // An empty serial shows as "-"; path and serial pass through PrintableText before reaching the
  // terminal.
  const std::string name = PrintableText(reader.path) + " (" + (reader.serial.empty() ? "-" : PrintableText(reader.serial)) + "): ";
  std::istringstream lines(text);
  std::string named;
  for (std::string line; std::getline(lines, line);) {
    // rfind at position 0 tests only for a prefix; every line gets a newline back, so text without
    // a final one gains it.
    if (line.rfind(program, 0) == 0) line.insert(program.size(), name);
    named += line + '\n';
  }
  return named;
}

void NoteUnchosenOfSeveral(const std::vector<ReaderInterface>& readers, const ReaderInterface& used, std::ostream& err) {
  err << CLI_NAME << ": "
      << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 readers attached; using reader %2 (%3, serial %4); choose with --index, --path, --serial or --all"),
            {std::to_string(readers.size()), std::to_string(used.index), PrintableText(used.path),
             used.serial.empty() ? "-" : PrintableText(used.serial)})
      << '\n';
}

}  // namespace cardsetup

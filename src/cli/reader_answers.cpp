#include "cli/reader_answers.h"

#include <QJsonValue>
#include <algorithm>
#include <sstream>

#include "cli/cli_help.h"
#include "cli/reader_jobs.h"
#include "text/cli_text.h"

namespace cardsetup {

QJsonObject OutcomeObject(const ReaderInterface& reader, int exitCode, const QJsonObject& collected) {
  QJsonObject entry;
  entry.insert("index", reader.index);
  entry.insert("path", QString::fromStdString(reader.path));
  entry.insert("serial", QString::fromStdString(reader.serial));
  entry.insert("outcome", QString::fromStdString(OutcomeText(exitCode)));
  entry.insert("exitStatus", exitCode);
  if (const QJsonValue differs = collected.value("differs"); !differs.isUndefined()) entry.insert("differs", differs);
  return entry;
}

std::string NamedByReader(const std::string& text, const ReaderInterface& reader) {
  const std::string program = std::string(CLI_NAME) + ": ";
  const std::string name = reader.path + " (" + (reader.serial.empty() ? "-" : reader.serial) + "): ";
  std::istringstream lines(text);
  std::string named;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(program, 0) == 0) line.insert(program.size(), name);
    named += line + '\n';
  }
  return named;
}

void NoteUnchosenOfSeveral(const std::vector<ReaderInterface>& readers, std::uint16_t index, std::ostream& err) {
  const auto openable = std::count_if(readers.begin(), readers.end(), [](const ReaderInterface& r) { return r.openable; });
  if (openable < 2) return;
  const auto used = std::find_if(readers.begin(), readers.end(), [index](const ReaderInterface& r) { return r.openable && r.index == index; });
  if (used == readers.end()) return;
  err << CLI_NAME << ": "
      << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 readers attached; using reader %2 (%3, serial %4); choose with --index, --path, --serial or --all"),
            {std::to_string(openable), std::to_string(index), used->path, used->serial.empty() ? "-" : used->serial})
      << '\n';
}

}  // namespace cardsetup

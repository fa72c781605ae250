// list: the attached readers, one a line or as one JSON array.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "cli/reader_targets.h"
#include "cli/record_report.h"
#include "text/cli_text.h"
#include "text/printable_text.h"

namespace cardsetup {
namespace {

// Every reader the directory lists is shown, openable or not. The exit code depends only on
// whether at least one of them can be opened.
int List(ReaderDirectory& directory, const CliArguments& args, std::ostream& out, std::ostream& err) {
  const std::vector<ReaderInterface> readers = directory.List();
  const bool anyUsable = std::any_of(readers.begin(), readers.end(), [](const ReaderInterface& r) { return r.openable; });
  if (args.json) {
    QJsonArray list;
    for (const ReaderInterface& reader : readers) {
      QJsonObject entry;
      // An index of 0 means the reader has none: JSON gets null and the text listing gets a dash.
      entry.insert("index", reader.index != 0 ? QJsonValue(reader.index) : QJsonValue());
      entry.insert("path", QString::fromStdString(reader.path));
      entry.insert("manufacturer", QString::fromStdString(reader.manufacturer));
      entry.insert("product", QString::fromStdString(reader.product));
      entry.insert("serial", QString::fromStdString(reader.serial));
      entry.insert("openable", reader.openable);
      list.append(entry);
    }
    PrintJson(out, QJsonDocument(list));
  } else {
    for (const ReaderInterface& reader : readers) {
      out << (reader.index != 0 ? std::to_string(reader.index) : "-") << "  " << PrintableText(reader.path);
      std::string name = PrintableText(reader.manufacturer);
      // Manufacturer and product are joined by one space only when both are present; either one
      // alone stands by itself.
      if (!reader.product.empty()) name += (name.empty() ? "" : " ") + PrintableText(reader.product);
      if (!name.empty()) out << "  " << name;
      if (!reader.serial.empty()) out << "  " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "serial %1"), {PrintableText(reader.serial)});
      // An unopenable reader stays in the listing with the hint, so the user can see which device
      // needs attention.
      if (!reader.openable) {
        out << "  "
            << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "(cannot be opened: check its permissions and the udev rule, or whether another "
                                                    "program holds it)"));
      }
      out << '\n';
    }
  }
  // An empty list, or one with no openable reader, is still printed first (an empty JSON array, or
  // no lines), then comes the error and EXIT_NO_READER.
  if (anyUsable) return EXIT_DONE;
  err << CLI_NAME << ": " << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no reader found: is it plugged in, and may this user open it? (see 'man card-setup-cli')"))
      << '\n';
  return EXIT_NO_READER;
}

}  // namespace

int RunList(const CommandCall& call) {
  return List(call.readers, call.args, call.out, call.err);
}

}  // namespace cardsetup

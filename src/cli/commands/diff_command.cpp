// diff: the settings in which two files differ (profiles, "Card setup.txt" files, history entries),
// byte for byte as they hold them; needs no reader.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <string>

#include "cli/cli_help.h"
#include "cli/commands/commands.h"
#include "cli/exit_codes.h"
#include "cli/record_differences.h"
#include "cli/record_report.h"
#include "settings/settings_source.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

// The record of the file as it holds it; nothing after saying on `err` what is wrong with it.
std::optional<SettingsRecord> RecordOf(const std::string& path, std::ostream& err) {
  const SettingsSource source = LoadSettingsSource(path);
  if (!source.exact) err << CLI_NAME << ": " << path << ": " << Tr(source.error) << '\n';
  return source.exact;
}

}  // namespace

int RunDiff(const CommandCall& call) {
  const std::string& a = call.args.operands[0];
  const std::string& b = call.args.operands[1];
  const std::optional<SettingsRecord> first = RecordOf(a, call.err);
  const std::optional<SettingsRecord> second = RecordOf(b, call.err);
  if (!first || !second) return EXIT_BAD_INPUT;
  const std::vector<SettingDifference> differences = DifferingSettings(*first, *second);
  if (call.args.json) {
    QJsonObject answer;
    answer.insert("a", QString::fromStdString(a));
    answer.insert("b", QString::fromStdString(b));
    QJsonArray differs;
    for (const SettingDifference& difference : differences) {
      QJsonObject setting;
      setting.insert("name", QString::fromStdString(difference.name));
      setting.insert("a", QString::fromStdString(difference.wanted));
      setting.insert("b", QString::fromStdString(difference.found));
      differs.append(setting);
    }
    answer.insert("differs", differs);
    PrintJson(call.out, QJsonDocument(answer));
  } else if (differences.empty()) {
    call.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 and %2 hold the same settings."), {a, b}) << '\n';
  } else {
    call.out << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 (A) and %2 (B) differ in %3 settings:"), {a, b, std::to_string(differences.size())})
             << '\n';
    PrintDifferences(call.out, differences, "A", "B");
  }
  return differences.empty() ? EXIT_DONE : EXIT_VERIFY_FAILED;
}

}  // namespace cardsetup

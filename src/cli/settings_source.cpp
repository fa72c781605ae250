/*
 * Says what a settings file means beyond its contents: which settings the record rules corrected
 * (reported on err), and which settings such a file leaves out.
 */
#include "cli/settings_source.h"

#include "cli/cli_help.h"
#include "settings/setting_table.h"
#include "text/cli_text.h"

namespace cardsetup {

void ReportCorrections(std::ostream& err, const std::string& path, const SettingsSource& source) {
  if (source.corrected.empty()) return;
  err << CLI_NAME << ": " << path << ": "
      << Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "settings outside the record rules, taken as the rules correct them: %1"),
            {SettingNames(source.corrected)})
      << '\n';
}

std::string KeptSettingsText(const SettingsRecord& record) {
  std::string text;
  for (const Setting& setting : SettingTable()) {
    // Only the settings the file cannot carry are listed, separated by commas, each as its label,
    // a space and its value.
    if (setting.inSettingsFile) continue;
    if (!text.empty()) text += ", ";
    text += Label(setting) + ' ' + ReadableValue(record, setting);
  }
  return text;
}

}  // namespace cardsetup

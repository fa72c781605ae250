#include "cli/record_differences.h"

#include "cli/record_assignment.h"
#include "cli/record_report.h"
#include "settings/profile.h"
#include "settings/setting_table.h"

namespace cardsetup {

std::vector<SettingDifference> DifferingSettings(const SettingsRecord& wanted, const SettingsRecord& found) {
  std::vector<SettingDifference> differences;
  for (const Setting& setting : SettingTable()) {
    if (OwnedBitsDiffer(wanted, found, setting)) {
      differences.push_back({setting.name, AssignableValue(wanted, setting), AssignableValue(found, setting)});
    }
  }
  const SettingsRecord wantedSpare = SpareBits(wanted);
  const SettingsRecord foundSpare = SpareBits(found);
  if (wantedSpare != foundSpare) {
    differences.push_back({PROFILE_SPARE_KEY, RecordHex(wantedSpare), RecordHex(foundSpare)});
  }
  return differences;
}

void PrintDifferences(std::ostream& out, const std::vector<SettingDifference>& differences, const std::string& wantedLabel,
                      const std::string& foundLabel) {
  for (const SettingDifference& difference : differences) {
    out << "  " << difference.name << ": " << wantedLabel << ' ' << difference.wanted << ", " << foundLabel << ' ' << difference.found
        << '\n';
  }
}

QJsonArray DifferingNames(const std::vector<SettingDifference>& differences) {
  QJsonArray names;
  for (const SettingDifference& difference : differences) names.append(QString::fromStdString(difference.name));
  return names;
}

}  // namespace cardsetup

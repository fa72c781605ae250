/*
 * Renders a list of SettingDifference two ways: as indented lines under the caller's labels, and
 * as a JSON array of the names alone, both in the list's order.
 */
#include "cli/record_differences.h"

namespace cardsetup {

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

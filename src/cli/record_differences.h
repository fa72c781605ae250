// The settings two records hold differently (settings/record_differences.h) as `verify` and a
// failed read-back after a write show them.
#pragma once

#include <QJsonArray>
#include <ostream>
#include <string>
#include <vector>

#include "settings/record_differences.h"

namespace cardsetup {

// One indented line per difference: "  soundOn: <wantedLabel> true, <foundLabel> false".
void PrintDifferences(std::ostream& out, const std::vector<SettingDifference>& differences, const std::string& wantedLabel,
                      const std::string& foundLabel);

// The names alone, as --json's "differs" gives them.
QJsonArray DifferingNames(const std::vector<SettingDifference>& differences);

}  // namespace cardsetup

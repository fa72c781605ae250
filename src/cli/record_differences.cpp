#include "cli/record_differences.h"

#include <cstdio>

#include "cli/record_report.h"
#include "settings/profile.h"
#include "settings/setting_table.h"

namespace cardsetup {
namespace {

std::string HexBytes(const std::uint8_t* bytes, std::size_t count) {
  std::string text;
  char digits[3];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
    text += digits;
  }
  return text;
}

// The value as a profile or `set` takes it; a sentinel by its code, which shows every byte.
std::string ValueText(const SettingsRecord& record, const Setting& setting) {
  switch (setting.kind) {
    case SettingKind::Flag:
    case SettingKind::Choice: return ValueOf(record, setting) != 0 ? "true" : "false";
    case SettingKind::Number: return std::to_string(ValueOf(record, setting));
    case SettingKind::Character: {
      const std::uint8_t code = ValueOf(record, setting);
      return "0x" + HexBytes(&code, 1);
    }
    case SettingKind::Sealed: {
      const SealedBytes sealed = SealedPassword(record);
      return HexBytes(sealed.data(), sealed.size());
    }
  }
  return {};
}

}  // namespace

std::vector<SettingDifference> DifferingSettings(const SettingsRecord& wanted, const SettingsRecord& found) {
  std::vector<SettingDifference> differences;
  for (const Setting& setting : SettingTable()) {
    if (OwnedBitsDiffer(wanted, found, setting)) {
      differences.push_back({setting.name, ValueText(wanted, setting), ValueText(found, setting)});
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

#include "form/enable_rules.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "form/dialog_controls.h"
#include "settings/record_rules.h"

namespace cardsetup {
namespace {

using enum SettingId;

// Where the form greys a control beyond the record rules, the setting it treats as its master. The
// two RFID modes go with "RFID Auto-Read" although the record keeps them without it; the password
// goes with memory reading, the only mode that collects it (the rules leave its sealed bytes alone).
constexpr std::pair<SettingId, SettingId> FORM_MASTERS[] = {
    {UidAutoRead, RfidAutoRead},
    {MemoryAutoRead, RfidAutoRead},
    {PasswordSealed, MemoryAutoRead},
};

std::optional<SettingId> MasterOnForm(const Setting& setting) {
  const auto found = std::find_if(std::begin(FORM_MASTERS), std::end(FORM_MASTERS),
                                  [&](const auto& pair) { return pair.first == setting.id; });
  return found == std::end(FORM_MASTERS) ? setting.master : std::optional<SettingId>(found->second);
}

bool IsCheck(const Setting& setting) {
  return setting.kind == SettingKind::Flag || setting.kind == SettingKind::Choice;
}

bool KeptOn(const SettingsRecord& shown, SettingId id) { return IsOn(shown, id) && RulesAllow(shown, id); }

bool Enabled(const SettingsRecord& shown, const Setting& setting, bool outputCharHeld) {
  if (setting.id == OutputChar && outputCharHeld) return false;
  // A radio button is not greyed by the other mode being selected: a click on it selects its own.
  if (setting.kind != SettingKind::Choice && !RulesAllow(shown, setting.id)) return false;
  const std::optional<SettingId> master = MasterOnForm(setting);
  return !master || (KeptOn(shown, *master) && Enabled(shown, SettingOf(*master), outputCharHeld));
}

}  // namespace

SettingsRecord ChecksShown(const DialogControls& controls) {
  SettingsRecord shown;
  for (const Setting& setting : SettingTable()) {
    if (IsCheck(setting)) SetValue(shown, setting, controls.IsChecked(setting.control) ? 1 : 0);
  }
  return shown;
}

bool KeptOn(const DialogControls& controls, SettingId id) { return KeptOn(ChecksShown(controls), id); }

std::map<int, bool> EnabledByRules(const DialogControls& controls, bool outputCharHeld) {
  const SettingsRecord shown = ChecksShown(controls);
  std::map<int, bool> enabled;
  for (const Setting& setting : SettingTable()) enabled[setting.control] = Enabled(shown, setting, outputCharHeld);
  return enabled;
}

}  // namespace cardsetup

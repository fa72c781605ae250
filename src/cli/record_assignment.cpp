#include "cli/record_assignment.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cli/near_name.h"
#include "cli/password_input.h"
#include "settings/secret_wipe.h"
#include "text/cli_text.h"

namespace cardsetup {
namespace {

// That there is no setting `name`, with the one it is near to, if any ("did you mean ...?").
std::string UnknownSettingText(const std::string& name) {
  const std::vector<std::string_view> names = AssignableNames();
  if (const std::optional<std::string_view> meant = NearName(name, names)) {
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "unknown setting \"%1\": did you mean \"%2\"?"), {name, *meant});
  }
  return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "unknown setting \"%1\": 'card-setup-cli help settings' lists the names"), {name});
}

// Reads the passwords the command line left out, in the order given; false after saying why in
// `error` when one cannot be had. The text read is wiped as soon as its bytes are taken.
bool FillPasswords(std::vector<Assignment>& assignments, std::string& error, int input) {
  SecretString digits;
  for (Assignment& assignment : assignments) {
    if (assignment.password == PasswordFrom::Given) continue;
    if (!ReadPlainPassword(assignment.password, digits.text, error, input)) return false;
    const SettingsText why = FillPlainPassword(assignment, digits.text);
    WipeSecret(digits.text);
    if (!why.empty()) {
      error = Tr(why);
      return false;
    }
  }
  return true;
}

}  // namespace

SetOperands ParseSetOperands(std::span<const std::string> operands, int input) {
  SetOperands result;
  if (operands.empty()) {
    result.error = Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "set needs at least one NAME=VALUE"));
    return result;
  }
  ParsedAssignments parsed = ParseAssignments(operands);
  if (!parsed.unknownName.empty()) {
    result.error = UnknownSettingText(parsed.unknownName);
  } else if (!parsed.error.empty()) {
    result.error = Tr(parsed.error);
  } else if (FillPasswords(parsed.assignments, result.error, input)) {
    result.assignments = std::move(parsed.assignments);
    result.needsKeys = parsed.needsKeys;
  }
  return result;
}

void PrintSettingWords(std::ostream& out) {
  out << "\nsettings";
  for (const Setting& setting : SettingTable()) {
    const bool flag = setting.kind == SettingKind::Flag || setting.kind == SettingKind::Choice;
    out << ' ' << setting.name << (flag ? ":flag" : ":value");
  }
  out << ' ' << PLAIN_PASSWORD_NAME << ":value";
}

}  // namespace cardsetup

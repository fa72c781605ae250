#include "settings/setting_assignment.h"

#include <QtGlobal>
#include <algorithm>
#include <cctype>
#include <optional>

#include "settings/hex_text.h"
#include "settings/password_seal.h"
#include "settings/secret_wipe.h"
#include "settings/record_rules.h"

namespace cardsetup {
namespace {

// 0 to 255 in decimal, or 0x and one or two hex digits.
std::optional<std::uint8_t> ParseByte(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string_view digits = text.substr(2);
    if (digits.size() > 2) return std::nullopt;
    std::uint8_t byte;
    const std::string padded = std::string(2 - digits.size(), '0') + std::string(digits);
    return ParseHexBytes(padded, {&byte, 1}) ? std::optional<std::uint8_t>(byte) : std::nullopt;
  }
  if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const int value = std::stoi(std::string(text));
  if (value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::optional<bool> ParseFlag(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* yes : {"true", "yes", "on", "1"}) {
    if (lower == yes) return true;
  }
  for (const char* no : {"false", "no", "off", "0"}) {
    if (lower == no) return false;
  }
  return std::nullopt;
}

std::optional<std::uint8_t> ParseCharacter(std::string_view text) {
  if (text.size() == 1 && text[0] >= 0x20 && text[0] <= 0x7E) return static_cast<std::uint8_t>(text[0]);
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return ParseByte(text);
  return std::nullopt;
}

// What a setting of this kind takes, for the message about a value that does not fit.
const char* Expected(SettingKind kind) {
  switch (kind) {
    case SettingKind::Flag:
    case SettingKind::Choice: return QT_TRANSLATE_NOOP("cardsetup::settings", "true or false (yes/no, on/off, 1/0)");
    case SettingKind::Number: return QT_TRANSLATE_NOOP("cardsetup::settings", "a number from 0 to 255 (decimal, or 0x and hex)");
    case SettingKind::Character: return QT_TRANSLATE_NOOP("cardsetup::settings", "one printable character, or its code as 0x and hex");
    case SettingKind::Sealed: return QT_TRANSLATE_NOOP("cardsetup::settings", "the eight sealed bytes as 16 hex digits");
  }
  return "";
}

// The value of one setting, or false when the text does not fit it.
bool ParseValue(const Setting& setting, std::string_view value, Assignment& assignment) {
  std::optional<std::uint8_t> byte;
  switch (setting.kind) {
    case SettingKind::Flag:
    case SettingKind::Choice:
      if (const auto flag = ParseFlag(value)) byte = *flag ? 1 : 0;
      break;
    case SettingKind::Number: byte = ParseByte(value); break;
    case SettingKind::Character: byte = ParseCharacter(value); break;
    case SettingKind::Sealed: return ParseHexBytes(value, std::span(assignment.bytes).first(SEALED_SIZE));
  }
  if (byte) assignment.bytes[0] = *byte;
  return byte.has_value();
}

// The raw bytes `read --json` used to show beside the settings; named here only to say so.
bool IsRawByteName(std::string_view name) {
  for (const char* raw : {"flagsA", "flagsB", "rfidCarriageReturn", "trackEnables", "crFlags", "reserved", "hex", "spare"}) {
    if (name == raw) return true;
  }
  return false;
}

bool TurnsOn(const Assignment& a) { return a.setting != nullptr && a.bytes[0] != 0 && a.setting->kind != SettingKind::Sealed; }

// Two assignments that switch on a setting and its rival, which the rules never keep together.
SettingsText RivalsIn(std::span<const Assignment> assignments) {
  for (const Assignment& a : assignments) {
    if (!TurnsOn(a) || !a.setting->rival) continue;
    for (const Assignment& b : assignments) {
      if (TurnsOn(b) && b.setting->id == *a.setting->rival) {
        return {QT_TRANSLATE_NOOP("cardsetup::settings", "\"%1\" and \"%2\" cannot both be on: the reader keeps only \"%2\""),
                {a.setting->name, b.setting->name}};
      }
    }
  }
  return {};
}

// The other mode of a radio pair (UID or memory reading): the setting's rival, or the one whose
// rival it is; none for a setting that is not a mode.
const Setting* OtherMode(const Setting& setting) {
  if (setting.kind != SettingKind::Choice) return nullptr;
  if (setting.rival) return &SettingOf(*setting.rival);
  for (const Setting& other : SettingTable()) {
    if (other.rival == setting.id) return &other;
  }
  return nullptr;
}

}  // namespace

ParsedAssignments ParseAssignments(std::span<const std::string> texts) {
  ParsedAssignments parsed;
  auto fail = [&parsed](SettingsText why) {
    parsed.error = std::move(why);
    parsed.assignments.clear();
    return parsed;
  };
  for (std::size_t position = 1; const std::string& text : texts) {
    Assignment assignment;
    const bool bare = text == PLAIN_PASSWORD_NAME;  // the password, to be asked for on a terminal
    const std::size_t equals = text.find('=');
    if (!bare && (equals == std::string::npos || equals == 0)) {
      // A setting's name alone is safe to repeat; any other text may be a password written without
      // its '=' ("password:A1B2C3D4E5F6"), so it is pointed at by its place instead.
      if (FindSetting(text) != nullptr) return fail({QT_TRANSLATE_NOOP("cardsetup::settings", "\"%1\" is not NAME=VALUE"), {text}});
      return fail({QT_TRANSLATE_NOOP("cardsetup::settings",
                                     "value %1 after set is not NAME=VALUE (it is not shown: it may hold a password)"),
                   {std::to_string(position)}});
    }
    ++position;
    const std::string name = bare ? text : text.substr(0, equals);
    const std::string_view value = bare ? std::string_view() : std::string_view(text).substr(equals + 1);
    if (name == PLAIN_PASSWORD_NAME) {
      // "password=-" is read from standard input.
      assignment.password = bare ? PasswordFrom::Terminal : value == "-" ? PasswordFrom::StandardInput : PasswordFrom::Given;
      if (assignment.password == PasswordFrom::Given) {
        if (SettingsText why = FillPlainPassword(assignment, value); !why.empty()) return fail(std::move(why));
      }
      parsed.needsKeys = true;
      parsed.assignments.push_back(assignment);
      WipeSecret(std::span(assignment.bytes));  // this copy of a plain password
      continue;
    }
    const Setting* setting = FindSetting(name);
    if (setting == nullptr) {
      if (IsRawByteName(name)) {
        return fail({QT_TRANSLATE_NOOP("cardsetup::settings", "\"%1\" is not a setting but raw bytes of the record: set its settings by name"),
                     {name}});
      }
      parsed.unknownName = name;
      parsed.assignments.clear();
      return parsed;
    }
    assignment.setting = setting;
    if (!ParseValue(*setting, value, assignment)) {
      // The sealed password is not repeated either: it is a password's bytes.
      if (setting->kind == SettingKind::Sealed) {
        return fail({QT_TRANSLATE_NOOP("cardsetup::settings", "setting \"%1\" takes %2 (the value given is not shown)"),
                     {name, Expected(setting->kind)},
                     {1}});
      }
      return fail({QT_TRANSLATE_NOOP("cardsetup::settings", "setting \"%1\" takes %2, not \"%3\""),
                   {name, Expected(setting->kind), std::string(value)},
                   {1}});
    }
    parsed.assignments.push_back(assignment);
  }
  if (SettingsText rivals = RivalsIn(parsed.assignments); !rivals.empty()) return fail(std::move(rivals));
  return parsed;
}

std::vector<std::string_view> AssignableNames() {
  std::vector<std::string_view> names{PLAIN_PASSWORD_NAME};
  for (const Setting& setting : SettingTable()) names.emplace_back(setting.name);
  return names;
}

SettingsText FillPlainPassword(Assignment& assignment, std::string_view digits) {
  // The value is a secret: it is not repeated in the message.
  if (!ParseHexBytes(digits, std::span(assignment.bytes).first(PASSWORD_SIZE))) {
    std::fill(assignment.bytes.begin(), assignment.bytes.end(), 0);
    return {QT_TRANSLATE_NOOP("cardsetup::settings",
                              "setting \"password\" takes the reading password as 12 hex digits (the value given is not shown)"),
            {}};
  }
  assignment.password = PasswordFrom::Given;
  return {};
}

void SealPlainPasswords(std::span<Assignment> assignments, const SealKeys& keys) {
  for (Assignment& a : assignments) {
    if (a.setting != nullptr || a.password != PasswordFrom::Given) continue;
    SettingsRecord scratch;
    std::copy_n(a.bytes.begin(), PASSWORD_SIZE, scratch.data() + offset::PASSWORD);
    WipeSecret(std::span(a.bytes));
    SealPassword(scratch, keys);  // the scratch record now holds only the sealed bytes
    const SealedBytes sealed = SealedPassword(scratch);
    std::copy(sealed.begin(), sealed.end(), a.bytes.begin());
    a.setting = &SettingOf(SettingId::PasswordSealed);
  }
}

AppliedAssignments ApplyAssignments(SettingsRecord& record, std::span<const Assignment> assignments, const SealKeys* keys) {
  std::vector<SettingId> changed;  // besides the record rules' changes: the mode a selected one replaced
  for (const Assignment& a : assignments) {
    if (a.setting == nullptr) {
      std::copy_n(a.bytes.begin(), PASSWORD_SIZE, record.data() + offset::PASSWORD);
      SealPassword(record, *keys);
    } else if (a.setting->kind == SettingKind::Sealed) {
      SealedBytes sealed{};
      std::copy_n(a.bytes.begin(), SEALED_SIZE, sealed.begin());
      SetSealedPassword(record, sealed);
    } else {
      SetValue(record, *a.setting, a.bytes[0]);
      // Selecting one RFID mode deselects the other, as the form's radio buttons do.
      const Setting* other = OtherMode(*a.setting);
      if (TurnsOn(a) && other != nullptr && IsOn(record, other->id)) {
        SetValue(record, *other, 0);
        changed.push_back(other->id);
      }
    }
  }
  AppliedAssignments applied;
  for (const Assignment& a : assignments) {
    if (!TurnsOn(a)) continue;
    if (const std::optional<SettingId> holder = HeldBackBy(record, a.setting->id)) {
      const Setting& by = SettingOf(*holder);
      applied.error = IsOn(record, by.id)
                          ? SettingsText{QT_TRANSLATE_NOOP("cardsetup::settings", "setting \"%1\" cannot be on while \"%2\" is on"),
                                         {a.setting->name, by.name}}
                          : SettingsText{QT_TRANSLATE_NOOP("cardsetup::settings", "setting \"%1\" goes only with \"%2\" on, and it is off"),
                                         {a.setting->name, by.name}};
      return applied;
    }
  }
  const std::vector<SettingId> byRules = ApplyRecordRules(record);
  changed.insert(changed.end(), byRules.begin(), byRules.end());
  std::sort(changed.begin(), changed.end());  // table order
  changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
  for (const SettingId id : changed) {
    const bool assigned = std::any_of(assignments.begin(), assignments.end(), [id](const Assignment& a) { return a.setting && a.setting->id == id; });
    if (!assigned) applied.alsoChanged.push_back(id);
  }
  return applied;
}

std::string AssignableValue(const SettingsRecord& record, const Setting& setting) {
  if (setting.kind == SettingKind::Sealed) return BytesToHex(SealedPassword(record));
  const std::uint8_t value = ValueOf(record, setting);
  switch (setting.kind) {
    case SettingKind::Flag:
    case SettingKind::Choice: return value != 0 ? "true" : "false";
    case SettingKind::Character: return ByteCode(value);
    case SettingKind::Number:
    case SettingKind::Sealed: break;
  }
  return std::to_string(value);
}

}  // namespace cardsetup

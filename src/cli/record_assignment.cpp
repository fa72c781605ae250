#include "cli/record_assignment.h"

#include <algorithm>
#include <cctype>

#include "cli/cli_text.h"
#include "cli/password_input.h"
#include "settings/password_seal.h"

namespace cardsetup {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Exactly 2*count hex digits.
bool ParseHexBytes(std::string_view text, std::size_t count, std::uint8_t* bytes) {
  if (text.size() != 2 * count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

// 0 to 255 in decimal, or 0x and one or two hex digits.
std::optional<std::uint8_t> ParseByte(std::string_view text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    std::string_view digits = text.substr(2);
    if (digits.size() > 2) return std::nullopt;
    if (digits.size() == 1) {
      const int d = HexDigit(digits[0]);
      return d < 0 ? std::nullopt : std::optional<std::uint8_t>(static_cast<std::uint8_t>(d));
    }
    std::uint8_t byte;
    return ParseHexBytes(digits, 1, &byte) ? std::optional<std::uint8_t>(byte) : std::nullopt;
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

// Why a value does not fit the field, for the message.
const char* Expected(FieldKind kind) {
  switch (kind) {
    case FieldKind::Flag: return QT_TRANSLATE_NOOP("cardsetup::cli", "true or false (yes/no, on/off, 1/0)");
    case FieldKind::Byte:
    case FieldKind::Number: return QT_TRANSLATE_NOOP("cardsetup::cli", "a number from 0 to 255 (decimal, or 0x and hex)");
    case FieldKind::Character: return QT_TRANSLATE_NOOP("cardsetup::cli", "one printable character, or its code as 0x and hex");
    case FieldKind::Sealed: return QT_TRANSLATE_NOOP("cardsetup::cli", "the eight sealed bytes as 16 hex digits");
  }
  return "";
}

}  // namespace

ParsedAssignments ParseAssignments(std::span<const std::string> texts) {
  ParsedAssignments parsed;
  auto fail = [&parsed](std::string why) {
    parsed.error = std::move(why);
    parsed.assignments.clear();
    return parsed;
  };
  if (texts.empty()) return fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "set needs at least one NAME=VALUE")));
  for (const std::string& given : texts) {
    // "password=-" and a bare "password" take the password from standard input or the terminal.
    std::string why;
    const std::optional<std::string> resolved = ResolvePasswordInput(given, why);
    if (!resolved) return fail(why);
    const std::string& text = *resolved;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
      return fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "\"%1\" is not NAME=VALUE"), {text}));
    }
    const std::string name = text.substr(0, equals);
    const std::string_view value = std::string_view(text).substr(equals + 1);
    Assignment assignment;
    if (name == PLAIN_PASSWORD_NAME) {
      // The value is a secret: it is not repeated in the message.
      if (!ParseHexBytes(value, PASSWORD_SIZE, assignment.bytes.data())) {
        return fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "setting \"password\" takes the reading password as 12 hex digits (the value "
                                                "given is not shown)")));
      }
      parsed.needsKeys = true;
      parsed.assignments.push_back(assignment);
      continue;
    }
    const RecordField* field = FindRecordField(name);
    if (field == nullptr) {
      if (name == "hex") return fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "setting \"hex\" is the whole record: set its fields by name")));
      return fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "unknown setting \"%1\": the names are those 'read --json' shows, and \"password\""),
                     {name}));
    }
    assignment.field = field;
    bool good = false;
    switch (field->kind) {
      case FieldKind::Flag:
        if (const auto flag = ParseFlag(value)) {
          assignment.bytes[0] = *flag ? 1 : 0;
          good = true;
        }
        break;
      case FieldKind::Byte:
      case FieldKind::Number:
        if (const auto byte = ParseByte(value)) {
          assignment.bytes[0] = *byte;
          good = true;
        }
        break;
      case FieldKind::Character:
        if (const auto byte = ParseCharacter(value)) {
          assignment.bytes[0] = *byte;
          good = true;
        }
        break;
      case FieldKind::Sealed:
        good = ParseHexBytes(value, PASSWORD_SIZE + PASSWORD_TAIL_SIZE, assignment.bytes.data());
        break;
    }
    if (!good) {
      return fail(Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "setting \"%1\" takes %2, not \"%3\""), {name, Tr(Expected(field->kind)), value}));
    }
    parsed.assignments.push_back(assignment);
  }
  return parsed;
}

void ApplyAssignments(SettingsRecord& record, std::span<const Assignment> assignments, const SealKeys* keys) {
  for (const Assignment& a : assignments) {
    if (a.field == nullptr) {
      std::copy_n(a.bytes.begin(), PASSWORD_SIZE, record.data() + offset::PASSWORD);
      SealPassword(record, *keys);
      continue;
    }
    const RecordField& f = *a.field;
    switch (f.kind) {
      case FieldKind::Flag:
        record[f.at] = static_cast<std::uint8_t>(a.bytes[0] != 0 ? record[f.at] | f.mask : record[f.at] & ~f.mask);
        break;
      case FieldKind::Byte:
      case FieldKind::Number:
      case FieldKind::Character: record[f.at] = a.bytes[0]; break;
      case FieldKind::Sealed:
        std::copy_n(a.bytes.begin(), PASSWORD_SIZE, record.data() + offset::PASSWORD);
        std::copy_n(a.bytes.begin() + PASSWORD_SIZE, PASSWORD_TAIL_SIZE, record.data() + offset::PASSWORD_TAIL);
        break;
    }
  }
}

}  // namespace cardsetup

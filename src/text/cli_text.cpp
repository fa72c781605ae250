/*
 * Translates the command-line texts through one process-wide atomic catalogue pointer. CliLanguage
 * swaps its catalogue in when constructed and puts the earlier one back when destroyed. Tr, TrIn,
 * Label and TrParserError read the pointer on each call and fall back to the source text when
 * there is no catalogue or no entry. The file also renders setting values for reports, and
 * measures and pads UTF-8 text by terminal columns with a small code-point decoder and width
 * tables.
 */
#include "text/cli_text.h"

#include <QString>
#include <algorithm>
#include <QTranslator>
#include <atomic>

#include "text/parser_errors.h"
#include "text/printable_text.h"
#include "settings/hex_text.h"
#include "text/translation.h"

namespace cardsetup {
namespace {

// Atomic so that concurrent lookups always see a whole pointer. Null means texts stay as written.
std::atomic<const QTranslator*> chosenCatalogue{nullptr};

// One code point of a UTF-8 text, moving past it; a malformed byte counts as one character.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // The lead byte gives the sequence length: 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4. For
  // example, 0xE4 shifted right by 4 is 0xE, so 3. Continuation bytes and 0xF8 upward give 0.
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // A bad lead or a sequence cut off by the end yields the lead byte itself and advances one byte,
  // so decoding resumes at the next byte.
  if (length == 0 || at + length > text.size()) {
    ++at;
    return lead;
  }
  // The mask keeps the lead's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    // A non-continuation byte inside the sequence also falls back to a single byte.
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return lead;
    }
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  at += length;
  return code;
}

bool Combining(char32_t c) {
  // Zero-width: combining diacritics, zero-width space through right-to-left mark, variation
  // selectors, and combining marks for symbols.
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0x20D0 && c <= 0x20FF);
}

// East Asian Wide and Fullwidth: Hangul Jamo, CJK punctuation, kana, ideographs, Hangul
// syllables, compatibility ideographs, vertical and small forms, full-width forms, and the
// supplementary ideograph planes.
bool Wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

CliLanguage::CliLanguage(const QLocale& locale)
    : catalogue_(LoadProgramCatalogue(locale)), previous_(chosenCatalogue.exchange(catalogue_.get())) {}

CliLanguage::~CliLanguage() { chosenCatalogue.store(previous_); }

namespace {

std::string Translated(const char* context, const char* source) {
  if (const QTranslator* catalogue = chosenCatalogue.load()) {
    const QString translated = catalogue->translate(context, source);
    // An empty translation counts as missing.
    if (!translated.isEmpty()) return translated.toStdString();
  }
  return source;
}

}  // namespace

std::string Tr(const char* source, std::initializer_list<std::string_view> args) {
  // The span views the initializer list, which lives until the call returns.
  return FillArguments(Translated(CLI_TEXT_CONTEXT, source), std::span<const std::string_view>(args.begin(), args.size()));
}

std::string TrParserError(const QString& english) { return TranslatedParserError(english, chosenCatalogue.load()).toStdString(); }

std::string Tr(const SettingsText& text) {
  // What the settings library quotes comes from files and command lines: shown so that it cannot
  // steer the terminal. The texts it marks for translation are its own.
  SettingsText printable = text;
  // Only unmarked arguments are escaped. Marked ones must stay as written so that they can be
  // found in the catalogue.
  for (std::size_t i = 0; i < printable.args.size(); ++i) {
    if (std::find(text.markedArgs.begin(), text.markedArgs.end(), i) == text.markedArgs.end()) {
      printable.args[i] = PrintableText(printable.args[i]);
    }
  }
  return FilledText(printable, [](const char* source) { return Translated(SETTINGS_TEXT_CONTEXT, source); });
}

std::string TrIn(const char* context, const char* source, std::span<const std::string> args) {
  return FillArguments(Translated(context, source), args);
}

std::string Label(const Setting& setting) { return Translated(SETTINGS_TEXT_CONTEXT, setting.label); }

std::string ReadableValue(const SettingsRecord& record, const Setting& setting) {
  if (setting.kind == SettingKind::Sealed) {
    // A sealed value spans several bytes, so it is shown as the sealed password's hex, before
    // ValueOf reads a single byte.
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "%1 (sealed)"), {BytesToHex(SealedPassword(record))});
  }
  const std::uint8_t value = ValueOf(record, setting);
  switch (setting.kind) {
    case SettingKind::Flag:
    case SettingKind::Choice:
      // A choice is shown like a flag: any non-zero value reads as yes.
      return value != 0 ? Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "yes")) : Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "no"));
    case SettingKind::Character:
      // Printable ASCII is quoted, so ';' shows as ';' inside quotes, while 0x1B goes to ByteCode.
      return value >= 0x20 && value <= 0x7E ? std::string{'\'', static_cast<char>(value), '\''} : ByteCode(value);
    case SettingKind::Number:
    // Number falls through to decimal. Sealed has already returned above.
    case SettingKind::Sealed: break;
  }
  return std::to_string(value);
}

std::string SettingNames(std::span<const SettingId> ids) {
  std::string names;
  for (const SettingId id : ids) names += (names.empty() ? "" : ", ") + std::string(SettingOf(id).name);
  return names;
}

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, at);
    // For example, "中a" takes 2 + 1 = 3 columns, and 'e' followed by U+0301 takes 1.
    columns += Combining(c) ? 0 : Wide(c) ? 2 : 1;
  }
  return columns;
}

std::string PadToColumns(std::string text, std::size_t columns, std::size_t least) {
  const std::size_t width = DisplayWidth(text);
  // A text as wide as `columns` or wider gets `least` spaces. For example, "abcdef" padded to 4
  // columns with least 1 becomes "abcdef ".
  text.append(width < columns ? columns - width : least, ' ');
  return text;
}

}  // namespace cardsetup

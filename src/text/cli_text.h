// The command-line companion's texts in the user's language. The program runs without an
// application object, so it asks its catalogue directly rather than through QCoreApplication.
// Texts are marked where they are written with QT_TRANSLATE_NOOP("cardsetup::cli", ...), which is
// what lupdate collects; Tr() looks them up when they are printed.
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "settings/setting_table.h"
#include "settings/settings_text.h"

class QTranslator;

namespace cardsetup {

// The catalogue context of every text of the command-line companion.
inline constexpr char CLI_TEXT_CONTEXT[] = "cardsetup::cli";

// Makes Tr() speak the language of a locale for as long as it lives (the program's main holds one
// for QLocale::system()). C, POSIX, English and every language without a catalogue keep the texts
// as written, character for character.
class CliLanguage {
 public:
  explicit CliLanguage(const QLocale& locale);
  ~CliLanguage();

  CliLanguage(const CliLanguage&) = delete;
  CliLanguage& operator=(const CliLanguage&) = delete;

  bool Translated() const { return catalogue_ != nullptr; }

 private:
  std::unique_ptr<QTranslator> catalogue_;
  const QTranslator* previous_ = nullptr;
};

// A marked text in the chosen language, as UTF-8, with %1, %2, ... replaced by the arguments in
// one pass (a '%' inside an argument stays as it is). Safe to call from several threads at once.
std::string Tr(const char* source, std::initializer_list<std::string_view> args = {});

// The command-line parser's message, as QCommandLineParser::errorText gives it in English, in the
// chosen language.
std::string TrParserError(const QString& english);

// A message of the settings library, or a setting's label, in the chosen language.
std::string Tr(const SettingsText& text);
std::string Label(const Setting& setting);

// A setting's value as the text reports show it to people: a flag as yes or no in the chosen
// language, a number in decimal, a sentinel as a printable character in quotes or else by its
// code ("0x1B"), the password as its sealed bytes in hex.
std::string ReadableValue(const SettingsRecord& record, const Setting& setting);

// The settings' names (as `set` and profiles spell them), separated by ", ".
std::string SettingNames(std::span<const SettingId> ids);

// A text marked under another catalogue context (the settings library marks its own), in the
// chosen language, with %1, %2, ... replaced.
std::string TrIn(const char* context, const char* source, std::span<const std::string> args = {});

// The columns a UTF-8 text takes in a terminal: East Asian wide and full-width characters two,
// combining marks none, everything else one.
std::size_t DisplayWidth(std::string_view utf8);

// The text followed by spaces up to `columns` columns, or by `least` spaces when it is wider.
std::string PadToColumns(std::string text, std::size_t columns, std::size_t least = 0);

}  // namespace cardsetup

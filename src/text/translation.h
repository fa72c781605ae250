// Which language the program's texts are shown in, and loading that translation from the
// compiled-in catalogues. Needs QtCore only: the form, the application and the companion share it.
#pragma once

#include <memory>
#include <span>
#include <string>

#include <QLocale>
#include <QString>

#include "settings/settings_text.h"

class QTranslator;

namespace cardsetup {

// Where the catalogues are compiled in: ":/i18n/card-setup_<name>.qm".
inline constexpr char TRANSLATIONS_FOLDER[] = ":/i18n";
inline constexpr char TRANSLATION_PREFIX[] = "card-setup_";

// The name of the catalogue for a user of this locale: "zh_CN" for Chinese in simplified script
// (zh_CN, zh_SG, zh_Hans_*), or an empty string when the texts stay as written (C, POSIX, English
// and every other language, Chinese in traditional script included).
QString TranslationNameFor(const QLocale& locale);

// The program's catalogue for a locale, loaded but not installed (a program without an application
// object asks it directly with QTranslator::translate); nullptr when the texts stay as written.
std::unique_ptr<QTranslator> LoadProgramCatalogue(const QLocale& locale);

// A text marked under `context`, in the language of the translation installed in the running
// application, with %1, %2, ... filled with `args` (FillArguments, settings/settings_text.h): how the
// form and the application show a message of the settings library.
QString TranslatedMessage(const char* context, const char* source, std::span<const std::string> args);
QString TranslatedMessage(const SettingsText& text);  // in SETTINGS_TEXT_CONTEXT

// The program's translation for a locale, installed in the running application for as long as it
// lives. Qt's own texts (the standard buttons of message boxes, the edit fields' context menu)
// follow when Qt's catalogue for that language is installed on the system.
class Translation {
 public:
  explicit Translation(const QLocale& locale);
  ~Translation();

  Translation(const Translation&) = delete;
  Translation& operator=(const Translation&) = delete;

  // The catalogue's name ("zh_CN"), or empty when no translation is installed.
  const QString& Name() const { return m_name; }
  bool Installed() const { return m_own != nullptr; }

 private:
  QString m_name;
  std::unique_ptr<QTranslator> m_own;
  std::unique_ptr<QTranslator> m_qt;
};

}  // namespace cardsetup

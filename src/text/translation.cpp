#include "text/translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "settings/setting_table.h"
#include "settings/settings_text.h"

namespace cardsetup {

QString TranslationNameFor(const QLocale& locale) {
  // Only the language and script count: the territory changes no text, and the catalogue is
  // written in simplified characters.
  if (locale.language() == QLocale::Chinese && locale.script() == QLocale::SimplifiedHanScript) {
    return QStringLiteral("zh_CN");
  }
  return {};
}

std::unique_ptr<QTranslator> LoadProgramCatalogue(const QLocale& locale) {
  const QString name = TranslationNameFor(locale);
  if (name.isEmpty()) {
    return nullptr;
  }
  auto catalogue = std::make_unique<QTranslator>();
  if (!catalogue->load(QLatin1String(TRANSLATION_PREFIX) + name, QLatin1String(TRANSLATIONS_FOLDER))) {
    return nullptr;  // not compiled in: the texts stay as written
  }
  return catalogue;
}

QString TranslatedMessage(const char* context, const char* source, std::span<const std::string> args) {
  return QString::fromStdString(FillArguments(QCoreApplication::translate(context, source).toStdString(), args));
}

QString TranslatedMessage(const SettingsText& text) {
  return QString::fromStdString(FilledText(
      text, [](const char* source) { return QCoreApplication::translate(SETTINGS_TEXT_CONTEXT, source).toStdString(); }));
}

Translation::Translation(const QLocale& locale) : m_own(LoadProgramCatalogue(locale)) {
  if (m_own == nullptr) {
    return;
  }
  m_name = TranslationNameFor(locale);
  QCoreApplication::installTranslator(m_own.get());

  auto qt = std::make_unique<QTranslator>();
  if (qt->load(QStringLiteral("qtbase_") + m_name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qt.get());
    m_qt = std::move(qt);
  }
}

// Each translator takes itself out of the application when it is destroyed.
Translation::~Translation() = default;

}  // namespace cardsetup

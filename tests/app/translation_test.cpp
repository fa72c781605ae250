// Choosing the translation from the locale, the About box under each language, and the
// catalogue itself: every entry translated, and every translatable text of the sources in it.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "app/about_box.h"
#include "app/setup_app.h"
#include "form/setup_form.h"
#include "text/translation.h"
#include "app_test_support.h"

namespace cardsetup {
namespace {

TEST(TranslationChoice, SimplifiedChineseLocalesGetTheChineseTranslationAndOthersNone) {
  struct Case {
    const char* locale;
    const char* translation;
  };
  // Simplified Chinese locales, including Singapore and Hans script forms, map to zh_CN.
  // Traditional Chinese (zh_TW, zh_HK) and all other locales get no translation.
  const Case cases[] = {
      {"zh_CN", "zh_CN"}, {"zh_CN.UTF-8", "zh_CN"}, {"zh_Hans_CN", "zh_CN"}, {"zh_SG", "zh_CN"},
      {"C", ""},          {"POSIX", ""},            {"en_US", ""},          {"en_US.UTF-8", ""},
      {"de_DE", ""},      {"zh_TW", ""},            {"zh_HK", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const QLocale locale(QString::fromLatin1(c.locale));
    EXPECT_EQ(TranslationNameFor(locale), QString::fromLatin1(c.translation));
    // A catalogue loads exactly when a translation name was chosen, and a known entry proves it is
    // the program's own.
    const std::unique_ptr<QTranslator> catalogue = LoadProgramCatalogue(locale);
    ASSERT_EQ(catalogue != nullptr, *c.translation != '\0');
    if (catalogue != nullptr) {
      EXPECT_EQ(catalogue->translate("cardsetup::FormActions", "Open USB Fail"), QString::fromUtf8("打开 USB 设备失败"));
    }

    // While the Translation lives it is installed, so translate() of a form text gives the Chinese
    // text only in the Chinese cases.
    const Translation translation(locale);
    EXPECT_EQ(translation.Installed(), *c.translation != '\0');
    EXPECT_EQ(translation.Name(), QString::fromLatin1(c.translation));
    const QString exit = QCoreApplication::translate("cardsetup::SetupForm", "EXIT");
    EXPECT_EQ(exit, translation.Installed() ? QString::fromUtf8("退出") : QStringLiteral("EXIT"));
  }
  // Each translation takes itself out again.
  EXPECT_EQ(QCoreApplication::translate("cardsetup::SetupForm", "EXIT"), QStringLiteral("EXIT"));
}

using app_testing::ShowAboutFromContextMenu;
using app_testing::WhenModal;

// Run in a child started with a chosen environment (see the next test): prints the translation
// the application picked, the form's caption, its About item and the About box's button.
TEST(TranslationChoice, DISABLED_ChildPrintsWhatTheApplicationPicked) {
  // Disabled so that a normal run skips it. The next test runs it in a child process with
  // --gtest_also_run_disabled_tests.
  auto* app = qobject_cast<SetupApp*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  QString caption;
  QString about;
  QString ok;
  WhenModal([&](QWidget* modal) {
    auto* form = qobject_cast<SetupForm*>(modal);
    ASSERT_NE(form, nullptr);
    caption = form->windowTitle();
    about = ShowAboutFromContextMenu(*form, [&ok](AboutBox& box) {
      auto* button = qobject_cast<QPushButton*>(box.GetDlgItem(1));
      ok = button->text();
      button->click();
    });
    form->reject();
  });
  EXPECT_FALSE(app->InitInstance());
  // Each value is printed between brackets on its own KEY=[...] line, which the parent test
  // searches for.
  std::printf("TRANSLATION=[%s]\nCAPTION=[%s]\nABOUT=[%s]\nOK=[%s]\n", qPrintable(app->TranslationName()),
              caption.toUtf8().constData(), about.toUtf8().constData(), ok.toUtf8().constData());
}

TEST(TranslationChoice, TheApplicationFollowsTheLocaleOfItsEnvironment) {
  struct Shown {
    const char* caption;
    const char* about;
    const char* ok;
  };
  struct Case {
    QStringList environment;
    const char* translation;
    Shown shown;
  };
  const Shown english{"VARDA Setup Tools v1.5     ", "&About PELTA SETUP TOOLS...", "OK"};
  const Shown chinese{"VARDA 设置工具 v1.5     ", "关于 PELTA SETUP TOOLS(&A)...", "确定"};
  // LC_ALL overrides LANG, LC_MESSAGES overrides LANG, and a LANGUAGE list is ignored while
  // messages fall back to C.
  const Case cases[] = {
      {{"LC_ALL=zh_CN.UTF-8"}, "zh_CN", chinese},
      {{"LANG=zh_CN.UTF-8"}, "zh_CN", chinese},
      {{"LANG=C", "LC_MESSAGES=zh_CN.UTF-8"}, "zh_CN", chinese},
      {{"LANG=zh_CN.UTF-8", "LC_ALL=C"}, "", english},
      {{"LANG=C", "LANGUAGE=zh_CN"}, "", english},  // LANGUAGE does not count while messages are in C
      {{"LANG=POSIX"}, "", english},
      {{"LANG=en_US.UTF-8"}, "", english},
      {{"LANG=de_DE.UTF-8"}, "", english},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.join(' ').toStdString());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Inherited locale variables are removed so that only the case's own settings count.
    for (const char* name : {"LANG", "LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
      environment.remove(QString::fromLatin1(name));
    }
    for (const QString& setting : c.environment) {
      // section splits at the first '=', so "LANG=zh_CN.UTF-8" gives the name LANG and the value
      // zh_CN.UTF-8.
      environment.insert(setting.section('=', 0, 0), setting.section('=', 1));
    }
    // This keeps the test main from forcing C.UTF-8 on the child, which would erase the locale
    // under test.
    environment.insert(QStringLiteral("CARD_SETUP_TEST_KEEP_LOCALE"), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(environment);
    // Runs this same test program, filtered down to the disabled child test.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TranslationChoice.DISABLED_ChildPrintsWhatTheApplicationPicked"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    // The child is bounded at 60 s so that a form that never closes fails the case instead of
    // hanging it.
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_TRUE(output.contains(QStringLiteral("TRANSLATION=[%1]").arg(QString::fromLatin1(c.translation))))
        << output.toStdString();
    // Each shown text must appear in the output exactly as expected for the case's language.
    for (const auto& [name, text] : {std::pair{"CAPTION", c.shown.caption}, std::pair{"ABOUT", c.shown.about},
                                     std::pair{"OK", c.shown.ok}}) {
      EXPECT_TRUE(output.contains(QStringLiteral("%1=[%2]").arg(QLatin1String(name), QString::fromUtf8(text))))
          << name << " is not " << text << " in:\n" << output.toStdString();
    }
  }
}

TEST(AboutTranslation, TheAboutBoxAndItsItemInEachLanguage) {
  struct Case {
    const char* locale;
    const char* menuText;
    const char* caption;
    const char* firstLine;
    const char* ok;
  };
  const char* englishItem = "&About PELTA SETUP TOOLS...";
  const Case cases[] = {
      {"C", englishItem, "About KVR520-VARDA reader", "KVR520-VARDA SETUP TOOLS 1.0", "OK"},
      {"en_US", englishItem, "About KVR520-VARDA reader", "KVR520-VARDA SETUP TOOLS 1.0", "OK"},
      {"de_DE", englishItem, "About KVR520-VARDA reader", "KVR520-VARDA SETUP TOOLS 1.0", "OK"},
      {"zh_CN", "关于 PELTA SETUP TOOLS(&A)...", "关于 KVR520-VARDA 读卡器", "KVR520-VARDA 设置工具 1.0", "确定"},
  };
  // Unlike the child test, this one switches language in-process, one Translation per iteration,
  // and drives the running form in each.
  auto& app = *qobject_cast<SetupApp*>(QCoreApplication::instance());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    const Translation translation{QLocale(QString::fromLatin1(c.locale))};
    QString menuText;
    QString caption;
    QList<QLabel*> labels;
    QStringList labelTexts;
    QString ok;
    WhenModal([&](QWidget* modal) {
      auto* form = qobject_cast<SetupForm*>(modal);
      ASSERT_NE(form, nullptr);
      menuText = ShowAboutFromContextMenu(*form, [&](AboutBox& box) {
        caption = box.windowTitle();
        auto* button = qobject_cast<QPushButton*>(box.GetDlgItem(1));
        ok = button->text();
        for (QLabel* label : box.findChildren<QLabel*>()) {
          if (label->text().isEmpty()) continue;  // the picture
          labelTexts << label->text();
          // Every label's text must fit inside its label in each language, so a longer translation
          // cannot be cut off.
          EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
              << label->text().toStdString() << " does not fit";
        }
        button->click();
      });
      form->reject();
    });
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(menuText, QString::fromUtf8(c.menuText));
    EXPECT_EQ(ok, QString::fromUtf8(c.ok));
    EXPECT_EQ(caption, QString::fromUtf8(c.caption));
    ASSERT_EQ(labelTexts.size(), 2);
    EXPECT_EQ(labelTexts[0], QString::fromUtf8(c.firstLine));
    // The second label's text depends on the language: its translation under zh_CN, its English
    // text otherwise.
    EXPECT_EQ(labelTexts[1], c.locale == std::string("zh_CN") ? QString::fromUtf8("读卡器参数设置工具")
                                                               : QStringLiteral("Settings for the card reader"));
  }
}

struct CatalogueEntry {
  QString context;
  QString source;
  QString translation;
  // The type is copied from the translation element's attribute, so an entry without one is
  // finished.
  QString type;  // "unfinished", "vanished", "obsolete", or empty when finished
};

// Walks the .ts XML in order. A context's name comes before its messages, each message start opens
// a new entry, and the source and translation elements that follow fill the last entry opened.
std::vector<CatalogueEntry> ReadCatalogue(const QString& path) {
  QFile file(path);
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. A
  // file that cannot be opened fails the test and yields no entries.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  std::vector<CatalogueEntry> entries;
  QString context;
  QXmlStreamReader xml(&file);
  while (!xml.atEnd()) {
    // Only start elements matter; text and end tags are skipped or consumed by readElementText.
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText();
    } else if (xml.name() == u"message") {
      entries.push_back({context, {}, {}, {}});
    } else if (xml.name() == u"source") {
      entries.back().source = xml.readElementText();
    } else if (xml.name() == u"translation") {
      entries.back().type = xml.attributes().value(QStringLiteral("type")).toString();
      entries.back().translation = xml.readElementText();
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return entries;
}

TEST(TranslationCatalogue, EveryEntryIsFinishedAndKeepsItsPlaceholders) {
  const std::vector<CatalogueEntry> entries = ReadCatalogue(QString::fromUtf8(TEST_TS_FILE));
  ASSERT_FALSE(entries.empty());
  for (const CatalogueEntry& entry : entries) {
    SCOPED_TRACE((entry.context + " / " + entry.source).toStdString());
    EXPECT_EQ(entry.type, QString());
    EXPECT_FALSE(entry.translation.isEmpty());
    EXPECT_NE(entry.translation, entry.source);
    // A placeholder must be in both texts or in neither, so that arg() fills the same slots in
    // each language.
    for (const QString& placeholder : {QStringLiteral("%1"), QStringLiteral("%2")}) {
      EXPECT_EQ(entry.source.contains(placeholder), entry.translation.contains(placeholder)) << placeholder.toStdString();
    }
  }
}

// The form and the companion call each thing by one word: a text speaks of it in Chinese exactly
// when it does in English.
TEST(TranslationCatalogue, CallsEachThingByOneWord) {
  const struct {
    QRegularExpression english;
    QString chinese;
  } terms[] = {
      {QRegularExpression(QStringLiteral("\\bprofiles?\\b"), QRegularExpression::CaseInsensitiveOption), QString::fromUtf8("配置档案")},
      {QRegularExpression(QStringLiteral("\\bconfiguration files?\\b"), QRegularExpression::CaseInsensitiveOption),
       QString::fromUtf8("配置文件")},
      {QRegularExpression(QStringLiteral("\\bsettings files?\\b"), QRegularExpression::CaseInsensitiveOption),
       QString::fromUtf8("设置文件")},
  };
  // For every entry, the Chinese term must appear exactly when the English pattern matches. A
  // source speaking of a "profile" needs that term's one Chinese word, and no other text may use
  // it.
  for (const CatalogueEntry& entry : ReadCatalogue(QString::fromUtf8(TEST_TS_FILE))) {
    for (const auto& term : terms) {
      EXPECT_EQ(term.english.match(entry.source).hasMatch(), entry.translation.contains(term.chinese))
          << term.chinese.toStdString() << " for " << term.english.pattern().toStdString() << " in " << entry.context.toStdString()
          << ":\n" << entry.source.toStdString() << "\n" << entry.translation.toStdString();
    }
  }
}

TEST(TranslationCatalogue, HoldsEveryTranslatableTextOfTheSources) {
  // lupdate over the sources into a copy: a text the catalogue lacks comes out unfinished.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString copy = folder.filePath(QStringLiteral("catalogue.ts"));
  // lupdate writes into a copy so that the catalogue in the source tree stays as it is.
  ASSERT_TRUE(QFile::copy(QString::fromUtf8(TEST_TS_FILE), copy));
  // The copy keeps the original's permissions, which may be read-only. lupdate needs to write to
  // it.
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  // -locations none keeps source positions out of the copy, and -I lets lupdate resolve the
  // sources' includes.
  QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                        QStringLiteral("-I"), QString::fromUtf8(TEST_SOURCE_DIR)};
  // TEST_TRANSLATED_SOURCES is one '|'-separated list of source files, and empty parts are
  // dropped.
  arguments << QString::fromUtf8(TEST_TRANSLATED_SOURCES).split('|', Qt::SkipEmptyParts);
  arguments << QStringLiteral("-ts") << copy;
  QProcess lupdate;
  lupdate.start(QString::fromUtf8(TEST_LUPDATE), arguments);
  ASSERT_TRUE(lupdate.waitForFinished(60000));
  ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

  const std::vector<CatalogueEntry> updated = ReadCatalogue(copy);
  // After the update, any unfinished entry is a source text the catalogue lacked or left
  // untranslated.
  for (const CatalogueEntry& entry : updated) {
    EXPECT_NE(entry.type, QStringLiteral("unfinished"))
        << "missing or unfinished in the catalogue: " << entry.context.toStdString() << " / " << entry.source.toStdString();
  }
  // lupdate found the texts where they are: a template text, an information text, a tr() text,
  // the command-line companion's help and messages, and the settings' labels...
  const auto inUse = [&updated](const char* context, const char* source) {
    // A text counts only when an entry has both the context and the source and is finished.
    return std::any_of(updated.begin(), updated.end(), [&](const CatalogueEntry& entry) {
      return entry.context == QLatin1String(context) && entry.source == QLatin1String(source) && entry.type.isEmpty();
    });
  };
  EXPECT_TRUE(inUse("cardsetup::SetupForm", "EXIT"));
  EXPECT_TRUE(inUse("cardsetup::FormActions", "Open USB Fail"));
  EXPECT_TRUE(inUse("cardsetup::SetupForm", "Please enter no more than %1 characters."));
  EXPECT_TRUE(inUse("cardsetup::cli", "this text, or the help of one command"));
  EXPECT_TRUE(inUse("cardsetup::cli", "unknown command \"%1\""));
  EXPECT_TRUE(inUse("cardsetup::settings", "Sound On"));
  // ... also in the companion's command files and in the settings room.
  EXPECT_TRUE(inUse("cardsetup::cli", "Reader %1 holds the settings of %2."));
}

}  // namespace
}  // namespace cardsetup

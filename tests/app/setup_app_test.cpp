/*
 * Tests the program's start through SetupApp::InitInstance. Each test queues a check with
 * WhenModal, which runs once the form's modal loop is running, drives the form from inside that
 * loop, and closes it so that InitInstance returns false. Environment variables set before the
 * call (the virtual reader, the configuration folders, the sealing values) steer what the form
 * finds at start. Every test unsets them afterwards, because all tests share the one application
 * object made by the test main. The About box is also checked on its own, against its layout in
 * dialog units and its default button.
 */
#include <functional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "app/about_box.h"
#include "app/setup_app.h"
#include "form/dialog_units.h"
#include "form/setup_form.h"
#include "app_test_support.h"

namespace cardsetup {
namespace {

SetupApp& App() { return *qobject_cast<SetupApp*>(QCoreApplication::instance()); }

using app_testing::ShowAboutFromContextMenu;
using app_testing::WhenModal;

QStringList LabelTexts(const QWidget& dialog) {
  QStringList texts;
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) {
      texts << label->text();
    }
  }
  return texts;
}

TEST(SetupApp, RunsTheFormModallyAndReturnsFalseWhenItCloses) {
  // The form is closed in two ways: Escape, or Space on control 1 once focus is moved there.
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Space}) {  // Esc, or Space on EXIT
    QString caption;
    bool hasIcon = false;
    WhenModal([&](QWidget* modal) {
      auto* form = qobject_cast<SetupForm*>(modal);
      ASSERT_NE(form, nullptr);
      caption = form->windowTitle();
      // windowIcon gives a null pixmap when no icon is set.
      hasIcon = !form->windowIcon().pixmap(32, 32).isNull();
      form->activateWindow();
      // Activation and processed events give the form a focus widget before keys are sent to it.
      QApplication::processEvents();
      if (key == Qt::Key_Space) form->GetDlgItem(1)->setFocus();
      QTest::keyClick(QApplication::focusWidget(), key);
      // Rejecting a form that stayed open lets InitInstance return, so a failure does not hang the
      // whole run.
      if (form->isVisible()) {
        ADD_FAILURE() << "the form did not close";
        form->reject();
      }
    });
    EXPECT_FALSE(App().InitInstance());
    // The caption is compared exactly, including its five trailing spaces.
    EXPECT_EQ(caption, QStringLiteral("VARDA Setup Tools v1.5     "));
    EXPECT_TRUE(hasIcon);
  }
}

// At start the keyboard is on "Get Settings From Device": Enter reads the (virtual) reader and
// the program goes on.
TEST(SetupApp, EnterAtStartReadsTheReaderAndKeepsTheFormOpen) {
  qputenv("CARD_SETUP_READER", "virtual");
  QString info;
  bool openAfterEnter = false;
  WhenModal([&](QWidget* modal) {
    auto* form = qobject_cast<SetupForm*>(modal);
    ASSERT_NE(form, nullptr);
    form->activateWindow();
    QApplication::processEvents();
    QSignalSpy ended(form, &SetupForm::exchangeEnded);
    // Return goes to the focused button, which reads the virtual reader and ends with
    // exchangeEnded.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(ended.wait(10000));
    // 1028 is the information line's line edit.
    info = qobject_cast<QLineEdit*>(form->GetDlgItem(1028))->text();
    // After the exchange the form must still be visible: Enter did not close it.
    openAfterEnter = form->isVisible();
    form->reject();
  });
  EXPECT_FALSE(App().InitInstance());
  qunsetenv("CARD_SETUP_READER");
  EXPECT_EQ(info, QStringLiteral("Read Configuration Success"));
  EXPECT_TRUE(openAfterEnter);
}

TEST(SetupApp, TheApplicationIconHasBothSizes) {
  const QIcon icon = QApplication::windowIcon();
  // Each size is asked for separately and must come back exactly, so the icon needs both the 32
  // and 16 pixel images.
  EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
  EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
  EXPECT_EQ(QApplication::applicationName(), QStringLiteral("PELTA SETUP TOOLS"));
}

#ifndef Q_OS_WIN
TEST(SetupApp, TheContextMenuAboutItemShowsTheAboutBox) {
  QString aboutCaption;
  QStringList aboutTexts;
  QString menuText;
  bool aboutWasModalOverForm = false;
  WhenModal([&](QWidget* modal) {
    auto* form = qobject_cast<SetupForm*>(modal);
    ASSERT_NE(form, nullptr);
    menuText = ShowAboutFromContextMenu(*form, [&](AboutBox& box) {
      // A parent of form shows that the box was opened over the running form.
      aboutWasModalOverForm = box.parentWidget() == form;
      aboutCaption = box.windowTitle();
      aboutTexts = LabelTexts(box);
      // Clicking OK ends the box's loop, which ShowAboutFromContextMenu requires of its callback.
      qobject_cast<QPushButton*>(box.GetDlgItem(1))->click();
    });
    form->reject();
  });
  EXPECT_FALSE(App().InitInstance());
  EXPECT_EQ(menuText, QStringLiteral("&About PELTA SETUP TOOLS..."));
  EXPECT_TRUE(aboutWasModalOverForm);
  EXPECT_EQ(aboutCaption, QStringLiteral("About KVR520-VARDA reader"));
  // LabelTexts leaves out the picture label, which has no text, so two texts remain.
  ASSERT_EQ(aboutTexts.size(), 2);
  EXPECT_EQ(aboutTexts[0], QStringLiteral("KVR520-VARDA SETUP TOOLS 1.0"));
}
#endif

// While a built-in placeholder key is in force the information line says so at start, and where the
// key and the filler in force come from; a user who set both values sees nothing there.
TEST(SetupApp, TheInformationLineWarnsOfAPlaceholderKeyAtStart) {
  // Decides from the build's own values which of the key and the filler are the built-in
  // placeholder, so the expected notice follows the build.
  const bool keyPlaceholder = QByteArray(TEST_BUILD_DEVICE_KEY).count('0') == 16;
  const bool fillerPlaceholder = QByteArray(TEST_BUILD_SEAL_FILLER).count('0') == 4;
  const QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  // Pointing both configuration searches into a fresh folder keeps any real card-setup.conf out of
  // the test.
  qputenv("XDG_CONFIG_HOME", config.filePath(QStringLiteral("home")).toUtf8());
  qputenv("XDG_CONFIG_DIRS", config.filePath(QStringLiteral("system")).toUtf8());
  const QString userFile = config.filePath(QStringLiteral("home/card-setup/card-setup.conf"));
  const auto notice = [](const QString& key, const QString& filler) {
    return QStringLiteral("Placeholder sealing key in use (key: %1; filler: %2): set CARD_SETUP_DEVICE_KEY and "
                          "CARD_SETUP_SEAL_FILLER, or card-setup.conf (man card-setup)")
        .arg(key, filler);
  };
  const QString placeholder = QStringLiteral("built-in placeholder");
  const QString build = QStringLiteral("build setting");
  enum Setting { Nothing, Environment, FillerInUserFile };
  // The runs go in this order. The environment values are unset after the second run, so in the
  // third only the filler from the user file is in force.
  for (const Setting setting : {Nothing, Environment, FillerInUserFile}) {
    if (setting == Environment) {
      qputenv("CARD_SETUP_DEVICE_KEY", "0123456789ABCDEF");
      qputenv("CARD_SETUP_SEAL_FILLER", "1234");
    }
    if (setting == FillerInUserFile) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile).path()));
      QFile file(userFile);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      // The file is written and closed when QFile leaves this block, so before InitInstance reads
      // it.
      file.write("[Sealing]\nSealFiller=1234\n");
    }
    QString info;
    WhenModal([&info](QWidget* modal) {
      auto* form = qobject_cast<SetupForm*>(modal);
      ASSERT_NE(form, nullptr);
      info = qobject_cast<QLineEdit*>(form->GetDlgItem(1028))->text();
      form->reject();
    });
    EXPECT_FALSE(App().InitInstance());
    qunsetenv("CARD_SETUP_DEVICE_KEY");
    qunsetenv("CARD_SETUP_SEAL_FILLER");
    QString expected;
    // With nothing set, the notice appears only if either value is a placeholder, and the other is
    // named "build setting". Values from the environment give no notice. A filler from the file
    // gives one only while the key is a placeholder, naming the file as the filler's source.
    if (setting == Nothing && (keyPlaceholder || fillerPlaceholder)) {
      expected = notice(keyPlaceholder ? placeholder : build, fillerPlaceholder ? placeholder : build);
    } else if (setting == FillerInUserFile && keyPlaceholder) {
      expected = notice(placeholder, QStringLiteral("user configuration file ") + userFile);
    }
    EXPECT_EQ(info, expected) << "setting " << setting;
  }
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_CONFIG_DIRS");
}

// A key file every user can read is still used, and the form says so on stderr at start; one only
// its owner can read draws nothing.
TEST(SetupApp, AKeyFileEveryoneCanReadIsWarnedOfOnStderr) {
  const QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  qputenv("XDG_CONFIG_HOME", config.filePath(QStringLiteral("home")).toUtf8());
  qputenv("XDG_CONFIG_DIRS", config.filePath(QStringLiteral("system")).toUtf8());
  const QString userFile = config.filePath(QStringLiteral("home/card-setup/card-setup.conf"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(userFile).path()));
  {
    QFile file(userFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Sealing]\nDeviceKey=0123456789ABCDEF\nSealFiller=1234\n");
  }
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  for (const bool everyoneReads : {true, false}) {
    // Owner read and write plus read for others in the first run; owner alone in the second.
    ASSERT_TRUE(QFile::setPermissions(userFile, everyoneReads ? ownerOnly | QFileDevice::ReadOther : ownerOnly));
    // Whatever dialog comes up is rejected at once; only what start-up writes to stderr matters
    // here.
    WhenModal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(App().InitInstance());
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string warning = "card-setup: " + userFile.toStdString() +
                                " can be read by every user and holds the sealing key: make it readable by you alone (chmod 600)\n";
    // The warning must be present exactly when others can read the file.
    EXPECT_EQ(said.find(warning) != std::string::npos, everyoneReads) << said;
  }
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_CONFIG_DIRS");
}

TEST(AboutBox, IsLaidOutFromDialog100) {
  AboutBox box;
  const DialogBaseUnits units = BaseUnitsOf(box.font());
  // The box's size is its template size of 235 by 55 dialog units, mapped through the base units
  // of its own font.
  EXPECT_EQ(box.size(), MapDialogRect({0, 0, 235, 55}, units).size());
  auto* ok = qobject_cast<QPushButton*>(box.GetDlgItem(1));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), QStringLiteral("OK"));
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(ok->geometry(), MapDialogRect({178, 7, 50, 14}, units));

  const QLabel* picture = nullptr;
  // The picture is the label with no text. If several had none, the last one would be taken.
  for (const QLabel* label : box.findChildren<QLabel*>()) {
    if (label->text().isEmpty()) {
      picture = label;
    }
  }
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->pixmap().isNull());
  EXPECT_EQ(picture->pos(), MapDialogRect({11, 17, 0, 0}, units).topLeft());

  // OK is the default button, so Return accepts the box.
  WhenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });  // Enter presses OK
  EXPECT_EQ(box.exec(), QDialog::Accepted);

  // Setting CARD_SETUP_ABOUT_SCREENSHOT saves an image of the box there; the test passes without
  // it.
  const QString path = qEnvironmentVariable("CARD_SETUP_ABOUT_SCREENSHOT");
  if (!path.isEmpty()) {
    box.show();
    EXPECT_TRUE(box.grab().toImage().save(path, "PNG"));
  }
}

}  // namespace
}  // namespace cardsetup

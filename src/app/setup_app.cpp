#include "app/setup_app.h"

#include "app/about_box.h"
#include "app/app_resources.h"
#include "app/command_line.h"
#include "form/form_actions.h"
#include "form/history_menu.h"
#include "form/profile_menu.h"
#include "fleet/reader_in_use.h"
#include "form/reader_menu.h"
#include "form/reader_test_item.h"
#include "form/setup_form.h"
#include "link/clock.h"
#include "link/reader_link.h"
#include "link/reader_directory.h"
#include "settings/history_settings.h"
#include "settings/history_store.h"
#include "settings/seal_keys.h"

#include <QMessageBox>
#include <cstdio>

namespace cardsetup {
namespace {

// Where a sealing value comes from, in the user's language, with the configuration file's path.
QString KeySourceText(KeySource source, const std::string& file) {
  const QString name = QCoreApplication::translate(SEAL_KEYS_TEXT_CONTEXT, KeySourceName(source));
  return file.empty() ? name : name + QLatin1Char(' ') + QString::fromStdString(file);
}

// Why the sealing key cannot be used, in the user's language.
QString KeyErrorText(const SealKeysResult& keys) {
  if (keys.errorText == nullptr) return QString::fromStdString(keys.error);
  return TranslatedMessage(SEAL_KEYS_TEXT_CONTEXT, keys.errorText, keys.errorArgs);
}

}  // namespace

SetupApp::SetupApp(int& argc, char** argv) : QApplication(argc, argv) {
  InitAppResources();
  setApplicationName(QString::fromUtf8(APP_NAME));
  setApplicationVersion(QString::fromUtf8(APP_VERSION));
  setWindowIcon(LoadAppIcon());
  setDesktopFileName(QString::fromUtf8(kDesktopFileName));
}

bool SetupApp::InitInstance() {
  const SealKeysResult keys = LoadSealKeys();
  if (!keys.keys) {
    // The sealing key is wrong: nothing could be sent or saved that the reader would accept.
    const QString error = KeyErrorText(keys);
    std::fprintf(stderr, "card-setup: %s\n", error.toLocal8Bit().constData());
    QMessageBox::critical(nullptr, QString::fromUtf8(APP_NAME), error);
    exitCode_ = 1;
    return false;
  }
  // A key file every user can read is still used; the one who started the form hears of it where
  // the errors above go.
  for (const SealKeysNote& note : keys.warnings) {
    const QString warning = TranslatedMessage(SEAL_KEYS_TEXT_CONTEXT, note.text, note.args);
    std::fprintf(stderr, "card-setup: %s\n", warning.toLocal8Bit().constData());
  }

  const std::unique_ptr<ReaderDirectory> readers = MakeReaderDirectoryFromEnvironment();
  const std::unique_ptr<HidTransport> transport = readers->NewTransport();
  ReaderInUse readerInUse;  // the first reader until the user chooses one
  ReaderLink link(*transport, readers->LinkClock());

  SetupForm form;
  FormActions actions(form, link, readers->LinkClock(), *keys.keys);
  // "Set Device" and "Set Default" keep what the reader held in its history first.
  const HistorySettings historySettings = LoadHistorySettings();
  HistoryStore history(historySettings.root, historySettings.keep);
  if (historySettings.error.empty()) {
    actions.KeepHistory(history);
  } else {
    actions.HistoryUnavailable(TranslatedMessage(CONFIG_TEXT_CONTEXT, historySettings.error.text, historySettings.error.args));
  }
  actions.SetReaderPins([&readers = *readers, &readerInUse] { return readerInUse.PinFor(readers.List()); });
  actions.Install();
  // The menu: the reader, the history of the reader in use, the profiles, the About item.
  HistoryMenu historyMenu(form, actions, *readers, readerInUse);
  ReaderMenu readerMenu(form, *readers, readerInUse, [&actions, &historyMenu] {
    actions.ForgetLastRead();
    historyMenu.UpdateItems();
  });
  ProfileMenu profileMenu(form, actions);
  ReaderTestItem readerTest(form, actions, SystemClock(), LayoutOfThisDesk);
  QString placeholderNotice;
  if (keys.placeholderInForce()) {
    placeholderNotice = actions.PlaceholderKeyNotice(KeySourceText(keys.deviceKeySource, keys.deviceKeyFile),
                                                     KeySourceText(keys.sealFillerSource, keys.sealFillerFile));
  }
  actions.ShowStartNotice(placeholderNotice, readerMenu.StartNotice());
  form.AddAboutItem(tr(ABOUT_ITEM_TEXT), [&form] {
    AboutBox about(&form);
    about.exec();
  });
  form.exec();
  return false;
}

}  // namespace cardsetup

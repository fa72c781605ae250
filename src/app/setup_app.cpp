#include "app/setup_app.h"

#include "app/about_box.h"
#include "app/app_resources.h"
#include "app/command_line.h"
#include "form/form_actions.h"
#include "form/reader_choice.h"
#include "form/reader_menu.h"
#include "form/setup_form.h"
#include "link/clock.h"
#include "link/reader_link.h"
#include "link/transport_factory.h"
#include "settings/seal_keys.h"

#include <QMessageBox>
#include <cstdio>

namespace cardsetup {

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
    std::fprintf(stderr, "card-setup: %s\n", keys.error.c_str());
    QMessageBox::critical(nullptr, QString::fromUtf8(APP_NAME), QString::fromStdString(keys.error));
    exitCode_ = 1;
    return false;
  }

  SteadyClock clock;
  const std::unique_ptr<HidTransport> transport = MakeTransportFromEnvironment();
  const std::unique_ptr<ReaderSource> readers = MakeReaderSource(*transport);
  ReaderSwitch readerInUse(*transport);  // the first reader until the user chooses one
  ReaderLink link(readerInUse, clock);

  SetupForm form;
  FormActions actions(form, link, clock, *keys.keys);
  actions.Install();
  ReaderMenu readerMenu(form, *readers, readerInUse, [&actions] { actions.ForgetLastRead(); });
  actions.ShowStartNotice(keys.placeholderInForce(), readerMenu.StartNotice());
  form.AddAboutItem(QString::fromUtf8(ABOUT_ITEM_TEXT), [&form] {
    AboutBox about(&form);
    about.exec();
  });
  form.exec();
  return false;
}

}  // namespace cardsetup

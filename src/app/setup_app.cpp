#include "app/setup_app.h"

#include "app/about_box.h"
#include "app/app_resources.h"
#include "form/setup_form.h"

namespace cardsetup {

SetupApp::SetupApp(int& argc, char** argv) : QApplication(argc, argv) {
  InitAppResources();
  setApplicationName(QString::fromUtf8(APP_NAME));
  setApplicationVersion(QString::fromUtf8(APP_VERSION));
  setWindowIcon(LoadAppIcon());
}

bool SetupApp::InitInstance() {
  SetupForm form;
  form.AddAboutItem(QString::fromUtf8(ABOUT_ITEM_TEXT), [&form] {
    AboutBox about(&form);
    about.exec();
  });
  form.exec();
  return false;
}

}  // namespace cardsetup

// The application object: runs the settings form for the life of the program.
#pragma once

#include <QApplication>

#include "text/translation.h"

namespace cardsetup {

class SetupApp : public QApplication {
  Q_OBJECT

 public:
  // Installs the translation for the system locale (LC_ALL, LC_MESSAGES, LANG), if there is one,
  // before anything is shown.
  SetupApp(int& argc, char** argv);

  // Shows the settings form modally until it closes ("EXIT", Esc or the close box), then
  // returns false: the program ends without a message loop of its own.
  bool InitInstance();

  // What the program returns when InitInstance has ended it: 0, or 1 when it could not start.
  int ExitCode() const { return exitCode_; }

  // The installed translation's name ("zh_CN"), or empty when the texts are shown as written.
  const QString& TranslationName() const { return translation_.Name(); }

 private:
  Translation translation_{QLocale::system()};
  int exitCode_ = 0;
};

}  // namespace cardsetup

// The application object: runs the settings form for the life of the program.
#pragma once

#include <QApplication>

namespace cardsetup {

class SetupApp : public QApplication {
  Q_OBJECT

 public:
  SetupApp(int& argc, char** argv);

  // Shows the settings form modally until it closes ("EXIT", Esc or the close box), then
  // returns false: the program ends without a message loop of its own.
  bool InitInstance();

  // What the program returns when InitInstance has ended it: 0, or 1 when it could not start.
  int ExitCode() const { return exitCode_; }

 private:
  int exitCode_ = 0;
};

}  // namespace cardsetup

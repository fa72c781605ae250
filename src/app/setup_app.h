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
};

}  // namespace cardsetup

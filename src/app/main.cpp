#include "app/setup_app.h"

int main(int argc, char** argv) {
  cardsetup::SetupApp app(argc, argv);
  return app.InitInstance() ? cardsetup::SetupApp::exec() : app.ExitCode();
}

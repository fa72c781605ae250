/*
 * Runs the program in a fixed order: the memory guard first, then the command line, which may end
 * the program before any QApplication exists, then the settings form.
 */
#include "app/command_line.h"
#include "app/setup_app.h"
#include "text/process_guards.h"

int main(int argc, char** argv) {
  cardsetup::KeepMemoryPrivate();
  if (const auto status = cardsetup::HandleCommandLine(argc, argv)) return *status;
  cardsetup::SetupApp app(argc, argv);
  return app.InitInstance() ? cardsetup::SetupApp::exec() : app.ExitCode();
}

// card-setup-cli: sets up the card reader from a terminal or a script.
#include <iostream>
#include <string>
#include <vector>

#include <QLocale>

#include "cli/reader_access.h"
#include "cli/run_cli.h"
#include "text/cli_text.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Texts in the language of the user's locale (LC_ALL, LC_MESSAGES, LANG); the output is UTF-8.
  const cardsetup::CliLanguage language(QLocale::system());
  cardsetup::EnvironmentReaderAccess access;
  return cardsetup::RunCli(args, std::cout, std::cerr, access);
}

// card-setup-cli: sets up the card reader from a terminal or a script.
#include <langinfo.h>

#include <clocale>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QLocale>

#include "link/reader_directory.h"
#include "cli/run_cli.h"
#include "text/cli_text.h"
#include "text/process_guards.h"

namespace {

// Characters as the user's environment has them (LC_ALL, LC_CTYPE, LANG). hidapi decodes the
// readers' names and serial numbers, which sysfs gives in UTF-8, by this locale, and the program
// writes UTF-8: where the environment names no locale, the C locale or one that is not UTF-8,
// C.UTF-8 is taken, so that "Müller" is not turned into an empty name.
void UseUtf8CharacterTypes() {
  const char* chosen = std::setlocale(LC_CTYPE, "");
  if (chosen != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

int main(int argc, char** argv) {
  cardsetup::KeepMemoryPrivate();
  // A reader at the other end of a closed pipe (`card-setup-cli list | head -1`) is no reason to die
  // in the middle of an exchange: the write fails instead, and RunCli reports it with exit status 1
  // once the command, the reader's read-back among it, is over.
  std::signal(SIGPIPE, SIG_IGN);
  UseUtf8CharacterTypes();
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Texts in the language of the user's locale (LC_ALL, LC_MESSAGES, LANG); the output is UTF-8.
  const cardsetup::CliLanguage language(QLocale::system());
  const std::unique_ptr<cardsetup::ReaderDirectory> readers = cardsetup::MakeReaderDirectoryFromEnvironment();
  return cardsetup::RunCli(args, std::cout, std::cerr, *readers);
}

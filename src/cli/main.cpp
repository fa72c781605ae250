// card-setup-cli: sets up the card reader from a terminal or a script.
#include <iostream>
#include <string>
#include <vector>

#include "cli/reader_access.h"
#include "cli/run_cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  cardsetup::EnvironmentReaderAccess access;
  return cardsetup::RunCli(args, std::cout, std::cerr, access);
}

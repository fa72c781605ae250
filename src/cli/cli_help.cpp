#include "cli/cli_help.h"

#include <array>
#include <utility>

namespace cardsetup {
namespace {

constexpr std::string_view kGeneral = R"(Usage: card-setup-cli [--index N] COMMAND [ARGUMENTS]

Sets up the USB card reader (vendor 0801, product 0005) from a terminal or a script.

Commands:
  list                the attached readers, with their index and device path
  read [--json]       the reader's settings, as hex and as named fields
  defaults            send the factory settings to the reader
  write FILE          send the settings saved in FILE (a "Card setup.txt")
  show FILE [--json]  decode a saved settings file; needs no reader
  help [COMMAND]      this text, or the help of one command

Options:
  --index N   use the N-th attached reader, as 'list' numbers them (1 when not given)
  --help      the help of the command it goes with

Exit status:
  0  done
  1  bad command line, bad settings file or bad sealing key; nothing was sent
  2  no reader found (status F1): not plugged in, not permitted, or held by another program
  3  link failure (status FF): the reader did not answer, or not soundly
  4  the reader answered with a status of its own (printed in hex)

Environment:
  CARD_SETUP_READER=virtual   use a reader in software instead of a real one
  CARD_SETUP_DEVICE_KEY, CARD_SETUP_SEAL_FILLER
                              the password sealing key (16 hex digits) and filler (4 hex
                              digits) shared with the reader firmware, if not the built-in ones
)";

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kCommands{{
    {"list", R"(Usage: card-setup-cli list

Lists the attached readers, one a line: the index that --index takes, then the device path.
An interface that this user cannot open is listed without an index: check the udev rule and
the permissions of the path, or whether another program holds it (see README).
Exit status 2 when no reader can be opened.
)"},
    {"read", R"(Usage: card-setup-cli [--index N] read [--json]

Reads the reader's settings record and prints it as one line of hex and then field by field:
every flag as yes or no, sentinels as characters (in quotes; others as their code), numbers in
decimal. The password is shown only sealed, as the reader keeps it.
  --json   print the same as one JSON object
)"},
    {"defaults", R"(Usage: card-setup-cli [--index N] defaults

Sends the factory settings, with the password sealed under the sealing key, to the reader.
A failed send is tried again, three attempts in all.
)"},
    {"write", R"(Usage: card-setup-cli [--index N] write FILE

Sends the settings saved in FILE (a "Card setup.txt" saved by the setup form) to the reader.
The file is checked first (header, length, hex digits, reserved bytes, check byte); a bad file
is reported and nothing is sent. A failed send is tried again, three attempts in all.
)"},
    {"show", R"(Usage: card-setup-cli show FILE [--json]

Checks and decodes a saved settings file, like 'read' does for a reader; needs no reader.
The password stays sealed: only its sealed bytes are shown.
  --json   print the same as one JSON object
)"},
    {"help", R"(Usage: card-setup-cli help [COMMAND]

Prints the overview, or the help of one command (the same as COMMAND --help).
)"},
}};

}  // namespace

std::string_view GeneralHelp() { return kGeneral; }

std::string_view CommandHelp(std::string_view command) {
  for (const auto& [name, text] : kCommands) {
    if (name == command) return text;
  }
  return {};
}

}  // namespace cardsetup

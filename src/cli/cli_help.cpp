#include "cli/cli_help.h"

#include <array>
#include <utility>

#include "cli/cli_text.h"

namespace cardsetup {
namespace {

// Each text is one entry of the catalogue, so that a translation can lay out its columns anew.
constexpr const char* kGeneral = QT_TRANSLATE_NOOP("cardsetup::cli", R"(Usage: card-setup-cli [OPTIONS] COMMAND [ARGUMENTS]

Sets up the USB card reader (vendor 0801, product 0005) from a terminal or a script.

Commands:
  list [--json]       the attached readers: index, device path, maker, product, serial number
  read [--json] [--save FILE]
                      the reader's settings, as hex and as named fields, or saved as a profile
  defaults            send the factory settings to the reader
  write FILE          send the settings of FILE: a profile, or a "Card setup.txt"
  set NAME=VALUE ...  change single settings on the reader (the names 'read --json' shows)
  show FILE [--json]  decode a profile or a saved settings file; needs no reader
  watch FILE          write FILE to every reader plugged in, until Ctrl-C
  help [COMMAND]      this text, or the help of one command

Options:
  --index N        use the N-th attached reader, as 'list' numbers them (1 when not given)
  --path DEVICE    use the reader at this device path
  --serial S       use the reader with this serial number
  --all            read, defaults, write and set: every reader at once, then a table
  --no-verify      defaults, write and set: do not read the settings back to check them
  --include-present  watch: also write the readers plugged in before it started
  --poll           watch: look for new readers every half second instead of asking udev
  --verbose        trace every report to and from the reader on standard error
  --version        the version, the hidapi version and where the sealing key comes from
  --help           the help of the command it goes with

Exit status:
  0  done
  1  bad command line, bad settings file or bad sealing key; nothing was sent
  2  no reader found (status F1): not plugged in, not permitted, or held by another program
  3  link failure (status FF): the reader did not answer, or not soundly
  4  the reader answered with a status of its own (printed in hex)
  5  verify failed: read back after the write, the reader did not keep the settings
  130  stopped by Ctrl-C (143: by SIGTERM) before every reader was done
With --all and watch, the highest status of the readers that failed, else 130 or 143 when
one was stopped.

Environment:
  CARD_SETUP_READER=virtual   use a reader in software instead of a real one (the only value
                              it takes; unset for real readers)
  CARD_SETUP_DEVICE_KEY, CARD_SETUP_SEAL_FILLER
                              the password sealing key (16 hex digits) and filler (4 hex
                              digits) shared with the reader firmware, if not the built-in ones
)");

constexpr std::array<std::pair<std::string_view, const char*>, 8> kCommands{{
    {"list", QT_TRANSLATE_NOOP("cardsetup::cli", R"(Usage: card-setup-cli list [--json]

Lists the attached readers, one a line: the index that --index takes, the device path, the
maker and product names and the serial number where the reader gives them.
An interface that this user cannot open is listed without an index: check the udev rule and
the permissions of the path, or whether another program holds it (see README).
  --json   print the same as one JSON array of objects: index (null when it cannot be
           opened), path, manufacturer, product, serial, openable
Exit status 2 when no reader can be opened.
)")},
    {"read", QT_TRANSLATE_NOOP("cardsetup::cli", R"(Usage: card-setup-cli [--index N | --path DEVICE | --serial S | --all] read [--json] [--save FILE]

Reads the reader's settings record and prints it as one line of hex and then field by field:
every flag as yes or no, sentinels as characters (in quotes; others as their code), numbers in
decimal. The password is shown only sealed, as the reader keeps it.
  --json        print the same as one JSON object (with --all: one array, an entry per reader)
  --save FILE   write the whole record to FILE as a profile instead (JSON: every named field
                and the hex, the password sealed), replacing FILE in one step; 'write FILE'
                sends it to other readers exactly as it is
)")},
    {"defaults", QT_TRANSLATE_NOOP("cardsetup::cli", R"(Usage: card-setup-cli [--index N | --path DEVICE | --serial S | --all] defaults [--no-verify]

Sends the factory settings, with the password sealed under the sealing key, to the reader.
A failed send is tried again, three attempts in all. Then the settings are read back and
compared byte for byte: a difference is exit status 5, with both records in hex.
  --no-verify   do not read them back
)")},
    {"write", QT_TRANSLATE_NOOP("cardsetup::cli", R"(Usage: card-setup-cli [--index N | --path DEVICE | --serial S | --all] write FILE [--no-verify]

Sends the settings of FILE to the reader. FILE is either
  - a profile ('read --save'): its record is sent exactly as it stands; or
  - a "Card setup.txt" saved by the setup form. Such a file cannot carry the output length
    (Out Length), "Encrypted", "Reverse output", "Output_Char", "Dec Output enable" and
    "Key Diversify": these are read from the reader first and kept as they are, and standard
    error says which values were kept.
The file is checked first; a bad file is reported and nothing is sent. A failed send is tried
again, three attempts in all. Then the settings are read back and compared byte for byte: a
difference is exit status 5, with both records in hex.
  --no-verify   do not read them back
)")},
    {"set", QT_TRANSLATE_NOOP("cardsetup::cli", R"(Usage: card-setup-cli [--index N | --path DEVICE | --serial S | --all] set NAME=VALUE ... [--no-verify]

Changes single settings on the reader: reads its record, changes the named settings, sends it
and reads it back to check it. NAME is a name that 'read --json' shows; VALUE is
  flags                  true or false (also yes/no, on/off, 1/0)
  numbers, flag bytes    0 to 255, in decimal or as 0x and hex
  sentinels              one printable character, or its code as 0x and hex
  passwordSealed         the eight sealed bytes as 16 hex digits
and "password" takes the reading password in plain, 12 hex digits: it is sealed under the
sealing key before it is sent, and never printed. An unknown name or a bad value is exit
status 1 with a message naming the setting, and nothing is sent.
  --no-verify   do not read the record back
)")},
    {"show", QT_TRANSLATE_NOOP("cardsetup::cli", R"(Usage: card-setup-cli show FILE [--json]

Checks and decodes a profile or a saved settings file, like 'read' does for a reader; needs
no reader. The password stays sealed: only its sealed bytes are shown.
  --json   print the same as one JSON object
)")},
    {"watch", QT_TRANSLATE_NOOP("cardsetup::cli", R"(Usage: card-setup-cli watch FILE [--include-present] [--poll]

Waits for readers to be plugged in and writes FILE (a profile or a "Card setup.txt", as
'write' does) to each one as it appears, reading it back to check it. One line per reader:
time, device path, serial number, outcome. Ctrl-C ends it, once the reader in progress is
done, with a count of the readers done and failed; the exit status is 0 when every reader
it met was done. It hears of readers through udev: where no udev daemon runs, it says so
and ends with status 2.
  --include-present   also write the readers already plugged in when it starts
  --poll              look for new readers every half second instead of asking udev
)")},
    {"help", QT_TRANSLATE_NOOP("cardsetup::cli", R"(Usage: card-setup-cli help [COMMAND]

Prints the overview, or the help of one command (the same as COMMAND --help).
)")},
}};

}  // namespace

std::string GeneralHelp() { return Tr(kGeneral); }

std::string CommandHelp(std::string_view command) {
  for (const auto& [name, text] : kCommands) {
    if (name == command) return Tr(text);
  }
  return {};
}

}  // namespace cardsetup

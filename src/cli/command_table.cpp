/*
 * Holds the command line's two tables, from which dispatch, parsing, help and completion are all
 * made. kCommands gives each command its name, the shape of its operands, the bits of the options
 * it takes, its handler, how it reaches readers, whether it stops between exchanges, and its
 * summary and help. kOptions gives each option its name, its value placeholder, its bit, where the
 * help shows it, its texts and the store function the parser calls with the value. Every text is
 * only marked with QT_TRANSLATE_NOOP here; Tr translates a store function's message when it
 * reports one.
 */
#include "cli/command_table.h"

#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "cli/commands/commands.h"
#include "text/cli_text.h"
#include "typing/keyboard_layout.h"

namespace cardsetup {
namespace {

// Each help text is one entry of the catalogue, so that a translation can lay out its columns anew.
constexpr CommandSpec kCommands[] = {
    {"list", Operands::None, takes::JSON, RunList, ReaderUse::Lists, false,
     QT_TRANSLATE_NOOP("cardsetup::cli", "the attached readers: index, device path, maker, product, serial number"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Lists the attached readers, one a line: the index that --index takes, the device path, the
maker and product names and the serial number where the reader gives them.
An interface that this user cannot open is listed without an index: check the udev rule and
the permissions of the path, or whether another program holds it (see 'man card-setup-cli').
  --json   print the same as one JSON array of objects: index (null when it cannot be
           opened), path, manufacturer, product, serial, openable
Exit status 2 when no reader can be opened.
)")},
    {"read", Operands::None, takes::JSON | takes::SAVE | takes::CHOOSE | takes::ALL | takes::VERBOSE | takes::WAIT, RunRead, ReaderUse::Exchanges, true,
     QT_TRANSLATE_NOOP("cardsetup::cli", "the reader's settings, as hex and as named fields, or saved as a profile"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Reads the reader's settings record and prints it as one line of hex and then setting by
setting: every flag as yes or no, sentinels as characters (in quotes; others as their code),
numbers in decimal. The password is shown only sealed, as the reader keeps it.
  --json        print its profile, the JSON object --save writes (with --all: one array, an
                entry per reader, its profile as "settings")
  --save FILE   write the record to FILE as a profile instead (JSON: every setting by name,
                the password sealed, bits that no setting owns as "spare"), replacing FILE in
                one step; 'write FILE' sends it to other readers exactly as it is
)")},
    {"defaults", Operands::None, takes::CHOOSE | takes::ALL | takes::NO_VERIFY | takes::NO_HISTORY | takes::JSON | takes::VERBOSE | takes::WAIT,
     RunDefaults, ReaderUse::Exchanges, true,
     QT_TRANSLATE_NOOP("cardsetup::cli", "send the factory settings to the reader"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Sends the factory settings, with the password sealed under the sealing key, to the reader.
The reader is read first: what it held is kept in its history (see 'history --help'), and when
the password it used was sealed under another key, standard error says that it has been
replaced. A failed send is tried again, three attempts in all. Then the settings are read back
and compared byte for byte: a difference is exit status 5, with both records in hex.
  --json         print the outcome as JSON instead (see 'verify --help')
  --no-verify    do not read them back
  --no-history   do not keep what the reader held
)")},
    {"write", Operands::OneFile, takes::CHOOSE | takes::ALL | takes::NO_VERIFY | takes::NO_HISTORY | takes::JSON | takes::VERBOSE | takes::WAIT,
     RunWrite, ReaderUse::Exchanges, true,
     QT_TRANSLATE_NOOP("cardsetup::cli", "send the settings of FILE: a profile, or a \"Card setup.txt\""),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Sends the settings of FILE to the reader. FILE is either
  - a profile ('read --save' or 'read --json', perhaps edited by hand): every setting is sent
    as it stands; or
  - a "Card setup.txt" saved by the setup form. Such a file cannot carry the output length
    (Out Length), "Encrypted", "Reverse output", "Output_Char", "Dec Output enable" and
    "Key Diversify": these are read from the reader first and kept as they are, and standard
    error says which values were kept.
The file is checked first; a bad file is reported, naming what is wrong, and nothing is sent.
Settings the reader's record rules do not keep together are sent as the rules correct them,
as the setup form would send them, and standard error names them. A failed send is tried
again, three attempts in all. Then the settings are read back and compared byte for byte: a
difference is exit status 5, with both records in hex and the settings that differ by name.
What the reader held is kept in its history first (see 'history --help'); 'restore' puts it
back. FILE may also be a history entry: its "before" is sent.
  --json         print the outcome as JSON instead (see 'verify --help')
  --no-verify    do not read them back
  --no-history   do not keep what the reader held
)")},
    {"set", Operands::Assignments, takes::CHOOSE | takes::ALL | takes::NO_VERIFY | takes::NO_HISTORY | takes::JSON | takes::VERBOSE | takes::WAIT,
     RunSet, ReaderUse::Exchanges, true,
     QT_TRANSLATE_NOOP("cardsetup::cli", "change single settings on the reader (the names 'read --json' shows)"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Changes single settings on the reader: reads its record, changes the named settings, sends it
and reads it back to check it. NAME is a name that 'read --json' shows and 'help settings'
lists beside its label on the form; VALUE is
  flags                  true or false (also yes/no, on/off, 1/0)
  numbers                0 to 255, in decimal or as 0x and hex
  sentinels              one printable character, or its code as 0x and hex
  passwordSealed         the eight sealed bytes as 16 hex digits
and "password" takes the reading password in plain, 12 hex digits: it is sealed under the
sealing key before it is sent, and never printed. password=- reads it from standard input (one
line); "password" alone asks for it on the terminal, without echo. Given as password=HEX, it
can be seen by other users while the command runs, and stays in the shell's history.
What depends on a setting goes with it:
magnetic reading off clears the tracks, their sentinels and carriage returns, one RFID mode
switched on (uidAutoRead or memoryAutoRead) clears the other, and standard error names what
was cleared. A setting whose master is off, or whose rival is on, cannot be set (switch the
master on in the same command). An unknown name, a bad value or such a setting is exit
status 1 with a message naming the setting, and nothing is sent. The record read is kept in
the reader's history before the changed one is sent (see 'history --help').
  --json         print the outcome as JSON instead (see 'verify --help')
  --no-verify    do not read the record back
  --no-history   do not keep what the reader held
)")},
    {"verify", Operands::OneFile, takes::CHOOSE | takes::ALL | takes::JSON | takes::VERBOSE | takes::WAIT, RunVerify, ReaderUse::Exchanges, false,
     QT_TRANSLATE_NOOP("cardsetup::cli", "compare the reader with FILE as 'write' would send it; sends nothing"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Reads the reader's settings and compares them with FILE (a profile or a "Card setup.txt") as
'write' would send it: a profile as the record rules correct it, a "Card setup.txt" with the
reader's own values of the settings such a file cannot carry. Nothing is sent. Each setting
that differs is named, as 'read --json' names it, with its value in the file and on the reader.
Exit status 0 when they are equal, 5 when any setting differs.
  --json   print one JSON object instead (with --all: one array, an object per reader):
           index, path, serial, outcome, exitStatus, and where settings differ "differs",
           their names; 'write', 'set' and 'defaults' print the same, with "status" (the
           reader's status byte, 241 for no reader, 255 for a link failure), "stage" (where
           it stopped: lock, when another card-setup program is using the reader, open,
           read, build, history, pacing, write, read-back, or done), "sent" (whether the
           reader took the record), "history" (the history entry written first) and, true
           where the reader's password in use was sealed under another key and one sealed
           here took its place, "replacedPasswordSealedUnderOtherKey"; with no reader
           found, still one answer
)")},
    {"show", Operands::OneFile, takes::JSON, RunShow, ReaderUse::None, false,
     QT_TRANSLATE_NOOP("cardsetup::cli", "decode a profile or a saved settings file; needs no reader"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Checks and decodes a profile or a saved settings file, like 'read' does for a reader; needs
no reader. The password stays sealed: only its sealed bytes are shown.
  --json   print the profile of its settings, as 'read --json' does
)")},
    {"watch", Operands::OneFile, takes::INCLUDE_PRESENT | takes::POLL | takes::NO_HISTORY | takes::JSON | takes::VERBOSE | takes::WAIT, RunWatch,
     ReaderUse::Exchanges, true,
     QT_TRANSLATE_NOOP("cardsetup::cli", "write FILE to every reader plugged in, until Ctrl-C"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Waits for readers to be plugged in and writes FILE (a profile or a "Card setup.txt", as
'write' does) to each one as it appears, reading it back to check it. One line per reader:
time, device path, serial number, outcome. Ctrl-C ends it, once the reader in progress is
done, with a count of the readers done and failed; the exit status is 0 when every reader
it met was done. It hears of readers through udev: where no udev daemon runs, it says so
and ends with status 2. What each reader held is kept in its history first.
  --json              one JSON object per reader and line, as write --json gives it; the
                      count at the end goes to standard error
  --include-present   also write the readers already plugged in when it starts
  --poll              look for new readers every half second instead of asking udev
  --no-history        do not keep what the readers held
)")},
    {"history", Operands::None, takes::CHOOSE | takes::ALL | takes::JSON, RunHistory, ReaderUse::Lists, false,
     QT_TRANSLATE_NOOP("cardsetup::cli", "what was sent to the reader, and what it held before, newest first"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Lists the entries of the reader's history, newest first: every defaults, write, set, watch
and restore of this program, and every "Set Device" and "Set Default" of the setup form,
keeps what the reader held before it sent anything. One line per entry: its number (1 the
newest, as 'restore' takes it), the time, the program and action, how it ended, and the
settings it changed. The history is kept per reader, in a folder named by its serial number,
or by its USB port where it has none (the listing says which), under
$XDG_STATE_HOME/card-setup/history (by default ~/.local/state/card-setup/history); the last
100 entries of each reader are kept ([History] Keep= in card-setup.conf). With --all, the
history of every reader that has one, plugged in or not.
  --json   print the same as JSON: per reader its folder and what names it, and its entries
           with number, file, time, program, action, outcome, status, stage, changed, the
           reader, and the records as profiles: before, sent, and readBack where read back
           (with --all, one array of them)
)")},
    {"restore", Operands::OptionalEntry,
     takes::CHOOSE | takes::NO_VERIFY | takes::NO_HISTORY | takes::TO_OTHER_READER | takes::JSON | takes::VERBOSE | takes::WAIT, RunRestore,
     ReaderUse::Exchanges, true,
     QT_TRANSLATE_NOOP("cardsetup::cli", "put back what the reader held before an entry of its history"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Sends the reader the record it held before an entry of its history was sent, byte for byte
(the record rules are not applied: it is the reader's own), reads it back and compares it,
as write does. ENTRY is the entry's number in 'history' (1, the newest, when not given) or
its file. The restore is itself kept in the history, so restoring its entry undoes it. An
entry taken from another reader is refused.
  --json              print the outcome as JSON instead (see 'verify --help')
  --no-verify         do not read it back
  --no-history        do not keep what the reader held
  --to-other-reader   send an entry taken from another reader all the same
)")},
    {"diff", Operands::TwoFiles, takes::JSON, RunDiff, ReaderUse::None, false,
     QT_TRANSLATE_NOOP("cardsetup::cli", "name the settings in which two files differ; needs no reader"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Compares the settings of A and B, each a profile, a "Card setup.txt" or a history entry (its
"before"), byte for byte as the files hold them, and names each setting that differs with
its value in each. Exit status 0 when they hold the same settings, 5 when any differs.
  --json   print one JSON object instead: a, b, and "differs", the settings that differ,
           each with its name and its values in a and b
)")},
    {"test", Operands::None, takes::CHOOSE | takes::SETTINGS | takes::LAYOUT | takes::SHOW_NUMBERS | takes::COUNT | takes::JSON | takes::VERBOSE | takes::WAIT,
     RunTest, ReaderUse::Exchanges, false,
     QT_TRANSLATE_NOOP("cardsetup::cli", "decode what the reader types on this desk: swipe cards, present tags"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Shows what the reader types on this desk, card by card. Swipe cards or present tags, and each
one is decoded against the reader's settings (read from the reader, or from --settings FILE
without one): its tracks with their sentinels and carriage returns, or the tag's output, each
part said to have arrived as the settings say or not; a card's number with its Luhn check, and
a tag's number as it arrived and as "Dec Output enable" and "Reverse output" would have the
reader type it, naming the settings for each.
Card numbers and names are masked (411111******1111) unless --show-numbers is given. What
arrives is read from the terminal without echo, so that no card number stays on the screen, or
from standard input when that is not a terminal; it is written nowhere else. A card ends at its
last carriage return, or after a pause longer than the character delay allows (from standard
input that is not a terminal: at its end).
  --json            one JSON object per card, one a line
  --settings FILE   decode with the settings of FILE (a profile or a "Card setup.txt")
  --layout LAYOUT   the keyboard layout what arrives came through, as xkb-data names it ("de",
                    "de:nodeadkeys"; by default the one in force, as 'keys' finds it): the
                    reader's characters are read back through it, and each one it changes is
                    named
  --show-numbers    show card numbers and names unmasked
  --count N         stop after N cards
Exit status 0 when every card arrived as the settings say, 5 when something differs (each part
named), 130 on Ctrl-C.
)")},
    {"keys", Operands::OptionalFile, takes::CHOOSE | takes::LAYOUT | takes::JSON | takes::VERBOSE | takes::WAIT, RunKeys, ReaderUse::Exchanges, false,
     QT_TRANSLATE_NOOP("cardsetup::cli", "check what a keyboard layout makes of the keys the reader presses"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(The keyboard-layout check. The reader types as a US keyboard does (it sends keys, not
characters), so the desk's layout decides what arrives. For each character the settings make
the reader type (of the reader, or of FILE: a profile or a "Card setup.txt"): the sentinels,
the carriage return, the digits and letters of the tracks and the tag's digits, it prints
those the layout types otherwise, with the key and Shift the reader presses and what arrives:
another character, nothing, or a dead key that waits for the next character; and, for each
sentinel it changes, sentinels the layout types unchanged.
  --json            print one JSON object instead
  --layout LAYOUT   check this layout of xkb-data ("de", "de:nodeadkeys") instead of the one
                    in force: the X server's, else XKB_DEFAULT_LAYOUT and XKB_DEFAULT_VARIANT,
                    else XKBLAYOUT and XKBVARIANT of /etc/default/keyboard, else the US layout
Exit status 0 when the layout types every character as the reader means it, 5 otherwise.
)")},
    {"help", Operands::HelpTopic, 0, RunHelp, ReaderUse::None, false,
     QT_TRANSLATE_NOOP("cardsetup::cli", "this text, or the help of one command"),
     QT_TRANSLATE_NOOP("cardsetup::cli", R"(Prints the overview, or the help of one command (the same as COMMAND --help).
'help settings' lists the settings' names, as set, read --json and profiles spell them, beside
their labels on the form.
)")},
};

// What each option records in CliArguments.
template <bool CliArguments::*Switch>
std::string On(CliArguments& args, const std::string&) {
  // One instance per bool member of CliArguments, so each switch gets its own plain function with
  // the OptionStore signature; the value is ignored, since a switch is given "".
  args.*Switch = true;
  // The empty string is the "accepted" answer every store function uses; a switch has no value
  // that could be wrong.
  return {};
}

// A value that must not be empty; `empty` says what it takes (marked).
template <std::string CliArguments::*Field>
std::string NonEmpty(CliArguments& args, const std::string& value, const char* empty) {
  // The value is stored before it is checked, so even an empty one ends up in args; only the
  // returned message tells the parser whether it was accepted.
  args.*Field = value;
  // `empty` is the marked source text; Tr turns it into the user's language only when it is
  // returned as the fault. A non-empty result is always a translated message.
  return value.empty() ? Tr(empty) : std::string();
}

// NonEmpty takes a third argument, so it cannot be an OptionStore itself; each wrapper like this
// one binds its field and its own message to fit the signature.
std::string StorePath(CliArguments& args, const std::string& value) {
  // An empty value gives "--path needs a device path", pointing the user to 'list', which shows
  // the paths.
  return NonEmpty<&CliArguments::path>(args, value, QT_TRANSLATE_NOOP("cardsetup::cli", "--path needs a device path, as 'list' shows it"));
}

// Same pattern as StorePath, for the serial-number field.
std::string StoreSerial(CliArguments& args, const std::string& value) {
  return NonEmpty<&CliArguments::serial>(args, value,
                                         QT_TRANSLATE_NOOP("cardsetup::cli", "--serial needs a serial number, as 'list' shows it"));
}

// Same pattern for the file that `read --save` writes; only emptiness is checked here, not whether
// the file can be written.
std::string StoreSave(CliArguments& args, const std::string& value) {
  return NonEmpty<&CliArguments::save>(args, value, QT_TRANSLATE_NOOP("cardsetup::cli", "--save needs a file name"));
}

// Seconds to wait for a reader: decimal digits only, 0 to MAX_WAIT_SECONDS.
std::string StoreWait(CliArguments& args, const std::string& value) {
  // Accepts one to five ASCII digits and nothing else, so a sign, a space, a decimal point or ""
  // fails here and std::stoul is never handed text it could throw on or overflow with. Leading
  // zeros pass: "007" is 7. "123456" is rejected by length alone.
  const bool digits = !value.empty() && value.size() <= 5 && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Text that is not digits is turned into MAX_WAIT_SECONDS + 1, so the single range check below
  // rejects both a malformed value and one that is too large.
  const unsigned long seconds = digits ? std::stoul(value) : MAX_WAIT_SECONDS + 1;
  // Digits above the limit fail here too, as does anything the line above pushed past it.
  if (seconds > MAX_WAIT_SECONDS) {
    // The message quotes the limit and the raw value as given, e.g. `--wait takes a number of
    // seconds from 0 to N, not "abc"`.
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--wait takes a number of seconds from 0 to %1, not \"%2\""),
              {std::to_string(MAX_WAIT_SECONDS), value});
  }
  // Written only on success, so a rejected --wait leaves args.waitSeconds as it was; 0 passes the
  // check and is stored.
  args.waitSeconds = static_cast<std::uint32_t>(seconds);
  // Empty result: the parser goes on with the next argument.
  return {};
}

// Same pattern for the file `test` decodes with instead of the reader's settings.
std::string StoreSettings(CliArguments& args, const std::string& value) {
  return NonEmpty<&CliArguments::settings>(args, value, QT_TRANSLATE_NOOP("cardsetup::cli", "--settings needs a file name"));
}

// Unlike --wait, --count and --index, the layout is recorded whether or not it parses; the
// returned message alone marks it as bad.
std::string StoreLayout(CliArguments& args, const std::string& value) {
  args.layout = value;
  // LayoutName::Parse only checks the form of the text here; its result is not kept, and
  // args.layout holds the raw string for later use.
  if (LayoutName::Parse(value)) return {};
  // E.g. "de:" or "x y" (when Parse refuses them) give this message with the value quoted, and the
  // examples "de" and "de:nodeadkeys" show the accepted form.
  return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--layout takes a layout as xkb-data names it, with a variant after ':' if any (de, de:nodeadkeys), not \"%1\""),
            {value});
}

// How many cards `test` waits for: 1 to 1000000.
std::string StoreCount(CliArguments& args, const std::string& value) {
  // Up to seven digits, the length of the largest allowed value, 1000000; "0001000" passes and is
  // 1000. Seven digits always fit in a long, so std::stol cannot fail.
  const bool digits = !value.empty() && value.size() <= 7 && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Text that is not digits becomes 0, below the lower bound, so one range check rejects it as
  // well as "0".
  const long number = digits ? std::stol(value) : 0;
  // E.g. "0" gives 0 and "1000001" exceeds the top, both rejected; "12345678" fails the length
  // test, becomes 0 and is rejected the same way.
  if (number < 1 || number > 1000000) return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--count takes a number from 1 to 1000000, not \"%1\""), {value});
  // The number is within 1..1000000 here, so it fits an int; args.count is left unchanged on any
  // rejection.
  args.count = static_cast<int>(number);
  return {};
}

// A reader index: decimal digits only, 1 to 65535.
std::string StoreIndex(CliArguments& args, const std::string& value) {
  // Set before the value is checked, so a rejected --index still counts as given; args.index
  // itself is written only when the value passes.
  args.indexGiven = true;
  // Five digits cover 65535; "65536" passes this test but fails the range check below, while
  // "123456" fails here and becomes 0.
  const bool digits = !value.empty() && value.size() <= 5 && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Text that is not digits becomes 0, which joins index 0 as out of range: indexes start at 1, as
  // 'list' numbers the readers.
  const unsigned long number = digits ? std::stoul(value) : 0;
  // The top bound is the largest std::uint16_t, 65535, the type args.index holds; e.g. "70000" is
  // five digits but too large.
  if (number == 0 || number > std::numeric_limits<std::uint16_t>::max()) {
    // The message names the accepted range and quotes what was given, even when it was empty.
    return Tr(QT_TRANSLATE_NOOP("cardsetup::cli", "--index takes a number from 1 to 65535, not \"%1\""), {value});
  }
  // The range check above guarantees the value fits std::uint16_t without truncation.
  args.index = static_cast<std::uint16_t>(number);
  // Empty result: accepted.
  return {};
}

// Each row: name, value placeholder ("" for a switch), its bit of `takes` (0 where every command
// takes it, as for --version, --help and the hidden ones), where the help shows it, its marked
// description, whether that line starts with the commands that take it, a special misplaced
// message or nullptr for the generic one, its store function, and an optional short name, which
// only --help sets ("-h"). Its order is the order the help lists the options.
constexpr OptionSpec kOptions[] = {
    {"--index", "N", takes::CHOOSE, OptionPlace::BeforeCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "use the N-th attached reader, as 'list' numbers them (1 when not given)"), false, nullptr,
     StoreIndex},
    {"--path", "DEVICE", takes::CHOOSE, OptionPlace::BeforeCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "use the reader at this device path"), false, nullptr, StorePath},
    {"--serial", "S", takes::CHOOSE, OptionPlace::BeforeCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "use the reader with this serial number"), false, nullptr, StoreSerial},
    {"--all", "", takes::ALL, OptionPlace::BeforeCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "every reader at once, then a table (history: every reader that has one)"), true, nullptr,
     On<&CliArguments::all>},
    {"--json", "", takes::JSON, OptionPlace::Synopsis, nullptr, false, nullptr, On<&CliArguments::json>},
    {"--save", "FILE", takes::SAVE, OptionPlace::Synopsis, nullptr, false, nullptr, StoreSave},
    {"--no-verify", "", takes::NO_VERIFY, OptionPlace::AfterCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "do not read the settings back to check them"), true, nullptr, On<&CliArguments::noVerify>},
    {"--include-present", "", takes::INCLUDE_PRESENT, OptionPlace::AfterCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "also write the readers plugged in before it started"), true, nullptr,
     On<&CliArguments::includePresent>},
    {"--poll", "", takes::POLL, OptionPlace::AfterCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "look for new readers every half second instead of asking udev"), true, nullptr,
     On<&CliArguments::poll>},
    {"--wait", "SECONDS", takes::WAIT, OptionPlace::Described,
     QT_TRANSLATE_NOOP("cardsetup::cli", "wait up to SECONDS for a reader that another card-setup program is using"), false,
     QT_TRANSLATE_NOOP("cardsetup::cli", "--wait goes only with commands that talk to a reader"), StoreWait},
    {"--settings", "FILE", takes::SETTINGS, OptionPlace::AfterCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "decode with the settings of FILE instead of the reader's"), true, nullptr, StoreSettings},
    {"--layout", "LAYOUT", takes::LAYOUT, OptionPlace::AfterCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "the desk's keyboard layout, as xkb-data names it (de, de:nodeadkeys)"), true, nullptr, StoreLayout},
    {"--show-numbers", "", takes::SHOW_NUMBERS, OptionPlace::AfterCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "show card numbers and names unmasked"), true, nullptr, On<&CliArguments::showNumbers>},
    {"--count", "N", takes::COUNT, OptionPlace::AfterCommand, QT_TRANSLATE_NOOP("cardsetup::cli", "stop after N cards"), true, nullptr,
     StoreCount},
    {"--no-history", "", takes::NO_HISTORY, OptionPlace::AfterCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "send without keeping what the reader held in its history"), true, nullptr,
     On<&CliArguments::noHistory>},
    {"--to-other-reader", "", takes::TO_OTHER_READER, OptionPlace::AfterCommand,
     QT_TRANSLATE_NOOP("cardsetup::cli", "send an entry taken from another reader all the same"), true, nullptr,
     On<&CliArguments::toOtherReader>},
    {"--verbose", "", takes::VERBOSE, OptionPlace::Described,
     QT_TRANSLATE_NOOP("cardsetup::cli", "trace every report to and from the reader on standard error"), false,
     QT_TRANSLATE_NOOP("cardsetup::cli", "--verbose goes only with commands that talk to a reader"), On<&CliArguments::verbose>},
    {"--version", "", 0, OptionPlace::Described,
     QT_TRANSLATE_NOOP("cardsetup::cli", "the version, the hidapi version and where the sealing key comes from"), false, nullptr,
     On<&CliArguments::version>},
    {"--help", "", 0, OptionPlace::Described,
     QT_TRANSLATE_NOOP("cardsetup::cli", "the help of the command it goes with"), false, nullptr, On<&CliArguments::help>, "-h"},
    // What the build asks for: the shell completion's word lists, the manual page's exit statuses.
    {"--completion-words", "", 0, OptionPlace::Hidden, nullptr, false, nullptr, On<&CliArguments::completionWords>},
    {"--exit-status-section", "", 0, OptionPlace::Hidden, nullptr, false, nullptr, On<&CliArguments::exitStatusSection>},
};

}  // namespace

// A span over the static array: it stays valid for the whole run and keeps the declared order,
// which is the order the overview lists the commands.
std::span<const CommandSpec> Commands() { return kCommands; }

// Linear search with exact, case-sensitive comparison; no prefix or abbreviation is matched, so
// "rea" finds nothing.
const CommandSpec* FindCommand(std::string_view name) {
  // The first row with an equal name wins; every name in kCommands differs, so at most one can
  // match.
  for (const CommandSpec& command : kCommands) {
    // Points into the static array, so the pointer never dangles and needs no freeing.
    if (command.name == name) return &command;
  }
  // Also the answer for the empty name, since no row's name is empty.
  return nullptr;
}

// The parser, the help and the completion all walk this same span, so an option added to kOptions
// appears in all of them; its position decides its place in the help.
std::span<const OptionSpec> Options() { return kOptions; }

}  // namespace cardsetup

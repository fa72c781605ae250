// Help, command-line faults and `list`.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "cli/cli_arguments.h"
#include "cli/command_table.h"
#include "cli/exit_codes.h"
#include "link/reader_directory.h"
#include "cli_fixture.h"
#include "link/reader_directory.h"

namespace cardsetup::cli_testing {
namespace {

// Each command in the table is asked for help in two ways, "name --help" and "help name", and both
// must give the same text. One VirtualAccess serves both runs, so the final openAttempts check
// covers both.
TEST(Help, EveryCommandHasItsOwnHelpAndTouchesNoReader) {
  for (const CommandSpec& command : Commands()) {
    const std::string name(command.name);
    SCOPED_TRACE(name);
    VirtualAccess access;
    const CliResult asOption = RunCliWith(access, {name, "--help"});
    EXPECT_EQ(asOption.code, EXIT_DONE);
    // rfind starting at position 0 can only match at index 0, so this checks that the help begins
    // with the usage line rather than merely containing it.
    EXPECT_EQ(asOption.out.rfind("Usage: card-setup-cli ", 0), 0u) << asOption.out;
    // The leading space ties the name to a separate word after the program name, so the name does
    // not pass by matching inside a longer word.
    EXPECT_NE(asOption.out.find(" " + name), std::string::npos) << asOption.out;
    EXPECT_EQ(asOption.err, "");
    const CliResult asCommand = RunCliWith(access, {"help", name});
    EXPECT_EQ(asCommand.code, EXIT_DONE);
    // The text is compared in full, so both routes must print identical help.
    EXPECT_EQ(asCommand.out, asOption.out);
    EXPECT_EQ(access.reader.openAttempts(), 0);
  }
}

// Both the "help" command and a bare "--help" print the overview. The loop over the two argument
// lists runs the same checks on each.
TEST(Help, OverviewNamesEveryCommandOptionAndExitStatus) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"help"}, std::vector<std::string>{"--help"}}) {
    VirtualAccess access;
    const CliResult r = RunCliWith(access, args);
    EXPECT_EQ(r.code, EXIT_DONE);
    for (const CommandSpec& command : Commands()) {
      // The "\n  " prefix requires the command to start its own two-space-indented line, so a
      // mention inside prose does not count.
      EXPECT_NE(r.out.find("\n  " + std::string(command.name)), std::string::npos) << command.name;
    }
    for (const OptionSpec& option : Options()) {
      // The options only the build asks for stay out of the help.
      const bool shown = r.out.find(std::string(option.name)) != std::string::npos;
      // Both directions are checked: every option not placed Hidden must appear somewhere in the
      // overview, and a Hidden one must not.
      EXPECT_EQ(shown, option.place != OptionPlace::Hidden) << option.name;
    }
    // Each status is padded with two spaces on each side, as in a column of the exit-status table,
    // so digits elsewhere in the text do not satisfy it.
    for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  "}) EXPECT_NE(r.out.find(status), std::string::npos);
  }
}

// A command's own description of its options ("  --json   print ...") names exactly the options it
// takes after its name: the prose and the table cannot drift apart.
TEST(Help, EachCommandDescribesTheOptionsItTakes) {
  // Captures an option name at the start of a two-space-indented line that is followed by a space;
  // for example "\n  --json   print ..." yields "--json".
  const std::regex described(R"(\n  (--[a-z-]+) )");
  for (const CommandSpec& command : Commands()) {
    SCOPED_TRACE(command.name);
    VirtualAccess access;
    const std::string help = RunCliWith(access, {std::string(command.name), "--help"}).out;
    std::vector<std::string> named;
    // named keeps the order in which the help text describes the options.
    for (auto it = std::sregex_iterator(help.begin(), help.end(), described); it != std::sregex_iterator(); ++it) {
      named.push_back((*it)[1]);
    }
    std::vector<std::string> taken;
    for (const OptionSpec& option : Options()) {
      // Only options placed in the synopsis or after the command are expected in a command's own
      // help.
      const bool afterName = option.place == OptionPlace::Synopsis || option.place == OptionPlace::AfterCommand;
      if (afterName && (command.takes & option.group) != 0) taken.emplace_back(option.name);
    }
    // Vector equality also compares order, so the help must describe the options in the table's
    // order and without repeats.
    EXPECT_EQ(named, taken) << help;
  }
}

// Every option that only some commands take, given to each command: refused before any reader is
// touched by those that do not take it, naming the commands that do; let through by the others.
TEST(Usage, EachOptionGoesOnlyWithTheCommandsThatTakeIt) {
  // One temporary folder serves every run; the file operands are created in it.
  const TempFolder folder;
  for (const OptionSpec& option : Options()) {
    // With group 0, the AND below is zero for every command, so the expectation would require
    // every command to refuse the option. Such options are skipped.
    if (option.group == 0) continue;
    std::vector<std::string> takers;
    for (const CommandSpec& command : Commands()) {
      if ((command.takes & option.group) != 0) takers.emplace_back(command.name);
    }
    for (const CommandSpec& command : Commands()) {
      std::vector<std::string> args{std::string(command.name)};
      // The operands are filled in so that the command's own operand check passes and only the
      // option can cause a refusal; TwoFiles passes the same path twice.
      if (command.operands == Operands::OneFile) args.push_back(folder.File("settings.json", "{}"));
      if (command.operands == Operands::Assignments) args.push_back("soundOn=true");
      if (command.operands == Operands::TwoFiles) args.insert(args.end(), 2, folder.File("settings.json", "{}"));
      args.emplace_back(option.name);
      // Each option that needs a value gets one in range, so a refusal can only come from its
      // placement. "--index" and "--wait" get "1", "--save" gets a path in the folder, "--count"
      // gets "1" and "--layout" gets "us". Any other option with a non-empty value gets a device
      // path.
      if (option.name == "--index" || option.name == "--wait") args.push_back("1");
      else if (option.name == "--save") args.push_back((folder.path() / "profile.json").string());
      else if (option.name == "--count") args.push_back("1");
      else if (option.name == "--layout") args.push_back("us");
      else if (!option.value.empty()) args.push_back("/dev/hidraw9");
      SCOPED_TRACE(std::string(command.name) + " " + std::string(option.name));
      VirtualAccess access;
      const CliResult r = RunCliWith(access, args);
      // A refusal is recognised only by the phrase "only with" in the error text.
      const bool refused = r.err.find("only with") != std::string::npos;
      // The help command counts as taking every option, so it must never refuse one.
      const bool takes = (command.takes & option.group) != 0 || command.operands == Operands::HelpTopic;
      EXPECT_EQ(refused, !takes) << r.err;
      // Accepted runs may go on to use the virtual reader, so only refusals get the stricter
      // checks below.
      if (!refused) continue;
      EXPECT_EQ(r.code, EXIT_BAD_INPUT);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(access.reader.openAttempts(), 0);
      // An option with its own misplaced message is not checked for its name or for a list of
      // takers.
      if (option.misplaced != nullptr) continue;  // its own words, not a list
      EXPECT_NE(r.err.find(std::string(option.name)), std::string::npos) << r.err;
      for (const std::string& taker : takers) EXPECT_NE(r.err.find(taker), std::string::npos) << taker << " in " << r.err;
    }
  }
}

// The parser knows the options from the command table alone: each is recorded where its row says,
// with the group it belongs to, wherever it stands.
TEST(Usage, TheParserRecordsEachOptionOfTheTable) {
  // Each case holds the argument list, a predicate on the parsed fields, the exact groups expected
  // in given, and an error fragment.
  struct Case {
    std::vector<std::string> args;
    std::function<bool(const CliArguments&)> recorded;
    unsigned given;
    const char* error;  // part of the message, or "" for none
  };
  // Index runs from 1 to 65535 and defaults to 1 when not given; wait takes whole seconds from 0
  // to 86400. Two selectors, even the same one with the same value, give "one way only". An empty
  // "--path=" still records CHOOSE in given.
  const Case cases[] = {
      {{"--index", "3", "read"}, [](const CliArguments& a) { return a.indexGiven && a.index == 3; }, takes::CHOOSE, ""},
      {{"read", "--path=/dev/hidraw2"}, [](const CliArguments& a) { return a.path == "/dev/hidraw2" && !a.indexGiven && a.index == 1; },
       takes::CHOOSE, ""},
      {{"read", "--serial", "SN-7", "--verbose"}, [](const CliArguments& a) { return a.serial == "SN-7" && a.verbose; },
       takes::CHOOSE | takes::VERBOSE, ""},
      {{"read", "--save", "p.json"}, [](const CliArguments& a) { return a.save == "p.json"; }, takes::SAVE, ""},
      {{"watch", "f", "--include-present", "--poll", "--json"},
       [](const CliArguments& a) { return a.includePresent && a.poll && a.json && a.operands == std::vector<std::string>{"f"}; },
       takes::INCLUDE_PRESENT | takes::POLL | takes::JSON, ""},
      {{"--all", "write", "f", "--no-verify"}, [](const CliArguments& a) { return a.all && a.noVerify && a.command == "write"; },
       takes::ALL | takes::NO_VERIFY, ""},
      {{"-h"}, [](const CliArguments& a) { return a.help && a.command.empty(); }, 0, ""},
      {{"--version"}, [](const CliArguments& a) { return a.version; }, 0, ""},
      {{"--completion-words"}, [](const CliArguments& a) { return a.completionWords; }, 0, ""},
      {{"read", "--path="}, [](const CliArguments&) { return true; }, takes::CHOOSE, "--path needs a device path"},
      {{"read", "--serial="}, [](const CliArguments&) { return true; }, takes::CHOOSE, "--serial needs a serial number"},
      {{"read", "--save="}, [](const CliArguments&) { return true; }, takes::SAVE, "--save needs a file name"},
      {{"--index", "70000", "read"}, [](const CliArguments&) { return true; }, takes::CHOOSE, "from 1 to 65535, not \"70000\""},
      {{"write", "f", "--wait", "90"}, [](const CliArguments& a) { return a.waitSeconds == 90; }, takes::WAIT, ""},
      {{"--wait=86400", "read"}, [](const CliArguments& a) { return a.waitSeconds == 86400; }, takes::WAIT, ""},
      {{"read", "--wait", "86401"}, [](const CliArguments&) { return true; }, takes::WAIT, "from 0 to 86400, not \"86401\""},
      {{"read", "--wait", "1.5"}, [](const CliArguments&) { return true; }, takes::WAIT, "from 0 to 86400, not \"1.5\""},
      {{"read", "--wait="}, [](const CliArguments&) { return true; }, takes::WAIT, "from 0 to 86400, not \"\""},
      {{"--index", "2", "--serial", "S", "read"}, [](const CliArguments&) { return true; }, takes::CHOOSE, "one way only"},
      // The same selector twice would leave one of the two readers silently unchosen.
      {{"--serial", "A", "--serial", "B", "read"}, [](const CliArguments&) { return true; }, takes::CHOOSE, "one way only"},
      {{"--path=/dev/hidraw1", "read", "--path", "/dev/hidraw2"}, [](const CliArguments&) { return true; }, takes::CHOOSE, "one way only"},
      {{"--index", "1", "--index", "1", "read"}, [](const CliArguments&) { return true; }, takes::CHOOSE, "one way only"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    // Parsing alone is tested here: no access object is involved.
    const CliArguments parsed = ParseCliArguments(c.args);
    EXPECT_TRUE(c.recorded(parsed));
    // The comparison is exact, so each option may add only its own group; "-h", "--version" and
    // "--completion-words" add none.
    EXPECT_EQ(parsed.given, c.given);
    // An empty fragment, whose first character is the terminating NUL, means no error may be
    // reported.
    if (*c.error == '\0') {
      EXPECT_EQ(parsed.error, "");
    } else {
      EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
  }
}

// Covers no arguments, an unknown command, missing or extra operands, an option the command does
// not take, an unknown option, an index that is zero, not a number, too large, negative or missing
// its value, and help on an unknown topic.
TEST(Usage, FaultsAreBadInputAndTouchNoReader) {
  const std::vector<std::vector<std::string>> faults = {
      {},
      {"frob"},
      {"write"},
      {"show", "a", "b"},
      {"read", "extra"},
      {"defaults", "--include-present"},
      {"read", "--bogus"},
      {"--index", "0", "read"},
      {"--index", "x", "read"},
      {"--index", "65536", "read"},
      {"--index", "-1", "read"},
      {"read", "--index"},
      {"help", "frob"},
  };
  for (const auto& args : faults) {
    std::string line;
    for (const auto& a : args) line += a + " ";
    SCOPED_TRACE(line);
    VirtualAccess access;
    const CliResult r = RunCliWith(access, args);
    EXPECT_EQ(r.code, EXIT_BAD_INPUT);
    EXPECT_EQ(r.out, "");
    // Every message carries the program-name prefix.
    EXPECT_NE(r.err.find("card-setup-cli: "), std::string::npos) << r.err;
    EXPECT_EQ(access.reader.openAttempts(), 0);
  }
}

TEST(ListCommand, ShowsIndexAndPathAndFlagsInterfacesThatCannotBeOpened) {
  VirtualAccess access;
  access.listed = {Listed("/dev/hidraw3", 1), Listed("/dev/hidraw7", 2), Listed("/dev/hidraw5", 0)};
  const CliResult r = RunCliWith(access, {"list"});
  EXPECT_EQ(r.code, EXIT_DONE);
  // Entries print in the order they are listed, not sorted by path. The one listed with 0 shows
  // "-" and is flagged as one that cannot be opened.
  EXPECT_NE(r.out.find("1  /dev/hidraw3\n2  /dev/hidraw7\n-  /dev/hidraw5  (cannot be opened"), std::string::npos) << r.out;

  access.listed = {Listed("/dev/hidraw5", 0)};
  const CliResult refused = RunCliWith(access, {"list"});
  // When only an unopenable interface is listed, it is still printed on stdout, but the run exits
  // EXIT_NO_READER with "no reader found" on stderr.
  EXPECT_EQ(refused.code, EXIT_NO_READER);
  EXPECT_NE(refused.out.find("/dev/hidraw5"), std::string::npos);
  EXPECT_NE(refused.err.find("no reader found"), std::string::npos);

  access.listed.clear();
  // An empty listing gives EXIT_NO_READER too.
  EXPECT_EQ(RunCliWith(access, {"list"}).code, EXIT_NO_READER);
}

TEST(ListCommand, TheVirtualReaderIsTheOnlyOne) {
  ScopedVariable choice(READER_VARIABLE, VIRTUAL_READER_VALUE);
  const auto readers = MakeReaderDirectoryFromEnvironment();
  const CliResult r = RunCliWith(*readers, {"list"});
  EXPECT_EQ(r.code, EXIT_DONE);
  // Exact equality: the directory built from the environment lists one line, the virtual reader,
  // and nothing else.
  EXPECT_EQ(r.out, "1  virtual reader (CARD_SETUP_READER=virtual)\n");
}

}  // namespace
}  // namespace cardsetup::cli_testing

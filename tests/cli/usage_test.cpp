// Help, command-line faults and `list`.
#include <gtest/gtest.h>

#include "cli/exit_codes.h"
#include "cli/reader_access.h"
#include "cli_fixture.h"
#include "link/transport_factory.h"

namespace cardsetup::cli_testing {
namespace {

const char* const kCommands[] = {"list", "read", "defaults", "write", "show", "help"};

TEST(Help, EveryCommandHasItsOwnHelpAndTouchesNoReader) {
  for (const char* command : kCommands) {
    SCOPED_TRACE(command);
    VirtualAccess access;
    const CliResult asOption = RunCliWith(access, {command, "--help"});
    EXPECT_EQ(asOption.code, EXIT_DONE);
    EXPECT_EQ(asOption.out.rfind("Usage: card-setup-cli ", 0), 0u) << asOption.out;
    EXPECT_NE(asOption.out.find(std::string(" ") + command), std::string::npos) << asOption.out;
    EXPECT_EQ(asOption.err, "");
    const CliResult asCommand = RunCliWith(access, {"help", command});
    EXPECT_EQ(asCommand.code, EXIT_DONE);
    EXPECT_EQ(asCommand.out, asOption.out);
    EXPECT_EQ(access.reader.openAttempts(), 0);
  }
}

TEST(Help, OverviewNamesEveryCommandAndExitStatus) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"help"}, std::vector<std::string>{"--help"}}) {
    VirtualAccess access;
    const CliResult r = RunCliWith(access, args);
    EXPECT_EQ(r.code, EXIT_DONE);
    for (const char* command : kCommands) EXPECT_NE(r.out.find(std::string("\n  ") + command), std::string::npos) << command;
    for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  ", "  4  "}) EXPECT_NE(r.out.find(status), std::string::npos);
  }
}

TEST(Usage, FaultsAreBadInputAndTouchNoReader) {
  const std::vector<std::vector<std::string>> faults = {
      {},
      {"frob"},
      {"write"},
      {"show", "a", "b"},
      {"read", "extra"},
      {"defaults", "--json"},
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
    EXPECT_NE(r.err.find("card-setup-cli: "), std::string::npos) << r.err;
    EXPECT_EQ(access.reader.openAttempts(), 0);
  }
}

TEST(ListCommand, ShowsIndexAndPathAndFlagsInterfacesThatCannotBeOpened) {
  VirtualAccess access;
  access.listed = {Listed("/dev/hidraw3", 1), Listed("/dev/hidraw7", 2), Listed("/dev/hidraw5", 0)};
  const CliResult r = RunCliWith(access, {"list"});
  EXPECT_EQ(r.code, EXIT_DONE);
  EXPECT_NE(r.out.find("1  /dev/hidraw3\n2  /dev/hidraw7\n-  /dev/hidraw5  (cannot be opened"), std::string::npos) << r.out;

  access.listed = {Listed("/dev/hidraw5", 0)};
  const CliResult refused = RunCliWith(access, {"list"});
  EXPECT_EQ(refused.code, EXIT_NO_READER);
  EXPECT_NE(refused.out.find("/dev/hidraw5"), std::string::npos);
  EXPECT_NE(refused.err.find("no reader found"), std::string::npos);

  access.listed.clear();
  EXPECT_EQ(RunCliWith(access, {"list"}).code, EXIT_NO_READER);
}

TEST(ListCommand, TheVirtualReaderIsTheOnlyOne) {
  ScopedVariable choice(READER_VARIABLE, VIRTUAL_READER_VALUE);
  EnvironmentReaderAccess access;
  const CliResult r = RunCliWith(access, {"list"});
  EXPECT_EQ(r.code, EXIT_DONE);
  EXPECT_EQ(r.out, "1  virtual reader (CARD_SETUP_READER=virtual)\n");
}

}  // namespace
}  // namespace cardsetup::cli_testing

// The table of exit statuses against what the program does: each status a command ends with is
// one the table gives that command, and the help and the manual page's section are written from
// the table, every status with its meaning.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_table.h"
#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "settings/profile.h"

namespace cardsetup::cli_testing {
namespace {

bool EndsWith(const ExitStatusSpec& status, std::string_view command) {
  const std::vector<std::string_view> commands = CommandsEndingWith(status);
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

TEST(ExitStatus, WhatACommandEndsWithIsWhatTheTableSaysOfIt) {
  TempFolder folder;
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  const std::string broken = folder.File("broken.txt", "CARD SETUP");
  const auto silent = [](VirtualAccess& access) { access.reader.faults.silent = true; };
  const auto refusing = [](VirtualAccess& access) { access.reader.model().status = 0x42; };
  const auto none = [](VirtualAccess&) {};
  struct Case {
    std::vector<std::string> args;
    std::function<void(VirtualAccess&)> setUp;
    int code;
  };
  const Case cases[] = {
      {{"help"}, none, EXIT_DONE},
      {{"show", broken}, none, EXIT_BAD_INPUT},
      {{"list", "--all"}, none, EXIT_BAD_INPUT},
      {{"list"}, [](VirtualAccess& access) { access.listed.clear(); }, EXIT_NO_READER},  // nothing listed
      {{"watch", profile}, none, EXIT_NO_READER},  // no way to hear of readers plugged in
      {{"read"}, silent, EXIT_LINK_FAILED},
      {{"set", "soundOn=false"}, refusing, EXIT_READER_STATUS},
      {{"verify", profile}, none, EXIT_VERIFY_FAILED},  // the reader holds another record
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    VirtualAccess access;
    c.setUp(access);
    const CliResult r = RunCliWith(access, c.args);
    ASSERT_EQ(r.code, c.code) << r.err;
    const ExitStatusSpec* status = FindExitStatus(r.code);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(EndsWith(*status, c.args[0]));
  }
  // Only the commands that stop between exchanges end with a stop of their own, and test, which
  // waits for cards until Ctrl-C.
  for (const CommandSpec& command : Commands()) {
    const bool stops = command.stopsBetweenExchanges || command.name == "test";
    EXPECT_EQ(EndsWith(*FindExitStatus(EXIT_INTERRUPTED), command.name), stops) << command.name;
    EXPECT_EQ(EndsWith(*FindExitStatus(EXIT_TERMINATED), command.name), stops) << command.name;
  }
  for (const ExitStatusSpec& status : ExitStatuses()) {
    for (const std::string_view name : status.commands) EXPECT_NE(FindCommand(name), nullptr) << name;
  }
}

TEST(ExitStatus, TheHelpAndTheManualPageListEveryStatusFromTheTable) {
  VirtualAccess access;
  const std::string help = RunCliWith(access, {"help"}).out;
  const CliResult section = RunCliWith(access, {"--exit-status-section"});
  ASSERT_EQ(section.code, EXIT_DONE);
  EXPECT_EQ(section.out.rfind("[EXIT STATUS]\n", 0), 0u) << section.out;
  for (const ExitStatusSpec& status : ExitStatuses()) {
    SCOPED_TRACE(status.status);
    EXPECT_NE(help.find("\n  " + std::to_string(status.status) + "  " + status.meaning + "\n"), std::string::npos) << help;
    std::string commands;
    for (const std::string_view name : CommandsEndingWith(status)) commands += (commands.empty() ? "" : ", ") + std::string(name);
    if (EveryCommand(status)) commands = "every one";
    std::string meaning;  // as the page writes it, its hyphens escaped
    for (const char c : std::string(status.meaning)) meaning += c == '-' ? std::string("\\-") : std::string(1, c);
    const std::string entry = ".TP\n.B " + std::to_string(status.status) + "\n" + meaning + "\n.br\nCommands: " + commands + ".\n";
    EXPECT_NE(section.out.find(entry), std::string::npos) << entry << "\nin\n" << section.out;
  }
}

}  // namespace
}  // namespace cardsetup::cli_testing

#include "cli/command_table.h"

#include "cli/commands/commands.h"

namespace cardsetup {
namespace {

constexpr CommandSpec kCommands[] = {
    {"list", Operands::None, takes::JSON, RunList},
    {"read", Operands::None, takes::JSON | takes::SAVE | takes::CHOOSE | takes::VERBOSE, RunRead},
    {"defaults", Operands::None, takes::CHOOSE | takes::NO_VERIFY | takes::VERBOSE, RunDefaults},
    {"write", Operands::OneFile, takes::CHOOSE | takes::NO_VERIFY | takes::VERBOSE, RunWrite},
    {"set", Operands::Assignments, takes::CHOOSE | takes::NO_VERIFY | takes::VERBOSE, RunSet},
    {"show", Operands::OneFile, takes::JSON, RunShow},
    {"watch", Operands::OneFile, takes::INCLUDE_PRESENT | takes::VERBOSE, RunWatch},
    {"help", Operands::HelpTopic, 0, RunHelp},
};

}  // namespace

std::span<const CommandSpec> Commands() { return kCommands; }

const CommandSpec* FindCommand(std::string_view name) {
  for (const CommandSpec& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

unsigned GivenOptions(const CliArguments& args) {
  unsigned given = 0;
  if (args.json) given |= takes::JSON;
  if (!args.save.empty()) given |= takes::SAVE;
  if (args.indexGiven || !args.path.empty() || !args.serial.empty() || args.all) given |= takes::CHOOSE;
  if (args.noVerify) given |= takes::NO_VERIFY;
  if (args.includePresent) given |= takes::INCLUDE_PRESENT;
  if (args.verbose) given |= takes::VERBOSE;
  return given;
}

}  // namespace cardsetup

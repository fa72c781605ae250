// The command line split into command, operands and options.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cardsetup {

struct CliArguments {
  std::string command;  // empty when none was given
  std::vector<std::string> operands;
  bool json = false;
  bool help = false;
  std::uint16_t index = 1;  // which attached reader, from 1
  std::string error;        // what is wrong with the command line; empty when nothing is
};

// Options may stand anywhere: --help (-h), --json, --index N (or --index=N). "--" ends the options.
CliArguments ParseCliArguments(std::span<const std::string> args);

}  // namespace cardsetup

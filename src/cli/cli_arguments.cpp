#include "cli/cli_arguments.h"

#include <algorithm>
#include <limits>

namespace cardsetup {
namespace {

constexpr std::string_view kIndexOption = "--index";

// A reader index: decimal digits only, 1 to 65535.
bool ParseIndex(const std::string& text, std::uint16_t& index) {
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  const unsigned long value = std::stoul(text);
  if (value == 0 || value > std::numeric_limits<std::uint16_t>::max()) return false;
  index = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

CliArguments ParseCliArguments(std::span<const std::string> args) {
  CliArguments parsed;
  bool optionsEnded = false;
  auto fail = [&parsed](std::string why) {
    if (parsed.error.empty()) parsed.error = std::move(why);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (!isOption) {
      if (parsed.command.empty()) {
        parsed.command = arg;
      } else {
        parsed.operands.push_back(arg);
      }
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      parsed.help = true;
    } else if (arg == "--json") {
      parsed.json = true;
    } else if (arg == kIndexOption || arg.rfind(std::string(kIndexOption) + "=", 0) == 0) {
      std::string value;
      if (arg == kIndexOption) {
        if (i + 1 == args.size()) {
          fail("--index needs a number: the reader's index as 'list' shows it");
          continue;
        }
        value = args[++i];
      } else {
        value = arg.substr(kIndexOption.size() + 1);
      }
      if (!ParseIndex(value, parsed.index)) fail("--index takes a number from 1 to 65535, not \"" + value + "\"");
    } else {
      fail("unknown option \"" + arg + "\"");
    }
  }
  return parsed;
}

}  // namespace cardsetup

// The command line split into command, operands and options.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace cardsetup {

// The longest --wait: a day.
inline constexpr std::uint32_t MAX_WAIT_SECONDS = 24 * 60 * 60;

struct CliArguments {
  std::string command;  // empty when none was given
  std::vector<std::string> operands;
  bool json = false;
  bool help = false;
  bool version = false;
  bool completionWords = false;    // --completion-words, which the build asks for the shell completion
  bool exitStatusSection = false;  // --exit-status-section, which the build asks for the manual page
  bool verbose = false;
  bool all = false;             // every reader
  bool noVerify = false;        // no read-back after a write
  bool includePresent = false;  // watch: also the readers there at the start
  bool poll = false;            // watch: list the readers again and again instead of asking udev
  bool noHistory = false;       // send without keeping what the reader held in its history
  bool toOtherReader = false;   // restore: an entry taken from another reader
  std::uint16_t index = 1;      // which attached reader, from 1
  bool indexGiven = false;
  std::string path;    // --path: the reader at this device path
  std::string serial;  // --serial: the reader with this serial number
  std::string save;    // read --save: the profile file
  std::uint32_t waitSeconds = 0;  // --wait: how long to wait for a reader another card-setup program has
  std::string layout;  // test, keys --layout: the desk's keyboard layout, as "de" or "de:nodeadkeys"
  std::string settings;  // test --settings: the file of settings to decode with, instead of a reader's
  bool showNumbers = false;  // test: card numbers and names unmasked
  int count = 0;             // test --count: stop after this many cards; 0 for no limit
  unsigned given = 0;  // the groups of the options given (bits of `takes`, command_table.h)
  std::string error;   // what is wrong with the command line; empty when nothing is
};

// Options may stand anywhere, as --name VALUE or --name=VALUE; "--" ends the options. The
// options are those of the command table (Options(), command_table.h), each recorded as its row
// says; the ways of choosing readers exclude each other.
CliArguments ParseCliArguments(std::span<const std::string> args);

}  // namespace cardsetup

// `set NAME=VALUE`: the operands checked by the settings library (settings/setting_assignment.h),
// with the plain password read where the command line leaves it out, and the messages about them
// in the user's language.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "settings/setting_assignment.h"

namespace cardsetup {

struct SetOperands {
  std::vector<Assignment> assignments;  // in the order given, every password filled in
  std::string error;                    // names the setting at fault; empty when all are sound
  bool needsKeys = false;               // a plain password is among them
};

// Checks every NAME=VALUE, then reads a password given as "-" from standard input (`input`) or
// asks for a bare one on the terminal (password_input.h). An unknown name is answered with the
// name it is near to, if any. A password's value never appears in an error.
SetOperands ParseSetOperands(std::span<const std::string> operands, int input = 0);

// For the shell completion: "settings NAME:KIND ..." with every name `set` takes, KIND being "flag"
// for a setting that takes true or false and "value" for any other.
void PrintSettingWords(std::ostream& out);

}  // namespace cardsetup

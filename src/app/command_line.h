// The setup tool's own command line: --help and --version, answered before any window exists,
// so that they work over ssh, in scripts and for help2man, with no display at all.
#pragma once

#include <optional>

namespace cardsetup {

// The program's name on the command line and in its help.
inline constexpr char kProgramName[] = "card-setup";

// The desktop entry's id (org.cardsetup.CardSetup.desktop): window managers and docks group the
// window under the launcher that carries this id.
inline constexpr char kDesktopFileName[] = "org.cardsetup.CardSetup";

// Prints the help or the version to standard output when asked for, and returns the exit status
// the program should end with; an option it does not know, a missing value or an argument is
// refused with a message on standard error in the user's language, and status 1. Returns nothing
// when the program should go on and open its window. Qt's own options, such as -platform or
// -style, are accepted and left to QApplication. Call it before the QApplication is made: it needs
// none, nor a display.
std::optional<int> HandleCommandLine(int argc, char** argv);

}  // namespace cardsetup

// The reading password for `set` taken from standard input or asked for on the terminal, so that
// it need not stand on the command line, where other users see it (/proc/PID/cmdline) and the
// shell keeps it in its history.
#pragma once

#include <QtGlobal>
#include <string>

#include "settings/setting_assignment.h"

namespace cardsetup {

// Asks for the password on the terminal, without echo.
inline constexpr const char* PASSWORD_PROMPT =
    QT_TRANSLATE_NOOP("cardsetup::cli", "Reading password (12 hex digits, not shown): ");

// The plain password an assignment left for the program to read, into `password`: from `input`
// (standard input, for "password=-"), one line with the blanks around it dropped; or asked for on
// the terminal without echo (a bare "password", and "password=-" when `input` is a terminal).
// False, with `error` set and `password` wiped, when no password could be read. What was read
// appears in no message; no other copy of it is left behind, and the caller wipes `password`
// once it is done with it (settings/secret_wipe.h).
//
// At the terminal the echo is back on however the wait ends: a line, an error, an exception, or
// SIGINT, SIGTERM, SIGHUP or SIGQUIT, which then go on to do what they would have done. Ctrl-Z
// (SIGTSTP) puts the terminal back before the program stops; when it is continued (SIGCONT) the
// echo goes off again and the prompt is shown again.
bool ReadPlainPassword(PasswordFrom from, std::string& password, std::string& error, int input = 0);

}  // namespace cardsetup

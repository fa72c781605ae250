// The reading password for `set` taken from standard input or asked for on the terminal, so that
// it need not stand on the command line, where other users see it (/proc/PID/cmdline) and the
// shell keeps it in its history.
#pragma once

#include <QtGlobal>
#include <optional>
#include <string>

#include "settings/setting_assignment.h"

namespace cardsetup {

// Asks for the password on the terminal, without echo.
inline constexpr const char* PASSWORD_PROMPT =
    QT_TRANSLATE_NOOP("cardsetup::cli", "Reading password (12 hex digits, not shown): ");

// The plain password an assignment left for the program to read: from `input` (standard input,
// for "password=-"), one line with the blanks around it dropped; or asked for on the terminal
// without echo (a bare "password", and "password=-" when `input` is a terminal). Nothing, with
// `error` set, when no password could be read. What was read appears in no message.
std::optional<std::string> ReadPlainPassword(PasswordFrom from, std::string& error, int input = 0);

}  // namespace cardsetup

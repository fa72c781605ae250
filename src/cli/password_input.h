// The reading password for `set` taken from standard input or asked for on the terminal, so that
// it need not stand on the command line, where other users see it (/proc/PID/cmdline) and the
// shell keeps it in its history.
#pragma once

#include <QtGlobal>
#include <optional>
#include <string>

namespace cardsetup {

// Asks for the password on the terminal, without echo.
inline constexpr const char* PASSWORD_PROMPT =
    QT_TRANSLATE_NOOP("cardsetup::cli", "Reading password (12 hex digits, not shown): ");

// "password=-" reads the password from `input` (standard input): one line, blanks around it
// dropped. A bare "password" asks for it on the terminal without echo, as does "password=-" when
// `input` is a terminal. Returns "password=" and what was read for these two forms, and any other
// assignment as it is; nothing, with `error` set, when no password could be read. What was read
// appears in no message.
std::optional<std::string> ResolvePasswordInput(const std::string& assignment, std::string& error, int input = 0);

}  // namespace cardsetup

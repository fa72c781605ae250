// Text from outside the program (a reader's names and serial number, a device path, a member name
// from a file) as it may be shown in a terminal or a menu: characters that steer a terminal or turn
// the direction of the text are written out visibly instead.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace cardsetup {

// The text with every control character (C0 including tab and newline, DEL, C1 U+0080-U+009F)
// written as "\x1B" and every bidirectional override or isolate (U+202A-U+202E, U+2066-U+2069) as
// "\u202E"; everything else as it is. UTF-8 in and out; a byte that is not UTF-8 becomes U+FFFD.
std::string PrintableText(std::string_view utf8);
QString PrintableText(const QString& text);

}  // namespace cardsetup

// How the form's texts become record bytes and back.
#pragma once

#include <cstddef>
#include <cstdint>

#include <QString>

namespace cardsetup {

// The byte a sentinel character that has no single-byte (Latin-1) form is stored as.
inline constexpr std::uint8_t UNREPRESENTABLE_CHAR = '?';

// Reads a decimal number the way the C library's atol does (leading blanks, an optional sign,
// digits up to the first non-digit, no digits gives 0, a value beyond the 32-bit range saturates)
// and keeps its low 8 bits: "300" gives 44, "-1" gives 255.
std::uint8_t NumberFromText(const QString& text);

// True when the text is a plain decimal number from 0 to 255: ASCII digits only, with blanks
// around them and leading zeros allowed ("0044", " 7 "). Anything else ("", "-1", "300", "1O",
// "+5", "4 4") is not a number a byte field can take.
bool IsByteNumberText(const QString& text);

// The first character of the text as one byte; an empty text gives 0. A character outside
// Latin-1 gives UNREPRESENTABLE_CHAR.
std::uint8_t CharFromText(const QString& text);

// Turns the first count characters of text into count/2 bytes, two characters a byte, high nibble
// first (the password: 12 characters, 6 bytes). Letters are taken in either case; a character that is not a hex digit, and every position
// past the end of a shorter text, counts as F.
void HexToBytes(const QString& text, std::size_t count, std::uint8_t* bytes);

// True when the text is exactly count hex digits, letters in either case (the password: 12).
bool IsHexDigitsText(const QString& text, std::size_t count);

// The bytes as BytesToHex (settings/hex_text.h) writes them, as a form text: the password field's
// form of the password.
QString HexFromBytes(const std::uint8_t* bytes, std::size_t count);

// A byte as plain decimal, or padded with zeros to four digits.
QString TextFromNumber(std::uint8_t value);
QString TextFromNumberPadded4(std::uint8_t value);

// A byte as a one-character text (its Latin-1 character); 0 gives an empty text.
QString TextFromChar(std::uint8_t value);

}  // namespace cardsetup

// Bytes as hexadecimal text, the way the settings file, profiles, `set`, the reports and the
// sealing key's settings spell them: two digits a byte, high nibble first, capital letters when
// written and either case when read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cardsetup {

// The value of one hex digit of either case; -1 for any other character.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The capital hex digit of a value from 0 to 15 (higher bits are ignored).
constexpr char HexDigit(unsigned value) { return "0123456789ABCDEF"[value & 0x0F]; }

// Exactly 2 * bytes.size() hex digits and nothing else (no spaces, no "0x") into `bytes`. False
// otherwise, with `bytes` partly written.
constexpr bool ParseHexBytes(std::string_view text, std::span<std::uint8_t> bytes) {
  if (text.size() != 2 * bytes.size()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

// The bytes as capital hex digits, two a byte.
std::string BytesToHex(std::span<const std::uint8_t> bytes);

// One byte by its code: "0x" and two capital digits ("0x25").
std::string ByteCode(std::uint8_t byte);

}  // namespace cardsetup

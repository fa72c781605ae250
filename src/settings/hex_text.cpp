/*
 * Writes bytes as capital hex text, two digits a byte, and one byte as a code with a "0x" prefix.
 */
#include "settings/hex_text.h"

#include <cstddef>

namespace cardsetup {

std::string BytesToHex(std::span<const std::uint8_t> bytes) {
  std::string text(2 * bytes.size(), '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text[2 * i] = HexDigit(bytes[i] >> 4);
    text[2 * i + 1] = HexDigit(bytes[i]);
  }
  return text;
}

std::string ByteCode(std::uint8_t byte) { return "0x" + BytesToHex({&byte, 1}); }

}  // namespace cardsetup

// Single-block DES (FIPS 46-3), electronic code book, no padding.
#pragma once

#include <cstdint>

namespace cardsetup {

inline constexpr int DES_ENCRYPT = 1;  // any other mode decrypts
inline constexpr int DES_DECRYPT = 0;

// Encrypts (mode 1) or decrypts (any other mode) the 8-byte block in place under the 8-byte key.
// The key's parity bits are ignored; no key is refused.
void DesBlock(std::uint8_t* block, const std::uint8_t* key, int mode);

}  // namespace cardsetup

// Reference DES from nettle, for checking our own routine against an independent one.
#pragma once

#include <nettle/des.h>

#include <array>
#include <cstdint>

namespace cardsetup::reference {

using Block = std::array<std::uint8_t, 8>;

// nettle wants odd parity and reports weak keys; our DES ignores parity and accepts every key, so the
// key is given odd parity first and the weak-key result is ignored (nettle still sets the key).
inline Block NettleDes(const Block& in, const Block& key, bool encrypt) {
  Block oddKey{};
  des_fix_parity(oddKey.size(), oddKey.data(), key.data());
  des_ctx ctx{};
  (void)des_set_key(&ctx, oddKey.data());
  Block out{};
  if (encrypt) {
    des_encrypt(&ctx, out.size(), out.data(), in.data());
  } else {
    des_decrypt(&ctx, out.size(), out.data(), in.data());
  }
  return out;
}

}  // namespace cardsetup::reference

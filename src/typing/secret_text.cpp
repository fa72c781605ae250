/*
 * Provides the wiping and the UTF-8 conversions behind the secret text types. WipeBytes clears
 * memory through WipeSecret, and both converters build their results directly in wiping strings.
 */
#include "typing/secret_text.h"

#include <cstddef>
#include <span>

#include "settings/secret_wipe.h"

namespace cardsetup {

void WipeBytes(void* data, std::size_t size) {
  // A null or empty range is left untouched, so an empty allocation or string may be passed.
  if (data == nullptr || size == 0) return;
  WipeSecret(std::span<std::byte>(static_cast<std::byte*>(data), size));
}

void AppendUtf8(SecretUtf8& out, char32_t c) {
  // Surrogates and values beyond U+10FFFF have no UTF-8 form and are replaced. Example: U+00E9 is
  // below 0x800 and becomes 0xC3 0xA9.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

SecretUtf8 Utf8Of(std::u32string_view text) {
  SecretUtf8 out;
  out.reserve(text.size() * 4);  // one block, so that no shorter copy is left behind unwiped
  for (const char32_t c : text) AppendUtf8(out, c);
  return out;
}

SecretText TextOfUtf8(std::string_view utf8) {
  SecretText text;
  text.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte sets the sequence length; a stray continuation byte or a lead above 0xF7 gives
    // 0.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    // A truncated or broken sequence yields one U+FFFD and advances by a single byte, so the next
    // byte is tried as a new lead.
    bool sound = length != 0 && i + static_cast<std::size_t>(length) <= utf8.size();
    for (int k = 1; sound && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      sound = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    text += sound ? c : U'\uFFFD';
    i += sound ? static_cast<std::size_t>(length) : 1;
  }
  return text;
}

}  // namespace cardsetup

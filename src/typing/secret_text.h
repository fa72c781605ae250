// Text that came from a card: kept in memory that is wiped before it is given back, so that a
// card number does not linger in freed heap blocks after a test is over.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cardsetup {

// Overwrites the bytes with zeros in a way the compiler keeps.
void WipeBytes(void* data, std::size_t size);

// An allocator that wipes every block before it frees it.
template <typename T>
struct WipingAllocator {
  using value_type = T;
  WipingAllocator() noexcept = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) noexcept {
    WipeBytes(p, n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }
  friend bool operator==(const WipingAllocator&, const WipingAllocator&) { return true; }
};

// Characters as Unicode code points. A short text lives inside the object itself rather than on
// the heap: SecretText wipes that too when it goes.
using SecretBase = std::basic_string<char32_t, std::char_traits<char32_t>, WipingAllocator<char32_t>>;

class SecretText : public SecretBase {
 public:
  using SecretBase::SecretBase;
  SecretText() = default;
  SecretText(const SecretBase& text) : SecretBase(text) {}
  SecretText(const SecretText&) = default;
  SecretText(SecretText&&) noexcept = default;
  SecretText& operator=(const SecretText&) = default;
  SecretText& operator=(SecretText&&) noexcept = default;
  ~SecretText() { WipeBytes(data(), capacity() * sizeof(char32_t)); }
};

// The same for UTF-8, as it is written out.
using SecretUtf8Base = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

class SecretUtf8 : public SecretUtf8Base {
 public:
  using SecretUtf8Base::SecretUtf8Base;
  SecretUtf8() = default;
  SecretUtf8(const SecretUtf8&) = default;
  SecretUtf8(SecretUtf8&&) noexcept = default;
  SecretUtf8& operator=(const SecretUtf8&) = default;
  SecretUtf8& operator=(SecretUtf8&&) noexcept = default;
  ~SecretUtf8() { WipeBytes(data(), capacity()); }
  std::string_view view() const { return {data(), size()}; }
};

// A text as UTF-8; a code point that is none (a surrogate, beyond U+10FFFF) becomes U+FFFD.
SecretUtf8 Utf8Of(std::u32string_view text);
void AppendUtf8(SecretUtf8& out, char32_t c);

// UTF-8 as code points; a byte that is not UTF-8 becomes U+FFFD.
SecretText TextOfUtf8(std::string_view utf8);

}  // namespace cardsetup

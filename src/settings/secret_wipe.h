// Wiping memory that held a plain reading password once it is no longer needed (after sealing, or
// after a failed read), in a way the compiler may not leave out as a dead store.
#pragma once

#include <cstddef>
#include <span>
#include <string>

class QString;

namespace cardsetup {

// Zeroes the bytes.
void WipeSecret(std::span<std::byte> bytes);

template <typename T, std::size_t N>
void WipeSecret(std::span<T, N> items) {
  WipeSecret(std::span<std::byte>(std::as_writable_bytes(items)));
}

// Zeroes the characters, then leaves the string empty (its buffer kept).
void WipeSecret(std::string& text);

// A text that holds a secret, wiped when it goes (however the scope is left).
class SecretString {
 public:
  SecretString() = default;
  ~SecretString() { WipeSecret(text); }
  SecretString(const SecretString&) = delete;
  SecretString& operator=(const SecretString&) = delete;

  std::string text;
};

// Zeroes the characters when this text alone holds them, then leaves it empty. Qt shares the data
// of copies: characters another QString (a line edit's, say) still holds are not touched, only let
// go; and what Qt copied inside itself (a line edit's undo steps) is out of reach.
void WipeSecret(QString& text);

}  // namespace cardsetup

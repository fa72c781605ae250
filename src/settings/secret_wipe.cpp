#include "settings/secret_wipe.h"

#include <string.h>  // explicit_bzero

#include <QString>

namespace cardsetup {

void WipeSecret(std::span<std::byte> bytes) {
  if (!bytes.empty()) ::explicit_bzero(bytes.data(), bytes.size());
}

void WipeSecret(std::string& text) {
  WipeSecret(std::as_writable_bytes(std::span(text.data(), text.size())));
  text.clear();
}

void WipeSecret(QString& text) {
  if (!text.isDetached() || text.isEmpty()) {
    text.clear();  // let go of what another text still holds
    return;
  }
  WipeSecret(std::as_writable_bytes(std::span(text.data(), static_cast<std::size_t>(text.size()))));
  text.resize(0);  // its buffer kept, zeroed, until the text goes
}

}  // namespace cardsetup

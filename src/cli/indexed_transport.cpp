/*
 * Shifts reader indices so that index 1 reaches `first_`: with `first_` 3, index 2 opens the inner
 * transport's index 4, and `first_` 0 opens nothing.
 */
#include "cli/indexed_transport.h"

#include <limits>

namespace cardsetup {

HidHandle IndexedTransport::OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) {
  if (index == 0 || first_ == 0) return NO_DEVICE;
  const unsigned long shifted = static_cast<unsigned long>(first_) + index - 1;
  if (shifted > std::numeric_limits<std::uint16_t>::max()) return NO_DEVICE;
  return inner().OpenHidDevice(vendorId, productId, static_cast<std::uint16_t>(shifted));
}

}  // namespace cardsetup

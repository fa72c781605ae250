/*
 * Wraps each character of plain text as an arrival with no key code and no time.
 */
#include "typing/key_arrival.h"

namespace cardsetup {

KeyArrivals ArrivalsOfText(std::u32string_view text) {
  KeyArrivals arrivals;
  arrivals.reserve(text.size());
  for (const char32_t c : text) arrivals.push_back(KeyArrival{c, std::nullopt, std::nullopt});
  return arrivals;
}

}  // namespace cardsetup

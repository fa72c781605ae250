// What arrived from the reader, key by key, as the desk's keyboard handling turned it into text.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "typing/secret_text.h"

namespace cardsetup {

// The key the reader pressed, where the desk tells it: its XKB key code (the evdev code + 8, what
// QKeyEvent::nativeScanCode() gives under X11 and Wayland) and whether Shift was held.
struct PressedKey {
  std::uint32_t keycode = 0;
  bool shift = false;

  friend bool operator==(const PressedKey&, const PressedKey&) = default;
};

struct KeyArrival {
  char32_t character = 0;          // what the desk typed; 0 when the key typed nothing (a dead key)
  std::optional<PressedKey> key;   // where known
  std::optional<std::int64_t> atMs;  // when it arrived, in milliseconds from any fixed point, where known
};

// The arrivals of one card, wiped when they go.
using KeyArrivals = std::vector<KeyArrival, WipingAllocator<KeyArrival>>;

// Arrivals of text alone, with no key codes or times: what a pipe gives.
KeyArrivals ArrivalsOfText(std::u32string_view text);

}  // namespace cardsetup

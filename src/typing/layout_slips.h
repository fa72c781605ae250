// Where the desk's keyboard layout is not the one the reader types for, seen from the keys
// themselves: a key that arrived with its code and typed another character than the US layout has
// on it. Arrivals without their key tell nothing here.
#pragma once

#include <vector>

#include "settings/settings_text.h"
#include "typing/key_arrival.h"
#include "typing/secret_text.h"

namespace cardsetup {

struct LayoutSlip {
  char32_t meant = 0;    // what the US layout types for the key (Shift as it was held)
  char32_t arrived = 0;  // what the desk typed; 0 for nothing (a dead key)
};

// Card characters: wiped when they go.
using LayoutSlips = std::vector<LayoutSlip, WipingAllocator<LayoutSlip>>;

// Each pair of meant and arrived once, in the order they came.
LayoutSlips FindLayoutSlips(const KeyArrivals& arrivals);

// "This desk's keyboard layout is not the one the reader types for: ';' arrived as 'ö'", with the
// first slip that is neither a letter nor a digit, or with the first of all when `shown`; "...:
// letters or digits arrived changed" when those are all there are and they are not shown. Empty
// for no slip.
SettingsText LayoutSlipText(const LayoutSlips& slips, bool shown);

}  // namespace cardsetup

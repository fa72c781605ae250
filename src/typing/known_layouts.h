// The keyboard layouts and variants xkb-data knows (its evdev rules), as libxkbregistry lists them.
#pragma once

#include <string>
#include <vector>

#include "typing/keyboard_layout.h"

namespace cardsetup {

struct KnownLayout {
  LayoutName name;
  std::string description;  // "German (no dead keys)", in English as xkb-data writes it
};

// Every layout by its name, each followed by its variants; empty when xkb-data cannot be read.
const std::vector<KnownLayout>& KnownLayouts();

bool IsKnownLayout(const LayoutName& name);

}  // namespace cardsetup

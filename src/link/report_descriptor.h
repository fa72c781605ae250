// Report lengths from a HID report descriptor, counted the way the Windows HID driver counts them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace cardsetup {

struct ReportLengths {
  // Largest report of each kind in bytes plus one for the report id byte (also when the device
  // numbers no reports); 0 when the descriptor declares no report of that kind.
  std::uint16_t input = 0;
  std::uint16_t output = 0;
  std::uint16_t feature = 0;
  bool numbered = false;  // the descriptor uses report ids
};

// Walks the descriptor's items. A truncated item, a reserved item type, unbalanced collections or
// Push/Pop, a report id of 0 or above 255, or a report too large for a 16-bit length make the
// descriptor malformed: the result is then empty.
std::optional<ReportLengths> ParseReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace cardsetup

// Report lengths from a HID report descriptor, counted the way the Windows HID driver counts them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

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

// What a top-level collection is for, e.g. page 0x01 usage 0x06 for a keyboard. A collection
// opened without a usage has page and usage 0.
struct CollectionUsage {
  std::uint16_t usagePage = 0;
  std::uint16_t usage = 0;
  friend bool operator==(const CollectionUsage&, const CollectionUsage&) = default;
};

// One report of one kind: its id (0 when the descriptor numbers no reports) and its length in
// bytes with the leading report id byte.
struct ReportSize {
  std::uint8_t id = 0;
  std::uint16_t length = 0;
  friend bool operator==(const ReportSize&, const ReportSize&) = default;
};

struct ReportDescriptorLayout {
  ReportLengths lengths;                        // as ParseReportDescriptor gives them
  std::vector<CollectionUsage> collections;     // top-level collections, in descriptor order
  std::vector<ReportSize> inputReports;         // by ascending id
  std::vector<ReportSize> outputReports;        // by ascending id
};

// The same walk as ParseReportDescriptor (and malformed in the same cases), keeping the top-level
// collections' usages and every input and output report's length.
std::optional<ReportDescriptorLayout> ParseReportDescriptorLayout(std::span<const std::uint8_t> descriptor);

}  // namespace cardsetup

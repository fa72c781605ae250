/*
 * Walks a HID report descriptor's items once. It keeps the global state (with push and pop), the
 * first local usage since the last main item, and the collection depth. Each Input, Output or
 * Feature item adds report size × report count bits to its report id's total in a 256-by-3 table,
 * and top-level collections are recorded with their page and usage. At the end the table becomes
 * per-kind lists of id and byte length, plus the largest length of each kind. A truncated item,
 * reserved type, unbalanced collection or push/pop, bad report id or oversized report rejects the
 * whole descriptor.
 */
#include "link/report_descriptor.h"

#include <algorithm>
#include <array>
#include <vector>

namespace cardsetup {
namespace {

// Item types and tags of the short items that matter here.
constexpr unsigned TYPE_MAIN = 0;
constexpr unsigned TYPE_GLOBAL = 1;
constexpr unsigned TYPE_LOCAL = 2;
constexpr unsigned MAIN_INPUT = 0x8;
constexpr unsigned MAIN_OUTPUT = 0x9;
constexpr unsigned MAIN_COLLECTION = 0xA;
constexpr unsigned MAIN_FEATURE = 0xB;
constexpr unsigned MAIN_END_COLLECTION = 0xC;
constexpr unsigned GLOBAL_USAGE_PAGE = 0x0;
constexpr unsigned GLOBAL_REPORT_SIZE = 0x7;
constexpr unsigned GLOBAL_REPORT_ID = 0x8;
constexpr unsigned GLOBAL_REPORT_COUNT = 0x9;
constexpr unsigned GLOBAL_PUSH = 0xA;
constexpr unsigned GLOBAL_POP = 0xB;
constexpr unsigned LOCAL_USAGE = 0x0;
constexpr std::uint8_t LONG_ITEM_PREFIX = 0xFE;

// The largest report whose length, with its id byte, still fits 16 bits.
constexpr std::uint64_t MAX_REPORT_BITS = 0xFFFEull * 8;

// The values index the inner table; KINDS also marks a main item that is not a report.
enum Kind { INPUT = 0, OUTPUT = 1, FEATURE = 2, KINDS = 3 };

struct GlobalState {
  std::uint32_t usagePage = 0;
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint32_t reportId = 0;
};

// present is kept apart from bits, so a report declared with zero bits is still listed.
struct ReportBits {
  bool present = false;
  std::uint64_t bits = 0;
};

using ReportTable = std::array<std::array<ReportBits, KINDS>, 256>;

// Rounds the bits up to bytes and adds the id byte even for id 0, e.g. 65 bits give 9 + 1 = 10.
std::uint16_t BytesWithId(const ReportBits& report) { return static_cast<std::uint16_t>((report.bits + 7) / 8 + 1); }

std::vector<ReportSize> SizesOf(const ReportTable& reports, Kind kind) {
  std::vector<ReportSize> sizes;
  for (std::size_t id = 0; id < reports.size(); ++id) {
    if (reports[id][kind].present) sizes.push_back({static_cast<std::uint8_t>(id), BytesWithId(reports[id][kind])});
  }
  return sizes;
}

// The largest report of the kind, or 0 when there is none.
std::uint16_t LengthOf(const std::vector<ReportSize>& sizes) {
  std::uint16_t largest = 0;
  for (const ReportSize& size : sizes) largest = std::max(largest, size.length);
  return largest;
}

}  // namespace

std::optional<ReportLengths> ParseReportDescriptor(std::span<const std::uint8_t> descriptor) {
  const auto layout = ParseReportDescriptorLayout(descriptor);
  if (!layout) return std::nullopt;
  return layout->lengths;
}

std::optional<ReportDescriptorLayout> ParseReportDescriptorLayout(std::span<const std::uint8_t> d) {
  ReportTable reports{};
  ReportDescriptorLayout layout;
  GlobalState global;
  // The first usage given since the last main item: a collection is named by it. A 4-byte usage
  // carries its own page; a shorter one takes the page in force when the main item comes.
  std::optional<std::uint32_t> firstUsage;
  bool firstUsageExtended = false;
  std::vector<GlobalState> pushed;
  unsigned depth = 0;
  bool numbered = false;

  std::size_t i = 0;
  while (i < d.size()) {
    const std::uint8_t prefix = d[i];
    if (prefix == LONG_ITEM_PREFIX) {  // long item: prefix, data size, tag, data; nothing here uses them
      // The subtractions are arranged so that none of them can wrap when near the end.
      if (d.size() - i < 3 || d.size() - i - 3 < d[i + 1]) return std::nullopt;
      i += 3 + d[i + 1];
      continue;
    }
    // A size code of 3 means 4 data bytes, not 3.
    const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
    const unsigned type = (prefix >> 2) & 3;
    const unsigned tag = prefix >> 4;
    if (d.size() - i - 1 < size) return std::nullopt;
    std::uint32_t value = 0;
    // Data bytes are little-endian.
    for (std::size_t b = 0; b < size; ++b) value |= static_cast<std::uint32_t>(d[i + 1 + b]) << (8 * b);
    i += 1 + size;

    switch (type) {
      case TYPE_MAIN: {
        Kind kind = KINDS;
        if (tag == MAIN_INPUT) kind = INPUT;
        else if (tag == MAIN_OUTPUT) kind = OUTPUT;
        else if (tag == MAIN_FEATURE) kind = FEATURE;
        else if (tag == MAIN_COLLECTION) {
          if (depth == 0) {
            CollectionUsage usage;
            if (firstUsage) {
              // A 4-byte usage carries its page in the high half, e.g. 0x000C0001 gives page 0x0C
              // and usage 0x01.
              usage.usagePage = static_cast<std::uint16_t>(firstUsageExtended ? *firstUsage >> 16 : global.usagePage);
              usage.usage = static_cast<std::uint16_t>(*firstUsage & 0xFFFF);
            }
            layout.collections.push_back(usage);
          }
          ++depth;
        } else if (tag == MAIN_END_COLLECTION) {
          if (depth == 0) return std::nullopt;
          --depth;
        }
        if (kind != KINDS) {
          // Before any Report ID item, reportId is 0, so the fields go to the unnumbered report.
          ReportBits& report = reports[global.reportId][kind];
          const std::uint64_t fieldBits = static_cast<std::uint64_t>(global.reportSize) * global.reportCount;
          // Keeps every report's total, with its id byte, within 16 bits.
          if (fieldBits > MAX_REPORT_BITS || report.bits + fieldBits > MAX_REPORT_BITS) return std::nullopt;
          report.bits += fieldBits;
          report.present = true;
        }
        // This reset runs after collection items too, so a collection never sees a usage given
        // before an earlier main item.
        firstUsage.reset();  // local items last until the next main item
        break;
      }
      case TYPE_GLOBAL:
        if (tag == GLOBAL_USAGE_PAGE) global.usagePage = value;
        else if (tag == GLOBAL_REPORT_SIZE) global.reportSize = value;
        else if (tag == GLOBAL_REPORT_COUNT) global.reportCount = value;
        else if (tag == GLOBAL_REPORT_ID) {
          // Report id 0 is reserved, and ids above 255 would fall outside the table.
          if (value == 0 || value > 255) return std::nullopt;
          global.reportId = value;
          numbered = true;
        } else if (tag == GLOBAL_PUSH) {
          pushed.push_back(global);
        } else if (tag == GLOBAL_POP) {
          if (pushed.empty()) return std::nullopt;
          global = pushed.back();
          pushed.pop_back();
        }
        break;
      case TYPE_LOCAL:
        // Only the first usage is kept; later ones until the next main item are ignored.
        if (tag == LOCAL_USAGE && !firstUsage) {
          firstUsage = value;
          firstUsageExtended = size == 4;
        }
        break;
      default:  // reserved item type
        return std::nullopt;
    }
  }
  if (depth != 0 || !pushed.empty()) return std::nullopt;

  layout.inputReports = SizesOf(reports, INPUT);
  layout.outputReports = SizesOf(reports, OUTPUT);
  layout.lengths.input = LengthOf(layout.inputReports);
  layout.lengths.output = LengthOf(layout.outputReports);
  layout.lengths.feature = LengthOf(SizesOf(reports, FEATURE));
  layout.lengths.numbered = numbered;
  return layout;
}

}  // namespace cardsetup

#include "link/report_descriptor.h"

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
constexpr unsigned GLOBAL_REPORT_SIZE = 0x7;
constexpr unsigned GLOBAL_REPORT_ID = 0x8;
constexpr unsigned GLOBAL_REPORT_COUNT = 0x9;
constexpr unsigned GLOBAL_PUSH = 0xA;
constexpr unsigned GLOBAL_POP = 0xB;
constexpr std::uint8_t LONG_ITEM_PREFIX = 0xFE;

// The largest report whose length, with its id byte, still fits 16 bits.
constexpr std::uint64_t MAX_REPORT_BITS = 0xFFFEull * 8;

enum Kind { INPUT = 0, OUTPUT = 1, FEATURE = 2, KINDS = 3 };

struct GlobalState {
  std::uint32_t reportSize = 0;
  std::uint32_t reportCount = 0;
  std::uint32_t reportId = 0;
};

struct ReportBits {
  bool present = false;
  std::uint64_t bits = 0;
};

std::uint16_t LengthOf(const std::array<std::array<ReportBits, KINDS>, 256>& reports, Kind kind) {
  bool any = false;
  std::uint64_t largest = 0;
  for (const auto& report : reports) {
    if (!report[kind].present) continue;
    any = true;
    largest = std::max(largest, (report[kind].bits + 7) / 8);
  }
  return any ? static_cast<std::uint16_t>(largest + 1) : 0;
}

}  // namespace

std::optional<ReportLengths> ParseReportDescriptor(std::span<const std::uint8_t> d) {
  std::array<std::array<ReportBits, KINDS>, 256> reports{};
  GlobalState global;
  std::vector<GlobalState> pushed;
  unsigned depth = 0;
  bool numbered = false;

  std::size_t i = 0;
  while (i < d.size()) {
    const std::uint8_t prefix = d[i];
    if (prefix == LONG_ITEM_PREFIX) {  // long item: prefix, data size, tag, data; nothing here uses them
      if (d.size() - i < 3 || d.size() - i - 3 < d[i + 1]) return std::nullopt;
      i += 3 + d[i + 1];
      continue;
    }
    const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
    const unsigned type = (prefix >> 2) & 3;
    const unsigned tag = prefix >> 4;
    if (d.size() - i - 1 < size) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t b = 0; b < size; ++b) value |= static_cast<std::uint32_t>(d[i + 1 + b]) << (8 * b);
    i += 1 + size;

    switch (type) {
      case TYPE_MAIN: {
        Kind kind = KINDS;
        if (tag == MAIN_INPUT) kind = INPUT;
        else if (tag == MAIN_OUTPUT) kind = OUTPUT;
        else if (tag == MAIN_FEATURE) kind = FEATURE;
        else if (tag == MAIN_COLLECTION) ++depth;
        else if (tag == MAIN_END_COLLECTION) {
          if (depth == 0) return std::nullopt;
          --depth;
        }
        if (kind != KINDS) {
          ReportBits& report = reports[global.reportId][kind];
          const std::uint64_t fieldBits = static_cast<std::uint64_t>(global.reportSize) * global.reportCount;
          if (fieldBits > MAX_REPORT_BITS || report.bits + fieldBits > MAX_REPORT_BITS) return std::nullopt;
          report.bits += fieldBits;
          report.present = true;
        }
        break;
      }
      case TYPE_GLOBAL:
        if (tag == GLOBAL_REPORT_SIZE) global.reportSize = value;
        else if (tag == GLOBAL_REPORT_COUNT) global.reportCount = value;
        else if (tag == GLOBAL_REPORT_ID) {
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
        break;
      default:  // reserved item type
        return std::nullopt;
    }
  }
  if (depth != 0 || !pushed.empty()) return std::nullopt;

  ReportLengths lengths;
  lengths.input = LengthOf(reports, INPUT);
  lengths.output = LengthOf(reports, OUTPUT);
  lengths.feature = LengthOf(reports, FEATURE);
  lengths.numbered = numbered;
  return lengths;
}

}  // namespace cardsetup

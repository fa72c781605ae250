// The report-descriptor parser on any bytes. Beyond not crashing: a kind of report is found only
// where an item of that kind stands, and a descriptor it accepts keeps its result when wrapped in
// one more collection or followed by a usage, and is refused when followed by a cut-off item or
// an end of collection with nothing open. The layout walk agrees with it, and a node taken for a
// reader has the reports the protocol needs and no keyboard, keypad, mouse or consumer control.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "link/reader_interfaces.h"
#include "link/report_descriptor.h"

namespace {

using cardsetup::ParseReportDescriptor;
using cardsetup::ReportLengths;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

bool Same(const std::optional<ReportLengths>& a, const std::optional<ReportLengths>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a || (a->input == b->input && a->output == b->output && a->feature == b->feature && a->numbered == b->numbered);
}

std::optional<ReportLengths> ParseWith(const std::vector<std::uint8_t>& before, const std::uint8_t* data,
                                       std::size_t size, const std::vector<std::uint8_t>& after) {
  std::vector<std::uint8_t> bytes(before);
  bytes.insert(bytes.end(), data, data + size);
  bytes.insert(bytes.end(), after.begin(), after.end());
  return ParseReportDescriptor(bytes);
}

void CheckLayoutAndReaderDecision(const std::vector<std::uint8_t>& exact, const std::optional<ReportLengths>& lengths) {
  const std::optional<cardsetup::ReportDescriptorLayout> layout = cardsetup::ParseReportDescriptorLayout(exact);
  Check(layout.has_value() == lengths.has_value(), "the layout walk and the length walk disagree on malformed");
  const std::optional<cardsetup::ReaderReports> reader = cardsetup::ReaderReportsOf(exact);
  if (!layout) {
    Check(!reader, "a malformed descriptor was taken for a reader");
    return;
  }
  Check(Same(layout->lengths, lengths), "the layout walk gives other lengths");
  auto largest = [](const std::vector<cardsetup::ReportSize>& reports) {
    std::uint16_t most = 0;
    for (const auto& r : reports) most = std::max(most, r.length);
    return most;
  };
  Check(largest(layout->inputReports) == lengths->input, "the largest input report is not the input length");
  Check(largest(layout->outputReports) == lengths->output, "the largest output report is not the output length");
  if (!reader) return;
  Check(reader->outputLength >= 9 && reader->inputLength >= 2, "a reader without room for the protocol");
  Check(reader->numbered == lengths->numbered, "a reader's numbering differs from the descriptor's");
  Check(reader->numbered || reader->outputReportId == 0, "an unnumbered reader with an output report id");
  const bool listed = std::any_of(layout->outputReports.begin(), layout->outputReports.end(), [&](const auto& r) {
    return r.id == reader->outputReportId && r.length == reader->outputLength;
  });
  Check(listed, "a reader's output report is not one the descriptor declares");
  for (const cardsetup::CollectionUsage& c : layout->collections) {
    const bool input = c.usagePage == 0x01 && (c.usage == 0x02 || c.usage == 0x06 || c.usage == 0x07);
    Check(!input && !(c.usagePage == 0x0C && c.usage == 0x01), "an input device was taken for a reader");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> exact(data, data + size);  // exactly sized, so over-reads are caught
  const std::optional<ReportLengths> lengths = ParseReportDescriptor(exact);
  CheckLayoutAndReaderDecision(exact, lengths);
  if (!lengths) return 0;
  // A kind of report, or report ids, can only come from an item of that kind somewhere in the bytes.
  auto hasItem = [&exact](std::uint8_t prefix) {
    return std::any_of(exact.begin(), exact.end(), [prefix](std::uint8_t b) { return (b & 0xFC) == prefix; });
  };
  Check(lengths->input == 0 || hasItem(0x80), "an input report without an Input item");
  Check(lengths->output == 0 || hasItem(0x90), "an output report without an Output item");
  Check(lengths->feature == 0 || hasItem(0xB0), "a feature report without a Feature item");
  Check(!lengths->numbered || hasItem(0x84), "numbered reports without a Report ID item");
  Check(Same(ParseWith({0xA1, 0x01}, data, size, {0xC0}), lengths), "one more collection changed the lengths");
  Check(Same(ParseWith({}, data, size, {0x09, 0x01}), lengths), "a trailing usage changed the lengths");
  Check(!ParseWith({}, data, size, {0x26, 0xFF}), "a cut-off 2-byte item was accepted");
  Check(!ParseWith({}, data, size, {0xC0}), "an end of collection with none open was accepted");
  return 0;
}

/*
 * Decides whether a hidraw node speaks the reader protocol. ReaderReportsOf parses the descriptor
 * layout, rejects any node with a system input collection, and picks the input length and the
 * output report. The node variants first read the descriptor from sysfs, and the path-only variant
 * first checks the vendor and product identifiers there.
 */
#include "link/reader_reports.h"

#include <algorithm>

#include "link/hidraw_sysfs.h"
#include "link/reader_protocol.h"
#include "link/report_descriptor.h"

namespace cardsetup {
namespace {

constexpr std::uint16_t PAGE_GENERIC_DESKTOP = 0x01;
constexpr std::uint16_t PAGE_CONSUMER = 0x0C;
constexpr std::uint16_t USAGE_MOUSE = 0x02;
constexpr std::uint16_t USAGE_KEYBOARD = 0x06;
constexpr std::uint16_t USAGE_KEYPAD = 0x07;
constexpr std::uint16_t USAGE_CONSUMER_CONTROL = 0x01;

// The system's own input devices: a node that is one of them is never a configuration interface,
// even when another of its collections looks like one.
bool IsSystemInput(const CollectionUsage& c) {
  // Mouse, keyboard and keypad are counted on the Generic Desktop page, and consumer control on
  // the Consumer page.
  if (c.usagePage == PAGE_GENERIC_DESKTOP) {
    return c.usage == USAGE_MOUSE || c.usage == USAGE_KEYBOARD || c.usage == USAGE_KEYPAD;
  }
  return c.usagePage == PAGE_CONSUMER && c.usage == USAGE_CONSUMER_CONTROL;
}

}  // namespace

std::optional<ReaderReports> ReaderReportsOf(std::span<const std::uint8_t> descriptor) {
  const auto layout = ParseReportDescriptorLayout(descriptor);
  if (!layout) return std::nullopt;
  // A single such top-level collection rules out the whole node.
  if (std::any_of(layout->collections.begin(), layout->collections.end(), IsSystemInput)) return std::nullopt;
  if (layout->lengths.input < MIN_INPUT_REPORT) return std::nullopt;
  // outputReports is in ascending id order, so the lowest id that is long enough wins. With id 1
  // of length 5 and id 2 of length 9, id 2 is taken.
  const auto output = std::find_if(layout->outputReports.begin(), layout->outputReports.end(),
                                   [](const ReportSize& r) { return r.length >= MIN_OUTPUT_REPORT; });
  if (output == layout->outputReports.end()) return std::nullopt;
  return ReaderReports{output->id, output->length, layout->lengths.input, layout->lengths.numbered};
}

std::optional<ReaderReports> ReaderReportsOfNode(const std::string& devicePath) {
  const std::string descriptor = ReadHidrawReportDescriptor(devicePath);
  return ReaderReportsOf({reinterpret_cast<const std::uint8_t*>(descriptor.data()), descriptor.size()});
}

std::optional<ReaderReports> ReaderReportsOfReaderNode(const std::string& devicePath) {
  const auto ids = ReadHidrawIdentifiers(devicePath);
  // Missing or different identifiers end the check before the descriptor is read.
  if (!ids || ids->vendorId != READER_VID || ids->productId != READER_PID) return std::nullopt;
  return ReaderReportsOfNode(devicePath);
}

}  // namespace cardsetup

// Which hidraw nodes carry the reader protocol, decided from their report descriptors alone. Every
// decision whether a node is a reader interface is made here: by the tools before they open a node,
// and by the udev probe before the user at the seat is given one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace cardsetup {

// The reports a reader interface carries the framed protocol in.
struct ReaderReports {
  std::uint8_t outputReportId = 0;  // goes in byte 0 of every output report (0 when unnumbered)
  std::uint16_t outputLength = 0;   // that output report's length with its id byte
  std::uint16_t inputLength = 0;    // the largest input report's length with its id byte
  bool numbered = false;            // the node numbers its reports
};

// Decides from a device node's report descriptor whether the node is a reader interface: it has an
// output report that holds a full piece after its leading byte (the lowest such id is taken) and
// an input report of at least 2 bytes, and none of its top-level collections is a keyboard, keypad,
// mouse or consumer control. Empty when it is not, or when the descriptor is malformed.
std::optional<ReaderReports> ReaderReportsOf(std::span<const std::uint8_t> descriptor);

// The same for a device node such as "/dev/hidraw3", from its report descriptor in sysfs; empty
// when it cannot be read.
std::optional<ReaderReports> ReaderReportsOfNode(const std::string& devicePath);

// The same for a node known by its path alone, not found by the reader's identifiers: its device
// must also have them (0801:0005), as sysfs gives them.
std::optional<ReaderReports> ReaderReportsOfReaderNode(const std::string& devicePath);

}  // namespace cardsetup

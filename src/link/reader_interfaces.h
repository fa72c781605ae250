// The reader interfaces attached through hidapi: which nodes carry the reader protocol, and the
// listing the reader directory numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "link/hid_transport.h"
#include "link/reader_reports.h"

struct hid_device_;

namespace cardsetup {

struct ReaderInterface {
  ReaderInterface() = default;
  // A node known by path and index only: it has an index, so it could be opened.
  ReaderInterface(std::string nodePath, std::uint16_t nodeIndex)
      : path(std::move(nodePath)), index(nodeIndex), openable(nodeIndex != 0) {}

  std::string path;         // the device node, e.g. /dev/hidraw3
  std::uint16_t index = 0;  // its place among the openable ones, from 1; 0: it cannot be opened, so it has none
  // As the device reports them (UTF-8); empty when it gives none.
  std::string manufacturer;
  std::string product;
  std::string serial;
  // The USB bus and device number of the device it belongs to, which stand for the device where it
  // has no serial number; empty when they cannot be read.
  std::string usbBus;
  std::string usbDevice;
  // The USB port path of that device ("1-1.4"), which names a reader without a serial number in
  // its history; empty when it cannot be read.
  std::string usbPort;
  bool openable = false;  // this user could open it when it was listed

  DeviceIdentity identity() const { return {path, serial, usbBus, usbDevice, manufacturer, product, usbPort}; }
};

// What a walk over the interfaces does with the one it was handed.
enum class WalkStep { Close, Keep };

// Walks the attached reader interfaces with the given identifiers in hidapi enumeration order,
// one per device node (hidapi lists a node once per top-level collection; the node is judged as a
// whole by ReaderReportsOf). An interface that cannot be opened does not count: `unopened` hears
// of it. `opened` receives each counted interface, opened, in counting order (with its index
// set); Keep stops the walk and leaves the device open for the caller, Close has it closed.
void WalkReaderInterfaces(
    std::uint16_t vendorId, std::uint16_t productId,
    const std::function<WalkStep(const ReaderInterface& found, const ReaderReports& reports, hid_device_* device)>& opened,
    const std::function<void(const ReaderInterface& found)>& unopened = {});

// Every reader interface the walk meets: the counted ones with their index, then those that could
// not be opened (without an index, openable false).
std::vector<ReaderInterface> ListReaderInterfaces(std::uint16_t vendorId, std::uint16_t productId);

}  // namespace cardsetup

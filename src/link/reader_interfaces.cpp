/*
 * Enumerates the reader's interfaces through hidapi under one process-wide lock, which also runs
 * hid_init once. Candidates gathers one entry per node path and keeps only nodes whose reports
 * ReaderReportsOfNode accepts. Where the device identity can be read, it also fills in the serial
 * number and USB location. WalkReaderInterfaces opens each candidate in turn, numbering the
 * openable ones from 1, and lets its callback keep a device open and stop the walk.
 * ListReaderInterfaces uses it to list openable readers first and refused ones after.
 */
#include "link/reader_interfaces.h"

#include <hidapi.h>

#include <QString>
#include <set>

#include "link/hidapi_access.h"
#include "link/hidapi_transport.h"
#include "link/hidraw_node.h"

namespace cardsetup {

// The function-local statics are initialised thread-safely, and hid_init runs while the lock is
// held. The returned guard keeps the lock held for the caller's scope.
std::unique_lock<std::mutex> LockHidapi() {
  static std::mutex lock;
  static std::once_flag initialised;
  std::unique_lock guard(lock);
  std::call_once(initialised, [] { hid_init(); });
  return guard;
}

namespace {

std::string Utf8(const wchar_t* text) { return text ? QString::fromWCharArray(text).toStdString() : std::string(); }

struct Candidate {
  ReaderInterface found;
  ReaderReports reports;
};

// The attached reader interfaces in enumeration order, one per node, not yet opened.
std::vector<Candidate> Candidates(std::uint16_t vendorId, std::uint16_t productId) {
  std::vector<Candidate> candidates;
  std::set<std::string> seen;
  // Held through the enumeration and every ReadDeviceIdentity call, then released when Candidates
  // returns, before the walk opens any device.
  const auto hidapi = LockHidapi();
  hid_device_info* list = hid_enumerate(vendorId, productId);
  for (const hid_device_info* info = list; info != nullptr; info = info->next) {
    // Entries with other identifiers or without a path are passed over.
    if (info->vendor_id != vendorId || info->product_id != productId || info->path == nullptr) continue;
    if (!seen.insert(info->path).second) continue;  // the node's next top-level collection
    const auto reports = ReaderReportsOfNode(info->path);
    if (!reports) continue;
    ReaderInterface found;
    found.path = info->path;
    found.manufacturer = Utf8(info->manufacturer_string);
    found.product = Utf8(info->product_string);
    found.serial = Utf8(info->serial_number);
    if (const auto identity = ReadDeviceIdentity(found.path)) {
      // As the pin reads it from the opened device: the same words for the same reader.
      if (!identity->serial.empty()) found.serial = identity->serial;
      found.usbBus = identity->usbBus;
      found.usbDevice = identity->usbDevice;
      found.usbPort = identity->usbPort;
    }
    candidates.push_back({std::move(found), *reports});
  }
  hid_free_enumeration(list);
  return candidates;
}

}  // namespace

void WalkReaderInterfaces(
    std::uint16_t vendorId, std::uint16_t productId,
    const std::function<WalkStep(const ReaderInterface& found, const ReaderReports& reports, hid_device_* device)>& opened,
    const std::function<void(const ReaderInterface& found)>& unopened) {
  std::uint16_t index = 0;
  for (Candidate& candidate : Candidates(vendorId, productId)) {
    hid_device* device = OpenPresentNode(candidate.found.path, HidIdentifiers{vendorId, productId});
    if (device == nullptr) {  // an interface that cannot be opened does not count
      if (unopened) unopened(candidate.found);
      continue;
    }
    // Only opened interfaces are counted, so refused ones keep their unset index and numbers have
    // no gaps: the second openable reader is 2 however many were refused before it.
    candidate.found.index = ++index;
    candidate.found.openable = true;
    // Keep returns with the device left open for the callback's side to close. The remaining
    // candidates are then neither opened nor passed to `unopened`.
    if (opened(candidate.found, candidate.reports, device) == WalkStep::Keep) return;
    hid_close(device);
  }
}

std::vector<ReaderInterface> ListReaderInterfaces(std::uint16_t vendorId, std::uint16_t productId) {
  std::vector<ReaderInterface> found;
  std::vector<ReaderInterface> refused;
  WalkReaderInterfaces(
      vendorId, productId,
      [&](const ReaderInterface& reader, const ReaderReports&, hid_device_*) {
        found.push_back(reader);
        return WalkStep::Close;
      },
      [&](const ReaderInterface& reader) { refused.push_back(reader); });
  // Refused readers go after the openable ones, so positions from 1 come first, as `list` shows
  // them.
  found.insert(found.end(), refused.begin(), refused.end());
  return found;
}

}  // namespace cardsetup

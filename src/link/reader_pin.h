// Holds one action (or the form's chosen reader) to the device it first reached. Every open goes
// to the pinned node and is checked on the device it opened: the serial number where the device
// has one, else the USB bus and device number. A node that now belongs to another device (a reader
// swapped, a node number given to another reader) is closed again and taken as no reader.
#pragma once

#include <optional>
#include <string>

#include "link/hid_transport.h"
#include "link/reader_interfaces.h"

namespace cardsetup {

// What an open met instead of the pinned device.
struct PinChange {
  DeviceIdentity was;
  DeviceIdentity now;
};

class ReaderPin {
 public:
  // No node: an open reaches whatever the transport gives for an empty path (the virtual reader).
  ReaderPin() = default;
  // The node of a listed reader, held to the device listed there (its serial number, or its USB
  // bus and device number), as far as the listing could tell them.
  explicit ReaderPin(const ReaderInterface& listed);

  const std::string& path() const { return expected_.path; }
  // The device it holds to: as listed, and whole once an open has reached it.
  const DeviceIdentity& identity() const { return expected_; }

  // Opens the pinned node on `transport`. The first device reached is the one held from then on
  // (compared with what the listing said); another one is closed again: NO_DEVICE, and change()
  // says what was met. A transport that cannot tell what it reached (a reader in software) passes.
  HidHandle Open(HidTransport& transport);

  // The device an open met instead of the pinned one; nothing while every open met it.
  const std::optional<PinChange>& change() const { return change_; }

 private:
  bool Holds(const DeviceIdentity& reached) const;

  DeviceIdentity expected_;  // parts the listing could not tell are empty until the first open
  bool reached_ = false;     // expected_ is whole: an open has met the device
  std::optional<PinChange> change_;
};

}  // namespace cardsetup

// Keeps one reader's job (first read, write, read-back, each opening the reader afresh) on the
// reader it started with.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>

#include "cli/indexed_transport.h"

namespace cardsetup {

// Remembers what the first open reached (node, and serial number or USB bus and device number);
// a later open that reaches another device (a reader swapped, a node number given to another
// reader, an index that now counts another reader) is closed again and taken as no reader, and
// `err` says what changed. Opens of a transport that cannot tell what it reached pass.
class PinnedTransport : public IndexedTransport {
 public:
  // `index` names the reader in the message, as the job's other messages do.
  PinnedTransport(HidTransport& inner, std::ostream& err, std::uint16_t index)
      : IndexedTransport(inner, 1), inner_(inner), err_(err), index_(index) {}

  HidHandle OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) override;

 private:
  HidTransport& inner_;
  std::ostream& err_;
  std::uint16_t index_;
  std::optional<DeviceIdentity> pinned_;
};

}  // namespace cardsetup

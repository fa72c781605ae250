// A transport that makes the chosen reader the first one: the reader commands always open reader
// 1, so with --index N this passes their opens on as the N-th.
#pragma once

#include "link/forwarding_transport.h"

namespace cardsetup {

class IndexedTransport : public ForwardingTransport {
 public:
  IndexedTransport(HidTransport& inner, std::uint16_t firstIndex) : ForwardingTransport(inner), first_(firstIndex) {}

  // Index i opens the inner transport's (firstIndex + i - 1)-th interface; none when that lies
  // beyond 65535 or i is 0.
  HidHandle OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) override;

 private:
  std::uint16_t first_;
};

}  // namespace cardsetup

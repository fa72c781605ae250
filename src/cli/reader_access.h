// Where the program reaches its readers: the transport, the clock its waits run on, and the list
// of attached readers. The program itself takes them from the environment; tests give their own.
#pragma once

#include <memory>
#include <vector>

#include "link/clock.h"
#include "link/hid_transport.h"
#include "link/reader_interfaces.h"

namespace cardsetup {

class ReaderAccess {
 public:
  virtual ~ReaderAccess() = default;
  virtual HidTransport& Transport() = 0;
  virtual Clock& LinkClock() = 0;
  // The attached readers as the transport numbers them (see ListReaderInterfaces).
  virtual std::vector<ReaderInterface> ListReaders() = 0;
};

// The readers the environment chooses: the virtual reader with CARD_SETUP_READER=virtual, the
// real ones through hidapi otherwise; the real clock. The transport is made on first use.
class EnvironmentReaderAccess : public ReaderAccess {
 public:
  HidTransport& Transport() override;
  Clock& LinkClock() override { return SystemClock(); }
  std::vector<ReaderInterface> ListReaders() override;

 private:
  std::unique_ptr<HidTransport> transport_;
};

}  // namespace cardsetup

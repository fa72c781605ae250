// Where the program reaches its readers: the transport, the clock its waits run on, and the list
// of attached readers. The program itself takes them from the environment; tests give their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cli/reader_arrivals.h"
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

  // A transport of its own for one listed reader, whose reader 1 is that reader; it shares nothing
  // with any other such transport, so that readers can be set up on threads of their own.
  virtual std::unique_ptr<HidTransport> TransportFor(const ReaderInterface& reader);
  // The clock that reader's waits run on.
  virtual Clock& ClockFor(const ReaderInterface&) { return LinkClock(); }
  // Readers being plugged in, as udev reports them; none (and why in `error`) when they cannot
  // be watched so.
  virtual std::unique_ptr<ReaderArrivals> Arrivals(std::string& error);
  // Readers being plugged in, found by listing the attached readers again and again (--poll).
  virtual std::unique_ptr<ReaderArrivals> PolledArrivals();

  // Where a running udev daemon's control socket is (tests give another place).
  std::string udevControl = UDEV_CONTROL;
};

// The readers the environment chooses: the virtual reader with CARD_SETUP_READER=virtual, the
// real ones through hidapi otherwise; the real clock. The transport is made on first use.
class EnvironmentReaderAccess : public ReaderAccess {
 public:
  HidTransport& Transport() override;
  Clock& LinkClock() override { return SystemClock(); }
  std::vector<ReaderInterface> ListReaders() override;
  std::unique_ptr<HidTransport> TransportFor(const ReaderInterface& reader) override;
  std::unique_ptr<ReaderArrivals> Arrivals(std::string& error) override;
  std::unique_ptr<ReaderArrivals> PolledArrivals() override;

 private:
  bool IsVirtual() { return virtual_ != nullptr || (Transport(), virtual_ != nullptr); }
  std::unique_ptr<HidTransport> transport_;
  HidTransport* virtual_ = nullptr;
};

// The value of CARD_SETUP_READER is sound (unset or "virtual"); otherwise `error` names the
// variable and its one value.
bool ReaderVariableIsSound(std::string& error);

}  // namespace cardsetup

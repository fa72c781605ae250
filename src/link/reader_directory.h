// The one place that knows which readers there are: it lists them (the virtual reader is one
// entry like any other), finds one in a listing by position, path or serial number, gives the
// transports that open them by path, and the arrivals of new ones. Both faces reach their readers
// through it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/hid_transport.h"
#include "link/reader_arrivals.h"
#include "link/reader_interfaces.h"

namespace cardsetup {

// CARD_SETUP_READER=virtual: the program works on a reader in software instead of real ones.
inline constexpr const char* READER_VARIABLE = "CARD_SETUP_READER";
inline constexpr const char* VIRTUAL_READER_VALUE = "virtual";

class ReaderDirectory {
 public:
  virtual ~ReaderDirectory() = default;

  // Every reader attached, as `list` shows them: those this user can open numbered from 1 in
  // enumeration order, then those that cannot be opened (index 0).
  virtual std::vector<ReaderInterface> List() = 0;

  // A transport of its own that opens the listed readers by path. One serves one thread; several
  // may work on different readers at once.
  virtual std::unique_ptr<HidTransport> NewTransport() = 0;

  // The clock the links' waits run on, and that of one reader's link.
  virtual Clock& LinkClock() = 0;
  virtual Clock& ClockFor(const ReaderInterface&) { return LinkClock(); }

  // Readers being plugged in, as udev reports them; none (and why in `problem`) when they cannot
  // be watched so.
  virtual std::unique_ptr<ReaderArrivals> Arrivals(ArrivalsProblem& problem);
  // Readers being plugged in, found by listing the attached readers again and again.
  virtual std::unique_ptr<ReaderArrivals> PolledArrivals();

  // Where a running udev daemon's control socket is (tests give another place).
  std::string udevControl = UDEV_CONTROL;
};

// The real readers, through hidapi, on the real clock.
class HidapiReaderDirectory : public ReaderDirectory {
 public:
  std::vector<ReaderInterface> List() override;
  std::unique_ptr<HidTransport> NewTransport() override;
  Clock& LinkClock() override { return SystemClock(); }
};

// One reader behind one transport (a reader in software), listed under `path` as the only reader;
// it is never plugged in.
class SingleReaderDirectory : public ReaderDirectory {
 public:
  SingleReaderDirectory(HidTransport& reader, Clock& clock, std::string path)
      : reader_(reader), clock_(clock), path_(std::move(path)) {}
  std::vector<ReaderInterface> List() override;
  std::unique_ptr<HidTransport> NewTransport() override;
  Clock& LinkClock() override { return clock_; }
  std::unique_ptr<ReaderArrivals> Arrivals(ArrivalsProblem& problem) override;
  std::unique_ptr<ReaderArrivals> PolledArrivals() override;

 private:
  HidTransport& reader_;
  Clock& clock_;
  std::string path_;
};

// The path the virtual reader is listed under: "virtual reader (CARD_SETUP_READER=virtual)".
std::string VirtualReaderPath();

// With CARD_SETUP_READER=virtual, the virtual reader on the real clock, starting from the factory
// record sealed with the program's keys; otherwise the real readers.
std::unique_ptr<ReaderDirectory> MakeReaderDirectoryFromEnvironment();

// The value of CARD_SETUP_READER when it is neither unset nor "virtual"; nothing when it is sound.
std::optional<std::string> UnsoundReaderVariable();

// Looking a reader up in a listing.
// The openable reader at this position (from 1); nothing when there is none.
std::optional<ReaderInterface> ReaderAtIndex(const std::vector<ReaderInterface>& listing, std::uint16_t index);
// Every listed reader at this device path, or with this serial number (an empty one matches none).
std::vector<ReaderInterface> ReadersAtPath(const std::vector<ReaderInterface>& listing, const std::string& path);
std::vector<ReaderInterface> ReadersWithSerial(const std::vector<ReaderInterface>& listing, const std::string& serial);
// The same reader: the same node of the same device (by serial number, else USB bus and device).
bool SameReader(const ReaderInterface& a, const ReaderInterface& b);

}  // namespace cardsetup

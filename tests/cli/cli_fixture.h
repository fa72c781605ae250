// The program run in-process against virtual readers on a manual clock.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "link/reader_arrivals.h"
#include "link/reader_directory.h"
#include "forwarding_transport.h"
#include "link/clock.h"
#include "link/virtual_reader.h"
#include "settings/settings_record.h"
#include "scoped_variable.h"
#include "temp_folder.h"

namespace cardsetup::cli_testing {

using testing_support::ScopedVariable;
using testing_support::TempFolder;

struct CliResult {
  int code = -1;
  std::string out;
  std::string err;
};

// One virtual reader, listed as /dev/hidraw0 unless the test lists others; every listed reader
// opens it. A test may put another transport in front of it.
class VirtualAccess : public ReaderDirectory {
 public:
  explicit VirtualAccess(const SettingsRecord& initial = SettingsRecord{});
  std::vector<ReaderInterface> List() override { return listed; }
  std::unique_ptr<HidTransport> NewTransport() override;
  Clock& LinkClock() override { return clock; }

  ManualClock clock;
  VirtualReader reader;
  HidTransport* front = nullptr;
  std::vector<ReaderInterface> listed;
};

CliResult RunCliWith(ReaderDirectory& readers, const std::vector<std::string>& args);
// The same with `input` on a pipe for standard input (ended after it), as a script gives it.
CliResult RunCliReading(ReaderDirectory& readers, const std::vector<std::string>& args, const std::string& input);

// A listed reader interface; index 0 lists it as one that cannot be opened.
ReaderInterface Listed(const std::string& path, std::uint16_t index, const std::string& serial = "");

// Several virtual readers, each with its own clock and a fake device path and serial number, as
// the program reaches them one at a time (--path, --serial, --all, watch). A test may put a
// transport in front of a reader (`front`), made fresh for every transport the program asks for.
class FleetAccess : public ReaderDirectory {
 public:
  struct Member {
    explicit Member(const SettingsRecord& initial) : reader(clock, initial) {}
    ManualClock clock;
    VirtualReader reader;
    ReaderInterface listed;
    std::function<std::unique_ptr<HidTransport>(HidTransport& inner)> front;
  };

  // Adds a reader at /dev/hidrawN (N from 0), serial "SN-N"; listed with the next index.
  Member& Add(const SettingsRecord& initial = SettingsRecord{});
  Member& At(std::size_t i) { return *members_[i]; }
  std::size_t size() const { return members_.size(); }

  Clock& LinkClock() override { return members_.front()->clock; }
  std::vector<ReaderInterface> List() override;
  // Opens the reader listed at the path asked for, through its `front` where it has one.
  std::unique_ptr<HidTransport> NewTransport() override;
  Clock& ClockFor(const ReaderInterface& reader) override { return Find(reader.path).clock; }
  std::unique_ptr<ReaderArrivals> Arrivals(ArrivalsProblem& problem) override;

  // What Arrivals hands out; when none is set, arrivals are not available.
  std::function<std::unique_ptr<ReaderArrivals>()> arrivals;

 private:
  class Desk;
  Member& Find(const std::string& path);
  std::vector<std::unique_ptr<Member>> members_;
};

// The real readers (through hidapi), each on a manual clock of its own: nodes /dev/hidraw0 to
// /dev/hidraw<nodes - 1>, their clocks made before any reader's thread starts.
class ManualClockReaders : public HidapiReaderDirectory {
 public:
  explicit ManualClockReaders(std::size_t nodes) {
    for (std::size_t i = 0; i < nodes; ++i) clocks["/dev/hidraw" + std::to_string(i)];
  }
  Clock& ClockFor(const ReaderInterface& reader) override { return clocks.at(reader.path); }
  std::map<std::string, ManualClock> clocks;  // by device path
};

// Passes opens on, except those whose number (from 1) is in `failing`: these find no reader.
class FailingOpens : public testing_support::ForwardingTransport {
 public:
  FailingOpens(HidTransport& inner, std::set<int> failing) : ForwardingTransport(inner), failing_(std::move(failing)) {}
  HidHandle OpenHidDevice(const std::string& path) override {
    return failing_.count(++opens_) != 0 ? NO_DEVICE : ForwardingTransport::OpenHidDevice(path);
  }

 private:
  std::set<int> failing_;
  int opens_ = 0;
};

// Two readers attached at once: /dev/hidraw0 is `first`, /dev/hidraw1 is `second`.
class TwoReaders : public HidTransport {
 public:
  TwoReaders(Clock& clock, const SettingsRecord& a, const SettingsRecord& b) : first(clock, a), second(clock, b) {}
  HidHandle OpenHidDevice(const std::string& path) override;
  std::uint16_t GetInputReportLength(HidHandle handle) override { return Of(handle).GetInputReportLength(Local(handle)); }
  std::uint16_t GetOutputReportLength(HidHandle handle) override { return Of(handle).GetOutputReportLength(Local(handle)); }
  bool WriteReportTimed(HidHandle handle, const std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    return Of(handle).WriteReportTimed(Local(handle), buffer, length, timeoutMs);
  }
  bool ReadReportTimed(HidHandle handle, std::uint8_t* buffer, std::size_t length, std::uint32_t timeoutMs) override {
    return Of(handle).ReadReportTimed(Local(handle), buffer, length, timeoutMs);
  }
  bool CloseHidDevice(HidHandle handle) override { return Of(handle).CloseHidDevice(Local(handle)); }

  VirtualReader first;
  VirtualReader second;

 private:
  static constexpr HidHandle SECOND = 1000;  // handles of the second reader are shifted by this
  VirtualReader& Of(HidHandle handle) { return handle >= SECOND ? second : first; }
  static HidHandle Local(HidHandle handle) { return handle >= SECOND ? handle - SECOND : handle; }
};

// Readers plugged in: hands out the queued paths, then sends this process SIGINT, as Ctrl-C would.
class QueuedArrivals : public ReaderArrivals {
 public:
  explicit QueuedArrivals(std::deque<std::string> paths) : paths_(std::move(paths)) {}
  std::optional<std::string> WaitForArrival(std::chrono::milliseconds timeout) override;
  void Wake() override { woken_ = true; }

 private:
  std::deque<std::string> paths_;
  std::atomic<bool> woken_{false};
};

// A record unlike the factory one in nearly every field; its eight password bytes stand for sealed ones.
SettingsRecord DistinctRecord();

}  // namespace cardsetup::cli_testing

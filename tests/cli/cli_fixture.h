// The program run in-process against virtual readers on a manual clock.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/reader_access.h"
#include "forwarding_transport.h"
#include "link/clock.h"
#include "link/virtual_reader.h"
#include "settings/settings_record.h"
#include "temp_folder.h"

namespace cardsetup::cli_testing {

using testing_support::TempFolder;

struct CliResult {
  int code = -1;
  std::string out;
  std::string err;
};

// One virtual reader; a test may put another transport in front of it.
class VirtualAccess : public ReaderAccess {
 public:
  explicit VirtualAccess(const SettingsRecord& initial = SettingsRecord{}) : reader(clock, initial) {}
  HidTransport& Transport() override { return front != nullptr ? *front : reader; }
  Clock& LinkClock() override { return clock; }
  std::vector<ReaderInterface> ListReaders() override { return listed; }

  ManualClock clock;
  VirtualReader reader;
  HidTransport* front = nullptr;
  std::vector<ReaderInterface> listed;
};

CliResult RunCliWith(ReaderAccess& access, const std::vector<std::string>& args);

// A listed reader interface; index 0 lists it as one that cannot be opened.
ReaderInterface Listed(const std::string& path, std::uint16_t index, const std::string& serial = "");

// Several virtual readers, each with its own clock and a fake device path and serial number, as
// the program reaches them one at a time (--path, --serial, --all, watch). A test may put a
// transport in front of a reader (`front`), made fresh for every transport the program asks for.
class FleetAccess : public ReaderAccess {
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

  HidTransport& Transport() override { return members_.front()->reader; }
  Clock& LinkClock() override { return members_.front()->clock; }
  std::vector<ReaderInterface> ListReaders() override;
  std::unique_ptr<HidTransport> TransportFor(const ReaderInterface& reader) override;
  Clock& ClockFor(const ReaderInterface& reader) override { return Find(reader).clock; }
  std::unique_ptr<ReaderArrivals> Arrivals(std::string& error) override;

  // What Arrivals hands out; when none is set, arrivals are not available.
  std::function<std::unique_ptr<ReaderArrivals>()> arrivals;

 private:
  Member& Find(const ReaderInterface& reader);
  std::vector<std::unique_ptr<Member>> members_;
};

// Passes opens on, except those whose number (from 1) is in `failing`: these find no reader.
class FailingOpens : public testing_support::ForwardingTransport {
 public:
  FailingOpens(HidTransport& inner, std::set<int> failing) : ForwardingTransport(inner), failing_(std::move(failing)) {}
  HidHandle OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) override {
    return failing_.count(++opens_) != 0 ? NO_DEVICE : ForwardingTransport::OpenHidDevice(vendorId, productId, index);
  }

 private:
  std::set<int> failing_;
  int opens_ = 0;
};

// Two readers attached at once: index 1 is `first`, index 2 is `second`.
class TwoReaders : public HidTransport {
 public:
  TwoReaders(Clock& clock, const SettingsRecord& a, const SettingsRecord& b) : first(clock, a), second(clock, b) {}
  HidHandle OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) override;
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

// An environment variable set for one scope, restored afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// A record unlike the factory one in nearly every field; its eight password bytes stand for sealed ones.
SettingsRecord DistinctRecord();

}  // namespace cardsetup::cli_testing

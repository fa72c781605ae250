// The program run in-process against virtual readers on a manual clock.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/indexed_transport.h"
#include "cli/reader_access.h"
#include "link/clock.h"
#include "link/virtual_reader.h"
#include "settings/settings_record.h"

namespace cardsetup::cli_testing {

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

// Passes opens on, except those whose number (from 1) is in `failing`: these find no reader.
class FailingOpens : public IndexedTransport {
 public:
  FailingOpens(HidTransport& inner, std::set<int> failing) : IndexedTransport(inner, 1), failing_(std::move(failing)) {}
  HidHandle OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) override {
    return failing_.count(++opens_) != 0 ? NO_DEVICE : IndexedTransport::OpenHidDevice(vendorId, productId, index);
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

// A fresh folder, removed with its contents afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string File(const std::string& name, const std::string& content) const;  // written; returns its path
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A record unlike the factory one in nearly every field; its eight password bytes stand for sealed ones.
SettingsRecord DistinctRecord();

}  // namespace cardsetup::cli_testing

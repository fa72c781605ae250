#include "cli_fixture.h"

#include <stdlib.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "cli/indexed_transport.h"
#include "cli/run_cli.h"

namespace cardsetup::cli_testing {

CliResult RunCliWith(ReaderAccess& access, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  CliResult result;
  result.code = RunCli(args, out, err, access);
  result.out = out.str();
  result.err = err.str();
  return result;
}

ReaderInterface Listed(const std::string& path, std::uint16_t index, const std::string& serial) {
  ReaderInterface reader;
  reader.path = path;
  reader.index = index;
  reader.serial = serial;
  reader.openable = index != 0;
  return reader;
}

FleetAccess::Member& FleetAccess::Add(const SettingsRecord& initial) {
  auto member = std::make_unique<Member>(initial);
  const std::string n = std::to_string(members_.size());
  member->listed = Listed("/dev/hidraw" + n, static_cast<std::uint16_t>(members_.size() + 1), "SN-" + n);
  members_.push_back(std::move(member));
  return *members_.back();
}

std::vector<ReaderInterface> FleetAccess::ListReaders() {
  std::vector<ReaderInterface> list;
  for (const auto& member : members_) list.push_back(member->listed);
  return list;
}

FleetAccess::Member& FleetAccess::Find(const ReaderInterface& reader) {
  for (const auto& member : members_) {
    if (member->listed.path == reader.path) return *member;
  }
  throw std::logic_error("no such reader: " + reader.path);
}

std::unique_ptr<HidTransport> FleetAccess::TransportFor(const ReaderInterface& reader) {
  Member& member = Find(reader);
  if (member.front) return member.front(member.reader);
  return std::make_unique<IndexedTransport>(member.reader, 1);
}

std::unique_ptr<ReaderArrivals> FleetAccess::Arrivals(std::string& error) {
  if (arrivals) return arrivals();
  return ReaderAccess::Arrivals(error);
}

HidHandle TwoReaders::OpenHidDevice(std::uint16_t vendorId, std::uint16_t productId, std::uint16_t index) {
  if (index == 1) return first.OpenHidDevice(vendorId, productId, 1);
  if (index != 2) return NO_DEVICE;
  const HidHandle handle = second.OpenHidDevice(vendorId, productId, 1);
  return handle == NO_DEVICE ? NO_DEVICE : handle + SECOND;
}

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedVariable::~ScopedVariable() {
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

SettingsRecord DistinctRecord() {
  SettingsRecord r;
  r[offset::FLAGS_A] = flags_a::MAG_AUTO_READ | flags_a::SOUND_ON | flags_a::ENCRYPTED;  // 0x85
  r[offset::FLAGS_B] = flags_b::MEMORY_AUTO_READ | flags_b::RFID_START_SENTINEL | flags_b::RFID_END_SENTINEL |
                       flags_b::OUTPUT_CHAR;  // 0x4E
  r[offset::RFID_START_SENTINEL] = '[';
  r[offset::RFID_END_SENTINEL] = 0x1B;  // not printable
  r[offset::RFID_CR] = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    r[i < PASSWORD_SIZE ? offset::PASSWORD + i : offset::PASSWORD_TAIL + i - PASSWORD_SIZE] =
        static_cast<std::uint8_t>(0x31 + 0x11 * i);  // stands for sealed bytes: 31 42 53 64 75 86 97 A8
  }
  r[offset::START_BLOCK] = 200;
  r[offset::BLOCK_COUNT] = 3;
  r[offset::TRACK_ENABLES] = track_enables::TRACK1 | track_enables::TRACK3;
  r[offset::TRACK1_START] = '%';
  r[offset::TRACK2_START] = ';';
  r[offset::TRACK3_START] = '+';
  r[offset::TRACK1_END] = '?';
  r[offset::TRACK2_END] = '\\';
  r[offset::TRACK3_END] = '"';
  r[offset::CR_FLAGS] = cr_flags::END_OF_TRACK1 | cr_flags::END_OF_TRACK3;
  r[offset::CHAR_DELAY] = 15;
  r[offset::OUTPUT_LENGTH] = 255;
  return r;
}

}  // namespace cardsetup::cli_testing

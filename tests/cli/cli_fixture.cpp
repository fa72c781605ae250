/*
 * Runs the command-line entry point inside the test process, catching its output and error in
 * string streams, against reader directories built from virtual readers. VirtualAccess serves one
 * reader at a fixed node. FleetAccess lists its members in the order they were added and gives
 * each thread a Desk transport that routes each path to its member, through a front made for that
 * Desk when the member has one. TwoReaders splits opens between two readers by node,
 * QueuedArrivals feeds a fixed list of plug-ins and then interrupts, and DistinctRecord fills a
 * record with chosen values.
 */
#include "cli_fixture.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

#include "link/forwarding_transport.h"
#include "routing_transport.h"
#include "cli/run_cli.h"

namespace cardsetup::cli_testing {

namespace {

// Each run gets fresh streams, so each CliResult holds only that run's output.
CliResult RunOn(ReaderDirectory& access, const std::vector<std::string>& args, int input) {
  std::ostringstream out;
  std::ostringstream err;
  CliResult result;
  result.code = RunCli(args, out, err, access, input);
  result.out = out.str();
  result.err = err.str();
  return result;
}

}  // namespace

CliResult RunCliWith(ReaderDirectory& access, const std::vector<std::string>& args) { return RunOn(access, args, STDIN_FILENO); }

// The whole input is written and the write end is closed before the CLI starts. The CLI therefore
// reads the input and then end of file, with no second thread feeding it.
CliResult RunCliReading(ReaderDirectory& access, const std::vector<std::string>& args, const std::string& input) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  // Small enough for the pipe to hold it all before anything reads it.
  if (input.size() > 60000 || ::write(ends[1], input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("the input does not fit the pipe");
  }
  ::close(ends[1]);
  // The read end is closed only after the run returns.
  CliResult result = RunOn(access, args, ends[0]);
  ::close(ends[0]);
  return result;
}

ReaderInterface Listed(const std::string& path, std::uint16_t index, const std::string& serial) {
  ReaderInterface reader;
  reader.path = path;
  reader.index = index;
  reader.serial = serial;
  // Index 0 marks an entry that is listed but not openable, and any other index is openable.
  reader.openable = index != 0;
  return reader;
}

// The single listed entry is /dev/hidraw0 with number 1, so it is openable.
VirtualAccess::VirtualAccess(const SettingsRecord& initial) : reader(clock, initial), listed{Listed("/dev/hidraw0", 1)} {}

// Each transport made here forwards to the same object, the `front` when one is set and otherwise
// the reader, so every transport shares its state.
std::unique_ptr<HidTransport> VirtualAccess::NewTransport() {
  return std::make_unique<ForwardingTransport>(front != nullptr ? *front : static_cast<HidTransport&>(reader));
}

// Nodes and serials count from 0 while list numbers count from 1: the first member is
// /dev/hidraw0, number 1, SN-0, and the third is /dev/hidraw2, number 3, SN-2. Members are held
// through pointers, so the returned reference stays valid as more members are added.
FleetAccess::Member& FleetAccess::Add(const SettingsRecord& initial) {
  auto member = std::make_unique<Member>(initial);
  const std::string n = std::to_string(members_.size());
  member->listed = Listed("/dev/hidraw" + n, static_cast<std::uint16_t>(members_.size() + 1), "SN-" + n);
  members_.push_back(std::move(member));
  return *members_.back();
}

std::vector<ReaderInterface> FleetAccess::List() {
  std::vector<ReaderInterface> list;
  for (const auto& member : members_) list.push_back(member->listed);
  return list;
}

// Paths are compared exactly, and an unknown path throws instead of giving a result.
FleetAccess::Member& FleetAccess::Find(const std::string& path) {
  for (const auto& member : members_) {
    if (member->listed.path == path) return *member;
  }
  throw std::logic_error("no such reader: " + path);
}

// The transport of one thread: each open goes to the member listed at that path, through a
// `front` of its own, made for this transport; a claim goes to the member's reader itself.
class FleetAccess::Desk : public testing_support::RoutingTransport {
 public:
  explicit Desk(FleetAccess& fleet) : fleet_(fleet) {}
  // Any earlier claim is released first, so a Desk holds at most one member's reader at a time. An
  // unknown path is reported as Unopened without touching any reader.
  ReaderClaim ClaimReader(const std::string& path) override {
    ReleaseReader();
    for (const auto& member : fleet_.members_) {
      if (member->listed.path != path) continue;
      claimed_ = &member->reader;
      return claimed_->ClaimReader(path);
    }
    return {ReaderClaim::Result::Unopened, {}};
  }
  void ReleaseReader() override {
    if (claimed_ != nullptr) claimed_->ReleaseReader();
    claimed_ = nullptr;
  }

 protected:
  // Without a `front` factory the member's reader is used directly. Otherwise the front is built
  // on first use and cached per member, so repeated opens of a path on this Desk reach one front,
  // while another thread's Desk builds its own. An unknown path gives nullptr.
  HidTransport* Route(const std::string& path) override {
    for (const auto& member : fleet_.members_) {
      if (member->listed.path != path) continue;
      if (!member->front) return &member->reader;
      auto& made = fronts_[member.get()];
      if (!made) made = member->front(member->reader);
      return made.get();
    }
    return nullptr;
  }

 private:
  FleetAccess& fleet_;
  std::map<Member*, std::unique_ptr<HidTransport>> fronts_;
  // This is the reader whose claim ReleaseReader undoes, and it is null when nothing is claimed.
  VirtualReader* claimed_ = nullptr;
};

std::unique_ptr<HidTransport> FleetAccess::NewTransport() { return std::make_unique<Desk>(*this); }

// A test-supplied `arrivals` factory replaces the base directory's arrivals, and `problem` is then
// left unused.
std::unique_ptr<ReaderArrivals> FleetAccess::Arrivals(ArrivalsProblem& problem) {
  if (arrivals) return arrivals();
  return ReaderDirectory::Arrivals(problem);
}

// Handles from the second reader are shifted by SECOND, so they differ from the first reader's
// handles. NO_DEVICE stays unshifted, so a failed open still reads as one. Any path other than the
// two nodes finds no device.
HidHandle TwoReaders::OpenHidDevice(const std::string& path) {
  if (path == "/dev/hidraw0") return first.OpenHidDevice(path);
  if (path != "/dev/hidraw1") return NO_DEVICE;
  const HidHandle handle = second.OpenHidDevice(path);
  return handle == NO_DEVICE ? NO_DEVICE : handle + SECOND;
}

// The timeout is ignored. A pending wake-up is consumed and answered once with nullopt; otherwise
// queued paths come out first in, first out. When the queue is empty the process raises SIGINT on
// itself, which ends the run as Ctrl-C would.
std::optional<std::string> QueuedArrivals::WaitForArrival(std::chrono::milliseconds) {
  if (woken_.exchange(false)) return std::nullopt;
  if (!paths_.empty()) {
    std::string path = paths_.front();
    paths_.pop_front();
    return path;
  }
  ::raise(SIGINT);
  return std::nullopt;
}

SettingsRecord DistinctRecord() {
  SettingsRecord r;
  r[offset::FLAGS_A] = flags_a::MAG_AUTO_READ | flags_a::SOUND_ON | flags_a::ENCRYPTED;  // 0x85
  r[offset::FLAGS_B] = flags_b::MEMORY_AUTO_READ | flags_b::RFID_START_SENTINEL | flags_b::RFID_END_SENTINEL |
                       flags_b::OUTPUT_CHAR;  // 0x4E
  r[offset::RFID_START_SENTINEL] = '[';
  r[offset::RFID_END_SENTINEL] = 0x1B;  // not printable
  r[offset::RFID_CR] = 0;
  // Eight bytes are written in all: the first PASSWORD_SIZE go to PASSWORD and the rest continue
  // at PASSWORD_TAIL. Byte i is 0x31 + 0x11 * i, so i = 7 gives 0xA8.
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

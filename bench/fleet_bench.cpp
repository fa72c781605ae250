// The fleet room serving many readers at once against one reader: a record, or the factory
// defaults, sent after the reader's record is read and kept in its history (in a temporary
// folder), the pacing question, and read back to check, as `write` and `defaults` do.
// A run lists the readers, picks them as the companion does (SelectReaders) and serves one on the
// calling thread (RunOnReader) or several each on a thread of its own (RunOnReaders), on the real
// clock, every reader asking for pacing. Two fleets: eight USB readers emulated with umockdev, each
// its own device with its own serial number, through the real reader directory and hidapi (needs
// the umockdev preload; scripts/bench runs it under it); and 32 readers in software behind a
// directory of their own, as many as the emulation cannot hold open at once. Every run starts
// from readers holding a blank record and is checked afterwards: every action on a picked reader
// ended done with the record read back as sent, each picked reader received the record and keeps
// it, and no other reader was written to.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench_results.h"
#include "emulated_usb_device.h"
#include "routing_transport.h"
#include "fleet/fleet_run.h"
#include "fleet/reader_selection.h"
#include "link/reader_directory.h"
#include "link/reader_interfaces.h"
#include "link/reader_protocol.h"
#include "link/virtual_reader.h"
#include "sample_descriptors.h"
#include "session/reader_exchange.h"
#include "session/reader_session.h"
#include "settings/password_seal.h"
#include "settings/history_store.h"
#include "settings/record_rules.h"
#include "settings/seal_keys.h"

namespace cardsetup::bench {
namespace {

// Emulated readers served at once, well within what the umockdev preload can hold: its table of
// open emulated files has 50 places, and 20 readers opened at once already overflow it here, which
// aborts the process (16 at once do not).
constexpr std::size_t EMULATED_READERS = 8;
constexpr std::size_t VIRTUAL_READERS = 32;
constexpr std::uint8_t PACING_WANTED = 0x02;
constexpr int REPETITIONS = 9;
// The paced pieces of a WriteConfig frame (see the "Set Device" figures).
constexpr int PACED_PIECES = 4;
const char* const FIRST_PATH = "/dev/hidraw0";

std::string NodePath(std::size_t i) { return "/dev/hidraw" + std::to_string(i); }

// The readers the runs work on: how a run reaches them, and what each holds.
class Fleet {
 public:
  virtual ~Fleet() = default;
  virtual std::size_t size() const = 0;
  // A directory of them, fresh for each run as each start of the program makes it.
  virtual std::unique_ptr<ReaderDirectory> Directory() = 0;
  // Runs f on reader i's model (reader i is listed at NodePath(i)); not while a run works on it.
  virtual void WithModel(std::size_t i, const std::function<void(ReaderModel&)>& f) = 0;
};

// USB readers emulated with umockdev, each its own device with its own serial number, reached
// through the real reader directory (real hidapi).
class EmulatedFleet : public Fleet {
 public:
  explicit EmulatedFleet(std::size_t readers) {
    std::vector<EmulatedUsb> usb(readers);
    for (std::size_t i = 0; i < readers; ++i) {
      usb[i].serial = "FLEET-" + std::to_string(i + 1);
      usb[i].interfaces = {EmulatedInterface{VENDOR_READER_DESCRIPTOR, true}};
    }
    device_ = std::make_unique<EmulatedUsbDevice>(usb);
    size_ = readers;
  }
  bool mocked() const { return device_->mocked(); }
  std::size_t size() const override { return size_; }
  std::unique_ptr<ReaderDirectory> Directory() override { return std::make_unique<HidapiReaderDirectory>(); }
  void WithModel(std::size_t i, const std::function<void(ReaderModel&)>& f) override { device_->WithModel(i, f); }

 private:
  std::unique_ptr<EmulatedUsbDevice> device_;
  std::size_t size_ = 0;
};

// Readers in software on the real clock behind a directory of their own, listed as hidraw nodes
// with serial numbers: a transport from it opens the reader listed at the path it is given and
// tells the pin which one that is, as a real node tells its device. What the emulation adds
// (hidapi, the kernel side) is left out; the work of the fleet room is the same.
class VirtualFleet : public Fleet {
 public:
  explicit VirtualFleet(std::size_t readers) {
    for (std::size_t i = 0; i < readers; ++i) {
      readers_.push_back(std::make_unique<VirtualReader>(SystemClock()));
      ReaderInterface listed(NodePath(i), static_cast<std::uint16_t>(i + 1));
      listed.serial = "V-" + std::to_string(i + 1);
      listing_.push_back(listed);
    }
  }
  std::size_t size() const override { return readers_.size(); }
  std::unique_ptr<ReaderDirectory> Directory() override { return std::make_unique<Listed>(*this); }
  void WithModel(std::size_t i, const std::function<void(ReaderModel&)>& f) override { f(readers_.at(i)->model()); }

 private:
  // Opens the reader listed at the path asked for, which tells the identity it is listed with.
  class ByPath : public testing_support::RoutingTransport {
   public:
    explicit ByPath(VirtualFleet& fleet) : fleet_(fleet) {}

   protected:
    HidTransport* Route(const std::string& path) override {
      const std::size_t i = At(path);
      return i < fleet_.readers_.size() ? fleet_.readers_[i].get() : nullptr;
    }
    std::optional<DeviceIdentity> IdentityAt(const std::string& path, HidTransport&, HidHandle) override {
      return fleet_.listing_.at(At(path)).identity();
    }

   private:
    std::size_t At(const std::string& path) const {
      std::size_t i = 0;
      while (i < fleet_.listing_.size() && fleet_.listing_[i].path != path) ++i;
      return i;
    }
    VirtualFleet& fleet_;
  };

  class Listed : public ReaderDirectory {
   public:
    explicit Listed(VirtualFleet& fleet) : fleet_(fleet) {}
    std::vector<ReaderInterface> List() override { return fleet_.listing_; }
    std::unique_ptr<HidTransport> NewTransport() override { return std::make_unique<ByPath>(fleet_); }
    Clock& LinkClock() override { return SystemClock(); }

   private:
    VirtualFleet& fleet_;
  };

  std::vector<std::unique_ptr<VirtualReader>> readers_;
  std::vector<ReaderInterface> listing_;
};

struct Records {
  SealKeys keys;
  SettingsRecord profiled;  // what the write sends: a profile's record
  SettingsRecord defaults;  // the factory record, sealed as `defaults` seals it
};
Records* records = nullptr;
// Where the runs keep what the readers held, as the companion does.
std::filesystem::path* historyFolder = nullptr;
HistoryStore* history = nullptr;
SendHistory* sendHistory = nullptr;
EmulatedFleet* emulated = nullptr;
VirtualFleet* virtuals = nullptr;

// A record unlike the blank one the readers start each run from, and kept to the record rules as
// any record the tools send is: the session would otherwise send it corrected.
SettingsRecord ProfileRecord() {
  SettingsRecord r;
  for (std::size_t b = 0; b < r.size(); ++b) r[b] = static_cast<std::uint8_t>(0x30 + 7 * b);
  ApplyRecordRules(r);
  return r;
}

void BlankEveryReader(Fleet& fleet) {
  for (std::size_t i = 0; i < fleet.size(); ++i) {
    fleet.WithModel(i, [](ReaderModel& m) {
      m.record = SettingsRecord{};
      m.lastReceivedRecord.reset();
    });
  }
}

// Empty when the readers at `picked` (device paths) received `expected` and keep it, and the
// others were left alone; otherwise what went wrong.
std::string CheckReaders(Fleet& fleet, const std::set<std::string>& picked, const SettingsRecord& expected) {
  for (std::size_t i = 0; i < fleet.size(); ++i) {
    const bool wanted = picked.count(NodePath(i)) != 0;
    std::string fault;
    fleet.WithModel(i, [&](ReaderModel& m) {
      if (wanted && (m.lastReceivedRecord != expected || m.record != expected)) fault = "did not get the record";
      if (!wanted && m.lastReceivedRecord.has_value()) fault = "was written to but was not picked";
    });
    if (!fault.empty()) return "reader " + std::to_string(i + 1) + " " + fault;
  }
  return {};
}

// Empty when the action ended done: the reader's record kept in its history, sent as it was
// (nothing corrected) and read back the same.
std::string CheckOutcome(const ActionOutcome& outcome, const SettingsRecord& expected) {
  if (!outcome.done() || !outcome.sent) return "the action stopped (status " + std::to_string(outcome.status) + ")";
  if (outcome.historyFile.empty()) return "no history entry was written";
  if (!outcome.corrected.empty()) return "the record rules corrected the record sent";
  if (outcome.record != expected || outcome.readBack != expected) return "the record sent or read back is not the one meant";
  return {};
}

// What is done on each reader.
using Job = std::function<ActionOutcome(ReaderSession&)>;

ActionOutcome WriteJob(ReaderSession& session) {
  return session.Send(records->profiled, SendOptions{Pacing::Ask, true, sendHistory});
}
ActionOutcome DefaultsJob(ReaderSession& session) {
  return session.SendDefaults(records->keys, SendOptions{Pacing::Ask, true, sendHistory});
}

// Which readers a run works on: as the companion picks them, then the first `take` (all when 0).
struct Pick {
  ReaderChoice choice;
  std::size_t take = 0;
};

// Times one action per iteration (the listing, the pick and the work on the readers), then checks
// the outcomes and what the readers got.
void Action(benchmark::State& state, Fleet& fleet, const Pick& pick, const Job& job, const SettingsRecord& expected) {
  const bool all = pick.choice.by == ReaderChoice::By::All;
  const std::size_t count = all ? (pick.take != 0 ? pick.take : fleet.size()) : 1;
  for (auto _ : state) {
    BlankEveryReader(fleet);
    const auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<ReaderDirectory> directory = fleet.Directory();
    SelectedReaders selected = SelectReaders(directory->List(), pick.choice);
    if (pick.take != 0 && selected.readers.size() > pick.take) selected.readers.resize(pick.take);
    std::vector<ActionOutcome> outcomes(selected.readers.size());
    if (all) {
      RunOnReaders(*directory, selected.readers, [&](const ReaderInterface& reader, ReaderSession& session) {
        outcomes[static_cast<std::size_t>(&reader - selected.readers.data())] = job(session);
      });
    } else if (!selected.readers.empty()) {
      RunOnReader(*directory, selected.readers.front(),
                  [&](const ReaderInterface&, ReaderSession& session) { outcomes.front() = job(session); });
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());

    std::string fault;
    if (selected.problem != SelectedReaders::Problem::None || selected.readers.size() != count) {
      fault = "picked " + std::to_string(selected.readers.size()) + " readers of " + std::to_string(selected.listed) +
              " listed, not " + std::to_string(count);
    }
    std::set<std::string> picked;
    for (std::size_t i = 0; fault.empty() && i < selected.readers.size(); ++i) {
      picked.insert(selected.readers[i].path);
      if (const std::string bad = CheckOutcome(outcomes[i], expected); !bad.empty()) fault = selected.readers[i].path + ": " + bad;
    }
    if (fault.empty()) fault = CheckReaders(fleet, picked, expected);
    if (fault.empty() && pick.choice.by == ReaderChoice::By::Path && picked != std::set<std::string>{FIRST_PATH}) {
      fault = "the reader picked by path is not the one at " + std::string(FIRST_PATH);
    }
    if (!fault.empty()) {
      state.SkipWithError(fault.c_str());
      break;
    }
  }
}

const Pick BY_INDEX{{ReaderChoice::By::Index, 1, {}}};
const Pick BY_PATH{{ReaderChoice::By::Path, 1, FIRST_PATH}};
const Pick EIGHT{{ReaderChoice::By::All, 1, {}}, 8};
const Pick ALL{{ReaderChoice::By::All, 1, {}}};

void Register() {
  struct Case {
    std::string name;
    Fleet* fleet;
    const Pick* pick;
    Job job;
    const SettingsRecord* expected;
  };
  std::vector<Case> cases;
  const std::pair<const char*, Fleet*> fleets[] = {{"", emulated}, {"Virtual", virtuals}};
  for (const auto& [prefix, fleet] : fleets) {
    const std::string all = std::to_string(fleet->size());
    for (const auto& [action, job, expected] : {std::tuple{"Write", Job(WriteJob), &records->profiled},
                                                std::tuple{"Defaults", Job(DefaultsJob), &records->defaults}}) {
      const std::string name = std::string(prefix) + action;
      cases.push_back({name + "One", fleet, &BY_INDEX, job, expected});
      cases.push_back({name + "OnePath", fleet, &BY_PATH, job, expected});
      if (fleet->size() > 8) cases.push_back({name + "8", fleet, &EIGHT, job, expected});
      cases.push_back({name + all, fleet, &ALL, job, expected});
    }
  }
  for (const Case& c : cases) {
    benchmark::RegisterBenchmark(c.name.c_str(), [c](benchmark::State& state) { Action(state, *c.fleet, *c.pick, c.job, *c.expected); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(REPETITIONS)
        ->ReportAggregatesOnly();
  }
}

// The readers and the records the actions send; false after saying why not.
bool SetUp() {
  emulated = new EmulatedFleet(EMULATED_READERS);
  if (!emulated->mocked()) {
    std::fprintf(stderr, "the emulated readers need LD_PRELOAD=libumockdev-preload.so.0 (scripts/bench sets it)\n");
    return false;
  }
  virtuals = new VirtualFleet(VIRTUAL_READERS);
  for (Fleet* fleet : {static_cast<Fleet*>(emulated), static_cast<Fleet*>(virtuals)}) {
    for (std::size_t i = 0; i < fleet->size(); ++i) fleet->WithModel(i, [](ReaderModel& m) { m.pacingByte = PACING_WANTED; });
  }

  const SealKeysResult keys = LoadSealKeys();
  if (!keys.keys) {
    std::fprintf(stderr, "no sealing key: %s\n", keys.error.c_str());
    return false;
  }
  records = new Records{*keys.keys, ProfileRecord(), SealedFactoryDefaults(*keys.keys)};
  char folder[] = "/tmp/card-setup-fleet-bench-XXXXXX";
  if (const char* made = ::mkdtemp(folder)) {
    historyFolder = new std::filesystem::path(made);
  } else {
    std::fprintf(stderr, "no temporary folder for the history\n");
    return false;
  }
  history = new HistoryStore((*historyFolder / "history").string(), 100);
  sendHistory = new SendHistory{*history, "card-setup-cli", "write"};
  // Each must leave a mark on a blank reader, and the two must not be taken for each other.
  if (records->profiled == SettingsRecord{} || records->defaults == SettingsRecord{} || records->profiled == records->defaults) {
    std::fprintf(stderr, "the records to send do not tell the runs apart\n");
    return false;
  }
  return true;
}

// One line: one reader, then each fleet size at once against it.
void PrintRatios(const MedianKeeper& keeper, const std::string& action, const std::string& one, const char* how,
                 const std::vector<std::pair<std::size_t, std::string>>& many) {
  const Median* a = keeper.Find(one);
  if (a == nullptr) {
    std::printf("  %-9s one reader (%-18s no figure: a run failed its check or was filtered out\n", action.c_str(), how);
    return;
  }
  std::printf("  %-9s one reader (%-18s %7.1f ms", action.c_str(), how, a->seconds * 1e3);
  for (const auto& [count, name] : many) {
    if (const Median* b = keeper.Find(name)) {
      std::printf("   %zu at once %7.1f ms  %zu/one %.3f", count, b->seconds * 1e3, count, b->seconds / a->seconds);
    } else {
      std::printf("   %zu at once: no figure", count);
    }
  }
  std::printf("   (medians of %lld runs)\n", a->repetitions);
}

void PrintSummary(const MedianKeeper& keeper) {
  std::printf("\n==== The fleet room: readers at once against one (medians) ====\n");
  std::printf("Each run lists the readers, picks them as the companion does (SelectReaders: --index 1, --path %s,\n"
              "or --all, or the first 8 of --all) and sends on the real clock with the pacing question and the\n"
              "read-back (RunOnReader for one; RunOnReaders for several, a thread each; every link pinned to its\n"
              "reader), each reader's record read first and kept in its history (a folder per reader under a\n"
              "temporary folder). Every reader asks for pacing: per reader the protocol's floor is the %u ms pause\n"
              "before the first read, %d paced pieces x %u ms, then the %u ms pause before the read-back.\n"
              "Goal: %zu at once at most 1.1 x one reader.\n",
              FIRST_PATH, READ_SETTLE_MS, PACED_PIECES, PACING_PAUSE_MS, READ_SETTLE_MS, VIRTUAL_READERS);
  std::printf("%zu emulated USB readers (umockdev, real hidapi, HidapiReaderDirectory), all attached; more cannot be\n"
              "open at once under the umockdev preload:\n",
              EMULATED_READERS);
  const std::string e = std::to_string(EMULATED_READERS);
  PrintRatios(keeper, "write", "WriteOne", "--index 1)", {{EMULATED_READERS, "Write" + e}});
  PrintRatios(keeper, "write", "WriteOnePath", "--path hidraw0)", {{EMULATED_READERS, "Write" + e}});
  PrintRatios(keeper, "defaults", "DefaultsOne", "--index 1)", {{EMULATED_READERS, "Defaults" + e}});
  PrintRatios(keeper, "defaults", "DefaultsOnePath", "--path hidraw0)", {{EMULATED_READERS, "Defaults" + e}});
  std::printf("%zu readers in software on the real clock behind a directory of their own (listed as hidraw nodes\n"
              "with serial numbers; no hidapi), all listed:\n",
              VIRTUAL_READERS);
  const std::string v = std::to_string(VIRTUAL_READERS);
  PrintRatios(keeper, "write", "VirtualWriteOne", "--index 1)", {{8, "VirtualWrite8"}, {VIRTUAL_READERS, "VirtualWrite" + v}});
  PrintRatios(keeper, "write", "VirtualWriteOnePath", "--path hidraw0)", {{8, "VirtualWrite8"}, {VIRTUAL_READERS, "VirtualWrite" + v}});
  PrintRatios(keeper, "defaults", "VirtualDefaultsOne", "--index 1)",
              {{8, "VirtualDefaults8"}, {VIRTUAL_READERS, "VirtualDefaults" + v}});
  PrintRatios(keeper, "defaults", "VirtualDefaultsOnePath", "--path hidraw0)",
              {{8, "VirtualDefaults8"}, {VIRTUAL_READERS, "VirtualDefaults" + v}});
}

}  // namespace
}  // namespace cardsetup::bench

int main(int argc, char** argv) {
  // The one-reader and the many-reader runs take turns, so that a load on the machine falls on all alike.
  std::vector<char*> args(argv, argv + argc);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  unsetenv(cardsetup::READER_VARIABLE);  // the real (emulated) readers, not the one in software
  if (!cardsetup::bench::SetUp()) return 1;
  cardsetup::bench::Register();
  cardsetup::bench::MedianKeeper keeper;
  benchmark::RunSpecifiedBenchmarks(&keeper);
  cardsetup::bench::PrintSummary(keeper);
  delete cardsetup::bench::history;  // waits for what it was still writing
  std::filesystem::remove_all(*cardsetup::bench::historyFolder);
  benchmark::Shutdown();
  return 0;
}

// The command-line companion setting up eight readers at once (--all) against one reader
// (--index 1), in-process through RunCli with the real EnvironmentReaderAccess: real hidapi on the
// real clock, reaching eight USB readers emulated with umockdev, each with its own serial number
// and asking for pacing. Needs the umockdev preload (scripts/bench runs it under it). Every run
// starts from readers holding a blank record and is checked afterwards: each reader it was meant
// for received the record and keeps it, and no other reader was written to.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench_results.h"
#include "cli/exit_codes.h"
#include "link/reader_directory.h"
#include "cli/reader_jobs.h"
#include "cli/run_cli.h"
#include "emulated_usb_device.h"
#include "link/reader_protocol.h"
#include "link/reader_directory.h"
#include "sample_descriptors.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"

namespace cardsetup::bench {
namespace {

constexpr std::size_t READERS = 8;
constexpr std::uint8_t PACING_WANTED = 0x02;
constexpr int REPETITIONS = 9;
// The paced pieces of a WriteConfig frame (see the "Set Device" figures).
constexpr int PACED_PIECES = 4;

// The eight emulated readers and the records the commands send them.
struct Fleet {
  std::unique_ptr<EmulatedUsbDevice> device;
  QTemporaryDir folder;
  std::string profile;      // a profile file, saved by `read --save` from reader 1
  SettingsRecord profiled;  // the record it holds
  SettingsRecord defaults;  // the factory record, sealed as `defaults` seals it
};
Fleet* fleet = nullptr;

// A record unlike the blank one the readers start each run from.
SettingsRecord ProfileRecord() {
  SettingsRecord r;
  for (std::size_t b = 0; b < r.size(); ++b) r[b] = static_cast<std::uint8_t>(0x30 + 7 * b);
  return r;
}

struct Ran {
  int code = -1;
  std::string out;
  std::string err;
};

Ran Run(const std::vector<std::string>& args) {
  EnvironmentReaderAccess access;  // fresh, as each start of the program makes it
  std::ostringstream out;
  std::ostringstream err;
  Ran ran;
  ran.code = RunCli(args, out, err, access);
  ran.out = out.str();
  ran.err = err.str();
  return ran;
}

void BlankEveryReader() {
  for (std::size_t i = 0; i < READERS; ++i) {
    fleet->device->WithModel(i, [](ReaderModel& m) {
      m.record = SettingsRecord{};
      m.lastReceivedRecord.reset();
    });
  }
}

// Empty when exactly the first `reached` readers received `expected` and keep it, and the others
// were left alone; otherwise what went wrong.
std::string CheckReaders(std::size_t reached, const SettingsRecord& expected) {
  for (std::size_t i = 0; i < READERS; ++i) {
    std::string fault;
    fleet->device->WithModel(i, [&](ReaderModel& m) {
      if (i < reached && (m.lastReceivedRecord != expected || m.record != expected)) fault = "did not get the record";
      if (i >= reached && m.lastReceivedRecord.has_value()) fault = "was written to but was not chosen";
    });
    if (!fault.empty()) return "emulated reader " + std::to_string(i + 1) + " " + fault;
  }
  return {};
}

std::size_t CountDoneRows(const std::string& table) {
  std::size_t rows = 0;
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() >= 6 && line.compare(line.size() - 6, 6, "  done") == 0) ++rows;
  }
  return rows;
}

// Times one command per iteration (only RunCli itself), then checks what the readers got.
void Command(benchmark::State& state, const std::vector<std::string>& args, bool all, const SettingsRecord& expected) {
  for (auto _ : state) {
    BlankEveryReader();
    const auto start = std::chrono::steady_clock::now();
    const Ran ran = Run(args);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    if (ran.code != EXIT_DONE) {
      state.SkipWithError(("exit status " + std::to_string(ran.code) + ": " + ran.err).c_str());
      break;
    }
    std::string fault = CheckReaders(all ? READERS : 1, expected);
    if (fault.empty() && all && CountDoneRows(ran.out) != READERS) fault = "the table does not list 8 done rows:\n" + ran.out;
    if (!fault.empty()) {
      state.SkipWithError(fault.c_str());
      break;
    }
  }
}

void WriteOne(benchmark::State& state) { Command(state, {"write", fleet->profile, "--index", "1"}, false, fleet->profiled); }
// The same one reader reached as each reader of --all is: found in the list, opened by its path.
void WriteOnePath(benchmark::State& state) {
  Command(state, {"write", fleet->profile, "--path", "/dev/hidraw0"}, false, fleet->profiled);
}
void WriteAll(benchmark::State& state) { Command(state, {"write", fleet->profile, "--all"}, true, fleet->profiled); }
void DefaultsOne(benchmark::State& state) { Command(state, {"defaults", "--index", "1"}, false, fleet->defaults); }
void DefaultsAll(benchmark::State& state) { Command(state, {"defaults", "--all"}, true, fleet->defaults); }

void Register() {
  for (auto [name, f] : {std::pair{"WriteOne", &WriteOne}, std::pair{"WriteOnePath", &WriteOnePath},
                         std::pair{"WriteAll", &WriteAll},
                         std::pair{"DefaultsOne", &DefaultsOne}, std::pair{"DefaultsAll", &DefaultsAll}}) {
    benchmark::RegisterBenchmark(name, f)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(REPETITIONS)
        ->ReportAggregatesOnly();
  }
}

// The emulated readers, the profile and the sealed factory record; false after saying why not.
bool SetUp() {
  fleet = new Fleet;
  std::vector<EmulatedUsb> usb(READERS);
  for (std::size_t i = 0; i < READERS; ++i) {
    usb[i].serial = "FLEET-" + std::to_string(i + 1);
    usb[i].interfaces = {EmulatedInterface{VENDOR_READER_DESCRIPTOR, true}};
  }
  fleet->device = std::make_unique<EmulatedUsbDevice>(usb);
  if (!fleet->device->mocked()) {
    std::fprintf(stderr, "the emulated readers need LD_PRELOAD=libumockdev-preload.so.0 (scripts/bench sets it)\n");
    return false;
  }
  for (std::size_t i = 0; i < READERS; ++i) fleet->device->WithModel(i, [](ReaderModel& m) { m.pacingByte = PACING_WANTED; });

  fleet->profiled = ProfileRecord();
  fleet->device->WithModel(0, [](ReaderModel& m) { m.record = fleet->profiled; });
  fleet->profile = (fleet->folder.path() + "/profile.json").toStdString();
  const Ran saved = Run({"read", "--index", "1", "--save", fleet->profile});
  if (saved.code != EXIT_DONE) {
    std::fprintf(stderr, "saving the profile from emulated reader 1 failed: %s", saved.err.c_str());
    return false;
  }
  const SealKeysResult keys = LoadSealKeys();
  if (!keys.keys) {
    std::fprintf(stderr, "no sealing key: %s\n", keys.error.c_str());
    return false;
  }
  fleet->defaults = MakeFactoryDefaults();
  SealPassword(fleet->defaults, *keys.keys);
  return true;
}

void PrintRatio(const MedianKeeper& keeper, const char* command, const char* one, const char* how, const char* all) {
  const Median* a = keeper.Find(one);
  const Median* b = keeper.Find(all);
  if (a == nullptr || b == nullptr) {
    std::printf("  %-9s one reader (%-20s no ratio: a run failed its check or was filtered out\n", command, how);
    return;
  }
  std::printf("  %-9s one reader (%-20s %7.1f ms   all %zu (--all) %7.1f ms   all/one %.3f   (median of %lld and %lld runs)\n",
              command, how, a->seconds * 1e3, READERS, b->seconds * 1e3, b->seconds / a->seconds, a->repetitions,
              b->repetitions);
}

void PrintSummary(const MedianKeeper& keeper) {
  std::printf("\n==== --all over %zu emulated readers (medians) ====\n", READERS);
  std::printf("Each reader is its own emulated USB device (umockdev, real hidapi) asking for pacing; the companion\n"
              "runs in-process (RunCli, EnvironmentReaderAccess, real clock), verifying (the default). Per reader the\n"
              "protocol's floor is the same: %d paced pieces x %u ms, then the %u ms pause before the read-back.\n",
              PACED_PIECES, PACING_PAUSE_MS, READ_SETTLE_MS);
  PrintRatio(keeper, "write", "WriteOne", "--index 1)", "WriteAll");
  PrintRatio(keeper, "write", "WriteOnePath", "--path /dev/hidraw0)", "WriteAll");
  PrintRatio(keeper, "defaults", "DefaultsOne", "--index 1)", "DefaultsAll");
}

}  // namespace
}  // namespace cardsetup::bench

int main(int argc, char** argv) {
  // The one and eight reader runs take turns, so that a load on the machine falls on both alike.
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
  benchmark::Shutdown();
  return 0;
}

// Eight readers worked on at once, one thread each with its own transport and link, as a program
// that sets up a batch of readers does; through the real hidapi against readers emulated with
// umockdev. Pacing is on, on the real clock, as with real readers: a run takes about 100 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "emulated_usb_device.h"
#include "link/clock.h"
#include "link/hidapi_transport.h"
#include "link/reader_commands.h"
#include "link/reader_interfaces.h"
#include "link/reader_directory.h"
#include "link/reader_link.h"
#include "link/reader_pin.h"
#include "sample_descriptors.h"

namespace cardsetup {
namespace {

constexpr std::size_t READERS = 8;

// Reader i's own record: byte 0 names the reader, the rest differ from every other reader's.
SettingsRecord OwnRecord(std::size_t reader) {
  SettingsRecord r;
  for (std::size_t b = 0; b < r.size(); ++b) r[b] = static_cast<std::uint8_t>(reader * 0x20 + b);
  return r;
}

std::string Serial(std::size_t reader) { return "R" + std::to_string(reader); }

long MsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

struct Outcome {
  std::string path;
  bool pacing = false;
  std::uint8_t written = 0xEE;
  std::uint8_t read = 0xEE;
  SettingsRecord readBack;
};

// What one thread does for one reader, on its own transport bound to the reader's node: query
// pacing, write the reader's own record and read it back, each command opening and closing the
// reader as usual.
void SetUpReader(std::size_t reader, Outcome& outcome) {
  HidapiTransport transport;
  ReaderLink link(transport, SystemClock(), ReaderPin(ReaderInterface(outcome.path, 1)));
  QueryPacing(link);
  outcome.pacing = link.pacingEnabled;
  SettingsRecord record = OwnRecord(reader);
  outcome.written = WriteConfig(link, record);
  outcome.read = ReadConfig(link, outcome.readBack);
}

// Runs f(i, outcomes[i]) for every i, each in its own thread; returns the wall time in ms.
long InThreads(std::vector<Outcome>& outcomes, const std::function<void(std::size_t, Outcome&)>& f) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < outcomes.size(); ++i) threads.emplace_back([&, i] { f(i, outcomes[i]); });
  for (std::thread& t : threads) t.join();
  return MsSince(start);
}

void FindBySerial(std::size_t reader, Outcome& outcome) {
  const auto found = ReadersWithSerial(ListReaderInterfaces(READER_VID, READER_PID), Serial(reader));
  if (found.size() == 1) outcome.path = found.front().path;
}

TEST(ParallelReaders, EightThreadsEachSetUpTheirOwnReader) {
  std::vector<EmulatedUsb> usb(READERS);
  for (std::size_t i = 0; i < READERS; ++i) {
    usb[i].serial = Serial(i);
    usb[i].interfaces = {EmulatedInterface{VENDOR_READER_DESCRIPTOR, true}};
  }
  EmulatedUsbDevice device(usb);
  REQUIRE_EMULATION(device);
  for (std::size_t i = 0; i < READERS; ++i) device.WithModel(i, [](ReaderModel& m) { m.pacingByte = 0x02; });

  // Each thread finds its reader by serial number: listing from eight threads at once.
  std::vector<Outcome> outcomes(READERS);
  const long findMs = InThreads(outcomes, FindBySerial);

  // One reader alone, for comparison, then all eight at once.
  std::vector<Outcome> alone{outcomes[0]};
  const long aloneMs = InThreads(alone, SetUpReader);
  EXPECT_EQ(alone[0].written, STATUS_OK);
  const long allMs = InThreads(outcomes, SetUpReader);

  for (std::size_t i = 0; i < READERS; ++i) {
    SCOPED_TRACE("reader " + std::to_string(i));
    EXPECT_EQ(outcomes[i].path, "/dev/hidraw" + std::to_string(i));
    EXPECT_TRUE(outcomes[i].pacing);
    EXPECT_EQ(outcomes[i].written, STATUS_OK);
    EXPECT_EQ(outcomes[i].read, STATUS_OK);
    EXPECT_EQ(outcomes[i].readBack, OwnRecord(i));
    std::optional<SettingsRecord> received;
    SettingsRecord held;
    device.WithModel(i, [&](ReaderModel& m) {
      received = m.lastReceivedRecord;
      held = m.record;
    });
    EXPECT_EQ(received, OwnRecord(i));
    EXPECT_EQ(held, OwnRecord(i));
    // query, four pieces of the record, read; reader 0 also had the run alone
    EXPECT_EQ(device.writes(i), (i == 0 ? 2 : 1) * (1 + 4 + 1));
  }

  std::printf("[ figures  ] pacing on: one reader alone %ld ms, %zu readers in parallel %ld ms "
              "(finding them by serial number from %zu threads at once: %ld ms)\n",
              aloneMs, READERS, allMs, READERS, findMs);
  RecordProperty("one_reader_ms", static_cast<int>(aloneMs));
  RecordProperty("eight_readers_ms", static_cast<int>(allMs));
  RecordProperty("finding_eight_ms", static_cast<int>(findMs));
}

}  // namespace
}  // namespace cardsetup

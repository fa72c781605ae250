// `write --all` through real hidapi to eight USB readers emulated with umockdev, each its own
// device with its own serial number and asking for pacing, as the companion sets up a batch of
// readers. Each reader's waits run on a manual clock of its own, so nothing here sleeps; the
// table and what each emulated reader received and keeps are checked (ctest sets the umockdev
// preload; without it the test fails rather than skips).
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/exit_codes.h"
#include "link/reader_directory.h"
#include "cli/reader_jobs.h"
#include "cli/settings_source.h"
#include "settings/profile.h"
#include "cli_fixture.h"
#include "emulated_usb_device.h"
#include "link/reader_protocol.h"
#include "link/reader_directory.h"
#include "sample_descriptors.h"

namespace cardsetup::cli_testing {
namespace {

constexpr std::size_t READERS = 8;

TEST(EmulatedFleet, WriteAllSetsUpEightPacedReadersAndTablesThem) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  std::vector<EmulatedUsb> usb(READERS);
  for (std::size_t i = 0; i < READERS; ++i) {
    usb[i].serial = "S" + std::to_string(i + 1);
    usb[i].interfaces = {EmulatedInterface{VENDOR_READER_DESCRIPTOR, true}};
  }
  EmulatedUsbDevice device(usb);
  REQUIRE_EMULATION(device);
  for (std::size_t i = 0; i < READERS; ++i) device.WithModel(i, [](ReaderModel& m) { m.pacingByte = 0x02; });
  TempFolder folder;
  const std::string profile = (folder.path() / "profile.json").string();
  ASSERT_EQ(SaveProfile(DistinctRecord(), profile).result, SaveResult::Saved);
  ManualClockReaders access(READERS);

  const CliResult r = RunCliWith(access, {"write", profile, "--all"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;

  // One row per reader, each with its own node and serial number, all done.
  const std::regex row(R"(^(\d+) +/dev/hidraw(\d+) +S(\d+) +done$)");
  std::set<std::size_t> rows;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, row)) continue;
    const std::size_t node = std::stoul(m[2]);
    EXPECT_EQ(m[3], std::to_string(node + 1)) << line;  // the serial of the device behind that node
    EXPECT_EQ(m[1], std::to_string(node + 1)) << line;  // numbered as 'list' numbers it
    rows.insert(node);
  }
  EXPECT_EQ(rows.size(), READERS) << r.out;

  for (std::size_t i = 0; i < READERS; ++i) {
    SCOPED_TRACE("reader at /dev/hidraw" + std::to_string(i));
    device.WithModel(i, [](ReaderModel& m) {
      EXPECT_EQ(m.lastReceivedRecord, DistinctRecord());
      EXPECT_EQ(m.record, DistinctRecord());
    });
    // The history's read request, the pacing query, the record's four pieces, the read-back
    // request: no retries, nothing else.
    EXPECT_EQ(device.writes(i), 1 + 1 + 4 + 1);
    // Its own link paused before each read and paced the four full pieces, on its own clock.
    EXPECT_EQ(access.clocks.at("/dev/hidraw" + std::to_string(i)).NowMs(), READ_SETTLE_MS + 4 * PACING_PAUSE_MS + READ_SETTLE_MS);
  }
}

}  // namespace
}  // namespace cardsetup::cli_testing

// One program at a time on a reader, through real hidapi to a reader emulated here (ctest sets the
// umockdev preload; the companions run as children reach the reader through the same preload and
// testbed, as two programs on one machine do). The node is locked on an open file of it: another
// program, or another name of the node, meets the same lock. Nothing waits on a guessed delay: the
// reader holds back its answers while the test needs one program to be holding it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <string>

#include "child_program.h"
#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "emulated_usb_device.h"
#include "link/reader_directory.h"
#include "link/reader_lock.h"
#include "sample_descriptors.h"
#include "settings/profile.h"

namespace cardsetup::cli_testing {
namespace {

const EmulatedInterface READER{VENDOR_READER_DESCRIPTOR, true};
constexpr char IN_USE[] = "reader /dev/hidraw0 (serial E1) is in use by another card-setup program";
constexpr int FIRST_REQUEST = 1;  // a write's first: the read of what the reader holds, for its history
// Output reports: that read, the pacing query, the write, the read-back.
constexpr int WRITES_OF_A_CHECKED_WRITE = 1 + 1 + 4 + 1;

SettingsRecord WithDelay(std::uint8_t delay) {
  SettingsRecord record = DistinctRecord();
  record[offset::CHAR_DELAY] = delay;
  return record;
}

QJsonObject JsonOf(const std::string& out) { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }

// Two companions started at once: the one that takes the reader first writes it and reads it back
// (the reader holds its first answer until the other has ended, so that both surely overlap); the
// other leaves it alone, sending not a single report, and says so.
TEST(EmulatedReaderLock, OfTwoCompanionsStartedAtOnceOneWritesAndTheOtherIsToldTheReaderIsInUse) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "E1", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  TempFolder folder;
  const SettingsRecord records[2] = {WithDelay(11), WithDelay(12)};
  device.HoldAnswersFrom(0, FIRST_REQUEST);
  ChildProgram a({"write", folder.File("a.json", ProfileText(records[0])), "--json"});
  ChildProgram b({"write", folder.File("b.json", ProfileText(records[1])), "--json"});
  ASSERT_TRUE(WaitUntil([&] { return a.Ended() || b.Ended(); }));
  device.ReleaseAnswers(0);

  const int codes[2] = {a.Wait(), b.Wait()};
  const std::size_t winner = codes[0] == EXIT_DONE ? 0 : 1;
  const ChildProgram& loser = winner == 0 ? b : a;
  EXPECT_EQ(codes[winner], EXIT_DONE) << a.err() << b.err();
  EXPECT_EQ(codes[1 - winner], EXIT_NO_READER) << a.err() << b.err();
  EXPECT_NE(loser.err().find(IN_USE), std::string::npos) << loser.err();
  const QJsonObject answer = JsonOf(loser.out());
  EXPECT_EQ(answer["stage"].toString(), "lock") << loser.out();
  EXPECT_FALSE(answer["sent"].toBool(true));
  EXPECT_EQ(device.writes(0), WRITES_OF_A_CHECKED_WRITE);  // the winner's alone, none of them sent twice
  device.WithModel(0, [&](ReaderModel& m) { EXPECT_EQ(m.record, records[winner]); });
}

// With --wait, the second waits until the first is done and then writes: each reads back the very
// record it sent, so no report of one came between those of the other.
TEST(EmulatedReaderLock, WithWaitTwoCompanionsWriteOneAfterTheOther) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "E1", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  TempFolder folder;
  const SettingsRecord records[2] = {WithDelay(11), WithDelay(12)};
  device.HoldAnswersFrom(0, FIRST_REQUEST);
  ChildProgram a({"write", folder.File("a.json", ProfileText(records[0])), "--wait", "5"});
  ChildProgram b({"write", folder.File("b.json", ProfileText(records[1])), "--wait", "5"});
  ASSERT_TRUE(WaitUntil([&] { return device.requests(0) == FIRST_REQUEST; }));
  device.ReleaseAnswers(0);

  EXPECT_EQ(a.Wait(), EXIT_DONE) << a.err();
  EXPECT_EQ(b.Wait(), EXIT_DONE) << b.err();
  EXPECT_EQ(device.writes(0), 2 * WRITES_OF_A_CHECKED_WRITE);
  device.WithModel(0, [&](ReaderModel& m) { EXPECT_TRUE(m.record == records[0] || m.record == records[1]); });
}

// --path through symbolic links (a relative one to an absolute one) reaches the node they lead to:
// that node is opened, and its lock is the one met.
TEST(EmulatedReaderLock, APathThroughSymbolicLinksIsTheNodeTheyLeadToOpenedAndLocked) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "E1", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  TempFolder folder;
  std::filesystem::create_symlink("/dev/hidraw0", folder.path() / "node");
  std::filesystem::create_symlink("node", folder.path() / "reader");
  const std::string link = (folder.path() / "reader").string();
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  HidapiReaderDirectory access;

  const CliResult written = RunCliWith(access, {"--path", link, "write", profile});
  EXPECT_EQ(written.code, EXIT_DONE) << written.err;
  EXPECT_EQ(device.LastReceived(0), DistinctRecord());

  ReaderLock held;  // as another program holds the node
  ASSERT_EQ(ReaderLock::Take("/dev/hidraw0", held), LockTaking::Taken);
  const int writes = device.writes(0);
  const CliResult refused = RunCliWith(access, {"--path", link, "write", profile, "--json"});
  EXPECT_EQ(refused.code, EXIT_NO_READER);
  EXPECT_NE(refused.err.find(IN_USE), std::string::npos) << refused.err;
  EXPECT_EQ(JsonOf(refused.out)["path"].toString(), "/dev/hidraw0");
  EXPECT_EQ(device.writes(0), writes);
}

// A node given to another device after it was listed: refused by what its open file answers, named
// with both devices, and never written.
TEST(EmulatedReaderLock, ANodeGivenToAnotherDeviceIsNeverWritten) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "E1", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  struct GivenAwayOnceListed : HidapiReaderDirectory {
    explicit GivenAwayOnceListed(EmulatedUsbDevice& d) : device(d) {}
    std::vector<ReaderInterface> List() override {
      std::vector<ReaderInterface> listed = HidapiReaderDirectory::List();
      device.GiveNodeTo(0, 0x1234, 0x5678);
      return listed;
    }
    EmulatedUsbDevice& device;
  } access(device);
  TempFolder folder;
  const CliResult r = RunCliWith(access, {"write", folder.File("p.json", ProfileText(DistinctRecord())), "--json"});
  EXPECT_EQ(r.code, EXIT_NO_READER);
  EXPECT_NE(r.err.find("/dev/hidraw0 belongs to device 1234:5678, not to a reader (0801:0005); nothing was sent to it"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(JsonOf(r.out)["stage"].toString(), "open");
  EXPECT_EQ(device.writes(0), 0);
  EXPECT_EQ(device.LastReceived(0), std::nullopt);
}

}  // namespace
}  // namespace cardsetup::cli_testing

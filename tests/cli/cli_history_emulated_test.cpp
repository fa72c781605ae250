// The history through real hidapi to USB readers emulated with umockdev, each link on a manual
// clock: what a write keeps and restore puts back byte for byte, one folder per reader (by its
// serial number, or by its USB port where it has none), the folder 0700 and the entries 0600, the
// oldest entry gone at the 101st write, and a history that cannot be kept stopping the write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "emulated_usb_device.h"
#include "sample_descriptors.h"
#include "settings/history_store.h"
#include "settings/profile.h"

namespace cardsetup::cli_testing {
namespace {

using testing_support::WriteWholeFile;

// Every emulated device in these tests carries just this one reader interface.
const EmulatedInterface READER{VENDOR_READER_DESCRIPTOR, true};

// Text that is not a JSON object gives an empty object, so later lookups yield null values and the
// expectations fail instead of crashing.
QJsonObject ParsedObject(const std::string& text) { return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object(); }

// The profile value is turned back into JSON text and read by ParseProfile, the same path a
// profile file takes. When it holds no exact record, the expectation fails and a default record is
// returned, so the comparison that follows fails as well.
SettingsRecord RecordOf(const QJsonValue& profile) {
  const ProfileContents read = ParseProfile(QJsonDocument(profile.toObject()).toJson().toStdString());
  EXPECT_TRUE(read.exact);
  return read.exact.value_or(SettingsRecord{});
}

// lstat reports a link's own mode rather than its target's. The 07777 mask keeps the permission,
// setuid, setgid and sticky bits, so 0700 matches only when nothing else is set.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat held {};
  EXPECT_EQ(::lstat(path.c_str(), &held), 0) << path;
  return held.st_mode & 07777;
}

// What a reader held before: an RFID carriage-return byte of its own and spare bits among it.
SettingsRecord Earlier() {
  // Three bytes moved off the factory values make this "before" record differ from both the
  // factory record and DistinctRecord.
  SettingsRecord r = MakeFactoryDefaults();
  r[offset::RFID_CR] = 0x34;
  r[offset::RESERVED] = 0x5A;
  r[offset::CHAR_DELAY] = 7;
  return r;
}

// Members are built in declaration order: folder_ comes before state_ and config_ because their
// values are taken from folder_.path().
class EmulatedHistory : public ::testing::Test {
 protected:
  // The history sits under XDG_STATE_HOME, which state_ points into the temporary folder.
  std::filesystem::path Root() const { return folder_.path() / "state" / "card-setup" / "history"; }
  // Each call writes p.json holding DistinctRecord and returns its path.
  std::string Profile() const { return folder_.File("p.json", ProfileText(DistinctRecord())); }

  ScopedVariable real_{READER_VARIABLE, nullptr};
  TempFolder folder_;
  ScopedVariable state_{"XDG_STATE_HOME", (folder_.path() / "state").c_str()};
  ScopedVariable config_{"XDG_CONFIG_HOME", (folder_.path() / "config").c_str()};
};

TEST_F(EmulatedHistory, AWriteKeepsTheEarlierRecordAndRestoreBringsItBackByteForByte) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "H1", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  // Seeds the emulated reader's stored record, so the write has a known record to keep as
  // "before".
  device.WithModel(0, [](ReaderModel& m) { m.record = Earlier(); });
  // One node, /dev/hidraw0, with its own manual clock.
  ManualClockReaders access(1);

  ASSERT_EQ(RunCliWith(access, {"write", Profile()}).code, EXIT_DONE);
  const CliResult listed = RunCliWith(access, {"history", "--json"});
  ASSERT_EQ(listed.code, EXIT_DONE) << listed.err;
  const QJsonObject history = ParsedObject(listed.out);
  // The folder is named after the serial number "H1" that the device was given.
  EXPECT_EQ(history["folder"].toString().toStdString(), (Root() / "serial-H1").string());
  const QJsonArray entries = history["entries"].toArray();
  ASSERT_EQ(entries.size(), 1) << listed.out;
  EXPECT_EQ(RecordOf(entries[0].toObject()["before"]), Earlier());
  EXPECT_EQ(RecordOf(entries[0].toObject()["sent"]), DistinctRecord());
  const QJsonObject reader = entries[0].toObject()["reader"].toObject();
  EXPECT_EQ(reader["port"].toString(), "1-1");
  EXPECT_EQ(reader["product"].toString(), "Emulated Reader");

  // Both the history root and the reader's folder must be 0700, and the entry file 0600.
  EXPECT_EQ(ModeOf(Root()), 0700u);
  EXPECT_EQ(ModeOf(Root() / "serial-H1"), 0700u);
  EXPECT_EQ(ModeOf(entries[0].toObject()["file"].toString().toStdString()), 0600u);

  // Without an argument, restore sends back the "before" record of the newest entry.
  const CliResult restored = RunCliWith(access, {"restore"});
  ASSERT_EQ(restored.code, EXIT_DONE) << restored.err;
  EXPECT_NE(restored.out.find("it keeps them"), std::string::npos) << restored.out;
  // Both what reached the device on the wire and what the emulated model now stores are checked.
  EXPECT_EQ(device.LastReceived(0), Earlier());
  device.WithModel(0, [](ReaderModel& m) { EXPECT_EQ(m.record, Earlier()); });
}

TEST_F(EmulatedHistory, WriteAllKeepsAnEntryInEachReadersFolderAReaderWithoutSerialByItsPort) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{
      {.serial = "A1", .interfaces = {READER}}, {.serial = "B1", .interfaces = {READER}}, {.serial = "", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  // Each reader's character delay is set to its own index, so the "before" record of each entry
  // shows which reader it came from.
  for (std::size_t i = 0; i < 3; ++i) device.WithModel(i, [i](ReaderModel& m) { m.record[offset::CHAR_DELAY] = static_cast<std::uint8_t>(i); });
  ManualClockReaders access(3);
  ASSERT_EQ(RunCliWith(access, {"--all", "write", Profile()}).code, EXIT_DONE);

  HistoryStore store(Root().string(), 100);
  // Folders come back sorted, so "port-1-3", which belongs to the third device, the one without a
  // serial number, comes before the serial folders.
  ASSERT_EQ(store.Folders(), (std::vector<std::string>{"port-1-3", "serial-A1", "serial-B1"}));
  const char* folders[] = {"serial-A1", "serial-B1", "port-1-3"};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(folders[i]);
    const std::vector<StoredEntry> entries = store.Entries(folders[i]);
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_TRUE(entries[0].entry);
    EXPECT_EQ(entries[0].entry->before[offset::CHAR_DELAY], i);
    // The entry also records the device path, which follows the order of the emulated devices.
    EXPECT_EQ(entries[0].entry->reader.path, "/dev/hidraw" + std::to_string(i));
  }
  const CliResult all = RunCliWith(access, {"history", "--all"});
  EXPECT_NE(all.out.find("History of the reader with USB port 1-3 (no serial number), newest first"), std::string::npos) << all.out;
  const CliResult third = RunCliWith(access, {"--path", "/dev/hidraw2", "history", "--json"});
  // "by" tells how the reader's folder is keyed: here by port, because this reader has no serial
  // number.
  EXPECT_EQ(ParsedObject(third.out)["by"].toString(), "port") << third.out;
}

TEST_F(EmulatedHistory, AHistoryThatCannotBeKeptStopsTheWriteAndNoHistoryGoesOn) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "H1", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  // A plain file where the state folder belongs makes creating card-setup under it fail with "Not
  // a directory".
  WriteWholeFile(folder_.path() / "state", "a file where the state folder should be");
  ManualClockReaders access(1);
  const CliResult refused = RunCliWith(access, {"write", Profile()});
  EXPECT_EQ(refused.code, EXIT_BAD_INPUT);
  EXPECT_NE(refused.err.find("its settings could not be kept in its history: cannot make the history folder " +
                             (folder_.path() / "state" / "card-setup").string() + ": Not a directory; nothing was sent"),
            std::string::npos)
      << refused.err;
  // Once the history cannot be kept, no record reaches the device.
  EXPECT_EQ(device.LastReceived(0), std::nullopt);

  // --no-history skips keeping the earlier record, so the same write goes through despite the
  // broken state folder.
  const CliResult goesOn = RunCliWith(access, {"write", Profile(), "--no-history"});
  EXPECT_EQ(goesOn.code, EXIT_DONE) << goesOn.err;
  EXPECT_EQ(device.LastReceived(0), DistinctRecord());
}

TEST_F(EmulatedHistory, TheHundredAndFirstWriteRemovesTheOldestEntry) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "H1", .interfaces = {READER}}});
  REQUIRE_EMULATION(device);
  ManualClockReaders access(1);
  std::vector<std::string> files;
  for (int n = 0; n < 101; ++n) {
    // Values cycle through 0 to 9, yet each run still adds an entry. --json gives the path of the
    // entry that the run kept.
    const CliResult r = RunCliWith(access, {"set", "characterDelay=" + std::to_string(n % 10), "--no-verify", "--json"});
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    files.push_back(ParsedObject(r.out)["history"].toString().toStdString());
  }
  // The store here is opened with a limit of 100 entries.
  HistoryStore store(Root().string(), 100);
  const std::vector<StoredEntry> kept = store.Entries("serial-H1");
  ASSERT_EQ(kept.size(), 100u);
  // Entries are listed newest first: the front is the last write, the back is the second write,
  // and the first write's file is gone.
  EXPECT_EQ(kept.front().file, files.back());
  EXPECT_EQ(kept.back().file, files[1]);
  EXPECT_FALSE(std::filesystem::exists(files.front()));
}

}  // namespace
}  // namespace cardsetup::cli_testing

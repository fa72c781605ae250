/*
 * Checks how the reader directory is chosen from the environment and how a listing is searched.
 * With the reader variable set to the virtual reader value, the directory lists one openable
 * virtual reader, and all its transports reach one software reader. Otherwise the directory is the
 * hidapi one, and a value other than the virtual one is reported back.
 */
#include "link/reader_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "link/hidapi_transport.h"
#include "link/reader_commands.h"
#include "link/reader_pin.h"
#include "settings/password_seal.h"

namespace cardsetup {
namespace {

TEST(ReaderDirectory, VirtualReaderIsTheOneEntryAndStartsFromTheSealedFactoryRecord) {
  // The variable is read only when the directory is made, so it is unset at once to keep it out of
  // later tests while this directory stays virtual.
  ASSERT_EQ(setenv(READER_VARIABLE, VIRTUAL_READER_VALUE, 1), 0);
  auto directory = MakeReaderDirectoryFromEnvironment();
  unsetenv(READER_VARIABLE);
  const std::vector<ReaderInterface> listed = directory->List();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].path, VirtualReaderPath());
  EXPECT_EQ(listed[0].index, 1);
  EXPECT_TRUE(listed[0].openable);

  const auto transport = directory->NewTransport();
  ReaderLink link(*transport, directory->LinkClock(), ReaderPin(listed[0]));
  SettingsRecord record;
  ASSERT_EQ(ReadConfig(link, record), STATUS_OK);
  const auto keys = LoadSealKeys();
  ASSERT_TRUE(keys.keys.has_value()) << keys.error;
  EXPECT_EQ(record, SealedFactoryDefaults(*keys.keys));
  EXPECT_NE(record, MakeFactoryDefaults());  // the password is not sent plain

  // Every transport of the directory reaches the same reader in software.
  SettingsRecord changed = record;
  changed[offset::CHAR_DELAY] = 7;
  ASSERT_EQ(WriteConfig(link, changed), STATUS_OK);
  const auto other = directory->NewTransport();
  ReaderLink second(*other, directory->LinkClock(), ReaderPin(listed[0]));
  ASSERT_EQ(ReadConfig(second, record), STATUS_OK);
  EXPECT_EQ(record[offset::CHAR_DELAY], 7);
}

TEST(ReaderDirectory, RealReadersOtherwiseAndAnUnsoundVariableIsNamed) {
  unsetenv(READER_VARIABLE);
  // The cast succeeding is what shows the directory is the hidapi one that lists real readers.
  EXPECT_NE(dynamic_cast<HidapiReaderDirectory*>(MakeReaderDirectoryFromEnvironment().get()), nullptr);
  EXPECT_FALSE(UnsoundReaderVariable());
  ASSERT_EQ(setenv(READER_VARIABLE, "hardware", 1), 0);
  EXPECT_NE(dynamic_cast<HidapiReaderDirectory*>(MakeReaderDirectoryFromEnvironment().get()), nullptr);
  EXPECT_EQ(UnsoundReaderVariable(), "hardware");
  unsetenv(READER_VARIABLE);
}

ReaderInterface Listed(std::string path, std::uint16_t index, std::string serial, bool openable = true) {
  ReaderInterface reader(std::move(path), index);
  reader.serial = std::move(serial);
  reader.openable = openable;
  // An entry that cannot be opened gets index 0 whatever index was passed, as a listing numbers
  // only openable readers.
  if (!openable) reader.index = 0;
  return reader;
}

TEST(ReaderDirectory, LookupsInAListing) {
  const std::vector<ReaderInterface> listing = {Listed("/dev/hidraw1", 1, "A"), Listed("/dev/hidraw2", 2, ""),
                                                Listed("/dev/hidraw3", 0, "A", false)};
  EXPECT_EQ(ReaderAtIndex(listing, 2)->path, "/dev/hidraw2");
  // Index 0 finds nothing even though the third entry holds 0, because 0 means unnumbered.
  EXPECT_FALSE(ReaderAtIndex(listing, 0));
  EXPECT_FALSE(ReaderAtIndex(listing, 3));  // the third cannot be opened, so it has no number
  EXPECT_EQ(ReadersAtPath(listing, "/dev/hidraw3").size(), 1u);
  // The openable and the unopenable entry with serial A both match here, while the index lookup
  // skipped the unopenable one.
  EXPECT_EQ(ReadersWithSerial(listing, "A").size(), 2u);
  EXPECT_TRUE(ReadersWithSerial(listing, "").empty());  // no serial number matches none
}

}  // namespace
}  // namespace cardsetup

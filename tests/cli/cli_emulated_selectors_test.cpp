// Choosing readers through real hidapi: two USB readers, each with a keyboard and consumer-control
// interface in front of its configuration interface, found by `list --json` and reached by serial
// number, by device path and all at once. Needs the umockdev preload, which ctest sets.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <string>

#include "cli/exit_codes.h"
#include "link/reader_directory.h"
#include "cli_fixture.h"
#include "emulated_usb_device.h"
#include "link/reader_directory.h"
#include "sample_descriptors.h"
#include "settings/password_seal.h"
#include "settings/seal_keys.h"

namespace cardsetup::cli_testing {
namespace {

// A keyboard with a consumer-control collection on the same node, as many readers' typing
// interface is built. Its 8-byte output report could carry the protocol's pieces; it must still
// never be taken for the reader.
std::vector<std::uint8_t> KeyboardWithConsumerControl() {
  std::vector<std::uint8_t> d{0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x85, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,
                              0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x08, 0x75, 0x08,
                              0x91, 0x01, 0x95, 0x06, 0x81, 0x01, 0xC0,
                              0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x02, 0x15, 0x00, 0x26, 0xFF, 0x03,
                              0x19, 0x00, 0x2A, 0xFF, 0x03, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xC0};
  return d;
}

const EmulatedInterface KEYBOARD{KeyboardWithConsumerControl()};
const EmulatedInterface READER{VENDOR_READER_DESCRIPTOR, true};

TEST(EmulatedReaders, ChosenBySerialByPathAndAllAtOnce) {
  ScopedVariable real(READER_VARIABLE, nullptr);
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "R-100", .interfaces = {KEYBOARD, READER}},
                                                    {.serial = "R-200", .interfaces = {KEYBOARD, READER}}});
  ASSERT_TRUE(device.mocked()) << "run under LD_PRELOAD=libumockdev-preload.so.0 (ctest sets it)";
  HidapiReaderDirectory access;

  const CliResult list = RunCliWith(access, {"list", "--json"});
  ASSERT_EQ(list.code, EXIT_DONE) << list.err;
  const QJsonArray readers = QJsonDocument::fromJson(QByteArray::fromStdString(list.out)).array();
  ASSERT_EQ(readers.size(), 2) << list.out;
  for (int i = 0; i < 2; ++i) {
    const QJsonObject r = readers[i].toObject();
    EXPECT_EQ(r["index"].toInt(), i + 1);
    EXPECT_EQ(r["serial"].toString(), i == 0 ? "R-100" : "R-200");
    EXPECT_EQ(r["path"].toString(), QStringLiteral("/dev/hidraw%1").arg(2 * i + 1));  // behind its keyboard
    EXPECT_TRUE(r["openable"].toBool());
    EXPECT_EQ(r["manufacturer"].toString(), "Test");
    EXPECT_EQ(r["product"].toString(), "Emulated Reader");
  }

  const auto keys = LoadSealKeys();
  ASSERT_TRUE(keys.keys) << keys.error;
  SettingsRecord defaults = MakeFactoryDefaults();
  SealPassword(defaults, *keys.keys);

  // By serial: only the second reader is written (and read back).
  CliResult r = RunCliWith(access, {"--serial", "R-200", "defaults"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_EQ(device.LastReceived(3), defaults);
  EXPECT_EQ(device.LastReceived(1), std::nullopt);

  // By path: the first.
  r = RunCliWith(access, {"--path", "/dev/hidraw1", "set", "characterDelay=9"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  ASSERT_TRUE(device.LastReceived(1).has_value());
  EXPECT_EQ((*device.LastReceived(1))[offset::CHAR_DELAY], 9);

  // A serial or path that is not a reader is no reader, and nothing is written.
  EXPECT_EQ(RunCliWith(access, {"--serial", "R-300", "defaults"}).code, EXIT_NO_READER);
  EXPECT_EQ(RunCliWith(access, {"--path", "/dev/hidraw0", "defaults"}).code, EXIT_NO_READER);  // a keyboard

  // All at once: both readers get the defaults, and the table lists each as done.
  r = RunCliWith(access, {"--all", "defaults"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_EQ(device.LastReceived(1), defaults);
  EXPECT_EQ(device.LastReceived(3), defaults);
  EXPECT_NE(r.out.find("/dev/hidraw1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("R-200"), std::string::npos) << r.out;
  for (std::size_t keyboard : {0u, 2u}) EXPECT_EQ(device.opens(keyboard), 0) << "keyboard node " << keyboard;
}

}  // namespace
}  // namespace cardsetup::cli_testing

// Which nodes count as reader interfaces, what the list says of each, and opening one by its node,
// through the real hidapi against USB devices emulated with umockdev (ctest sets the preload).
#include "link/reader_interfaces.h"

#include <gtest/gtest.h>

#include <optional>

#include "emulated_usb_device.h"
#include "link/clock.h"
#include "link/hidapi_transport.h"
#include "link/reader_commands.h"
#include "link/reader_link.h"
#include "sample_descriptors.h"

namespace cardsetup {
namespace {

const EmulatedInterface KEYBOARD{BOOT_KEYBOARD_DESCRIPTOR};
const EmulatedInterface KEYBOARD_AND_CONSUMER{KEYBOARD_AND_CONSUMER_DESCRIPTOR};
const EmulatedInterface READER{VENDOR_READER_DESCRIPTOR, true};
const EmulatedInterface NUMBERED_READER{NUMBERED_READER_DESCRIPTOR, true, 9, 8, 5};

SettingsRecord Pattern(std::uint8_t first) {
  SettingsRecord r;
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<std::uint8_t>(first + i);
  return r;
}

std::optional<SettingsRecord> ReadThrough(HidTransport& transport) {
  ManualClock clock;
  ReaderLink link(transport, clock);
  SettingsRecord read;
  if (ReadConfig(link, read) != STATUS_OK) return std::nullopt;
  return read;
}

TEST(ReaderInterfaces, KeyboardAndConsumerControlInFrontOfTheReaderDoNotCount) {
  EmulatedUsbDevice device({KEYBOARD_AND_CONSUMER, READER});
  REQUIRE_EMULATION(device);
  device.WithModel(1, [](ReaderModel& m) { m.record = Pattern(0x40); });

  const auto list = ListReaderInterfaces(READER_VID, READER_PID);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].path, "/dev/hidraw1");
  EXPECT_EQ(list[0].index, 1);
  EXPECT_EQ(list[0].manufacturer, "Test");
  EXPECT_EQ(list[0].product, "Emulated Reader");
  EXPECT_EQ(list[0].serial, "E1");
  EXPECT_TRUE(list[0].openable);

  HidapiTransport transport;
  EXPECT_EQ(ReadThrough(transport), Pattern(0x40));
  EXPECT_EQ(transport.OpenHidDevice(READER_VID, READER_PID, 2), NO_DEVICE);
  EXPECT_EQ(device.opens(0), 0);  // never opened, not even to be counted
}

TEST(ReaderInterfaces, NumberedReaderWorksEndToEndUnderItsOutputReportId) {
  EmulatedUsbDevice device({NUMBERED_READER});  // accepts only output reports that start with id 5
  REQUIRE_EMULATION(device);
  device.WithModel(0, [](ReaderModel& m) { m.pacingByte = 0x02; });
  HidapiTransport transport;

  const HidHandle handle = transport.OpenHidDevice(READER_VID, READER_PID, 1);
  ASSERT_NE(handle, NO_DEVICE);
  EXPECT_EQ(transport.GetOutputReportId(handle), 5);
  EXPECT_EQ(transport.GetOutputReportLength(handle), 9);  // id 5's length, not id 1's
  EXPECT_EQ(transport.GetInputReportLength(handle), 9);
  transport.CloseHidDevice(handle);

  ManualClock clock;
  ReaderLink link(transport, clock);
  EXPECT_EQ(QueryPacing(link), 0x02);
  const SettingsRecord sent = Pattern(0x61);
  SettingsRecord echoed = sent;
  EXPECT_EQ(WriteConfig(link, echoed), STATUS_OK);
  EXPECT_EQ(device.LastReceived(0), sent);
  EXPECT_EQ(ReadThrough(transport), sent);
  EXPECT_EQ(device.writes(0), 1 + 4 + 1);
  EXPECT_EQ(clock.NowMs(), 4 * PACING_PAUSE_MS);  // pacing was on for the four full pieces
}

TEST(ReaderInterfaces, TwoReadersWithAKeyboardInterfaceEach) {
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{{.serial = "A1", .interfaces = {KEYBOARD, READER}},
                                                    {.product = "Second Reader", .serial = "B2", .interfaces = {KEYBOARD, READER}}});
  REQUIRE_EMULATION(device);
  device.WithModel(1, [](ReaderModel& m) { m.record = Pattern(0x10); });
  device.WithModel(3, [](ReaderModel& m) { m.record = Pattern(0x80); });

  const auto list = ListReaderInterfaces(READER_VID, READER_PID);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].path, "/dev/hidraw1");
  EXPECT_EQ(list[0].index, 1);
  EXPECT_EQ(list[0].serial, "A1");
  EXPECT_EQ(list[1].path, "/dev/hidraw3");
  EXPECT_EQ(list[1].index, 2);
  EXPECT_EQ(list[1].serial, "B2");
  EXPECT_EQ(list[1].product, "Second Reader");

  HidapiTransport byIndex;
  EXPECT_EQ(ReadThrough(byIndex), Pattern(0x10));
  const HidHandle second = byIndex.OpenHidDevice(READER_VID, READER_PID, 2);
  EXPECT_NE(second, NO_DEVICE);
  // Each was opened once by the listing (to see that it can be); reader 1 then for reading and
  // again to be counted on the way to reader 2, which was kept open.
  EXPECT_EQ(device.opens(1), 3);
  EXPECT_EQ(device.opens(3), 2);
  byIndex.CloseHidDevice(second);

  const auto found = FindReaderInterfaceBySerial(READER_VID, READER_PID, "B2");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, "/dev/hidraw3");
  HidapiTransport bySerial(found->path);
  EXPECT_EQ(ReadThrough(bySerial), Pattern(0x80));
  EXPECT_EQ(FindReaderInterfaceByPath(READER_VID, READER_PID, "/dev/hidraw1")->serial, "A1");
  EXPECT_FALSE(FindReaderInterfaceBySerial(READER_VID, READER_PID, "C3"));
  EXPECT_FALSE(FindReaderInterfaceBySerial(READER_VID, READER_PID, ""));
  EXPECT_FALSE(FindReaderInterfaceByPath(READER_VID, READER_PID, "/dev/hidraw0"));  // a keyboard
  EXPECT_EQ(device.opens(0) + device.opens(2), 0);
}

TEST(ReaderInterfaces, TransportBoundToANodeOpensOnlyThatReaderNode) {
  EmulatedUsbDevice device({KEYBOARD, READER});
  REQUIRE_EMULATION(device);

  HidapiTransport reader("/dev/hidraw1");
  EXPECT_EQ(reader.OpenHidDevice(READER_VID, READER_PID, 2), NO_DEVICE);
  EXPECT_EQ(reader.OpenHidDevice(READER_VID, 0x0006, 1), NO_DEVICE);  // not the identifiers asked for
  const HidHandle handle = reader.OpenHidDevice(READER_VID, READER_PID, 1);
  EXPECT_NE(handle, NO_DEVICE);
  EXPECT_TRUE(reader.CloseHidDevice(handle));
  EXPECT_EQ(device.opens(1), 1);

  HidapiTransport keyboard("/dev/hidraw0");
  EXPECT_EQ(keyboard.OpenHidDevice(READER_VID, READER_PID, 1), NO_DEVICE);
  EXPECT_EQ(keyboard.OpenPath("/dev/hidraw0"), NO_DEVICE);
  HidapiTransport missing("/dev/hidraw7");
  EXPECT_EQ(missing.OpenHidDevice(READER_VID, READER_PID, 1), NO_DEVICE);
  EXPECT_EQ(device.opens(0), 0);
}

TEST(ReaderInterfaces, OneThatCannotBeOpenedIsListedLastWithoutAnIndex) {
  EmulatedUsbDevice device({READER, READER});
  REQUIRE_EMULATION(device);
  device.RemoveDeviceFile(0);
  device.WithModel(1, [](ReaderModel& m) { m.record = Pattern(0x33); });

  const auto list = ListReaderInterfaces(READER_VID, READER_PID);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].path, "/dev/hidraw1");
  EXPECT_EQ(list[0].index, 1);
  EXPECT_TRUE(list[0].openable);
  EXPECT_EQ(list[1].path, "/dev/hidraw0");
  EXPECT_EQ(list[1].index, 0);
  EXPECT_FALSE(list[1].openable);
  EXPECT_EQ(list[1].serial, "E1");  // still described

  HidapiTransport transport;
  EXPECT_EQ(ReadThrough(transport), Pattern(0x33));
}

}  // namespace
}  // namespace cardsetup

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
#include "link/reader_pin.h"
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

// The first listed reader (or the one at `path`), read through `transport`.
std::optional<SettingsRecord> ReadThrough(HidTransport& transport, std::string path = {}) {
  if (path.empty()) {
    const auto listed = ListReaderInterfaces(READER_VID, READER_PID);
    if (listed.empty()) return std::nullopt;
    path = listed.front().path;
  }
  ManualClock clock;
  ReaderLink link(transport, clock, ReaderPin(ReaderInterface(path, 1)));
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
  EXPECT_EQ(transport.OpenHidDevice("/dev/hidraw0"), NO_DEVICE);
  EXPECT_EQ(device.opens(0), 0);  // never opened, not even to be counted
}

TEST(ReaderInterfaces, NumberedReaderWorksEndToEndUnderItsOutputReportId) {
  EmulatedUsbDevice device({NUMBERED_READER});  // accepts only output reports that start with id 5
  REQUIRE_EMULATION(device);
  device.WithModel(0, [](ReaderModel& m) { m.pacingByte = 0x02; });
  HidapiTransport transport;

  const HidHandle handle = transport.OpenHidDevice("/dev/hidraw0");
  ASSERT_NE(handle, NO_DEVICE);
  EXPECT_EQ(transport.GetOutputReportId(handle), 5);
  EXPECT_EQ(transport.GetOutputReportLength(handle), 9);  // id 5's length, not id 1's
  EXPECT_EQ(transport.GetInputReportLength(handle), 9);
  transport.CloseHidDevice(handle);

  ManualClock clock;
  ReaderLink link(transport, clock, ReaderPin(ReaderInterface("/dev/hidraw0", 1)));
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

  HidapiTransport transport;
  EXPECT_EQ(ReadThrough(transport, list[0].path), Pattern(0x10));
  EXPECT_EQ(ReadThrough(transport, list[1].path), Pattern(0x80));
  // Each was opened once by the listing (to see that it can be), then once to be read: an open by
  // path opens no other node on the way.
  EXPECT_EQ(device.opens(1), 2);
  EXPECT_EQ(device.opens(3), 2);
  EXPECT_EQ(device.opens(0) + device.opens(2), 0);
}

TEST(ReaderInterfaces, OpenByPathReachesOnlyAReaderNodeOfTheReadersIdentifiers) {
  EmulatedUsbDevice device({KEYBOARD, READER});
  REQUIRE_EMULATION(device);

  HidapiTransport transport;
  const HidHandle handle = transport.OpenHidDevice("/dev/hidraw1");
  EXPECT_NE(handle, NO_DEVICE);
  EXPECT_TRUE(transport.CloseHidDevice(handle));
  EXPECT_EQ(device.opens(1), 1);

  EXPECT_EQ(transport.OpenHidDevice("/dev/hidraw0"), NO_DEVICE);    // the keyboard
  EXPECT_EQ(transport.OpenReaderNode("/dev/hidraw0"), NO_DEVICE);  // not a reader node, whatever its identifiers
  EXPECT_EQ(transport.OpenHidDevice("/dev/hidraw7"), NO_DEVICE);    // no such node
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

// Which hidraw node the user at the seat is given, against USB devices emulated with umockdev
// (ctest sets the preload): exactly the nodes the tools take for readers, and nothing reached
// through a name that is not a node's kernel name.
#include "link/seat_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emulated_usb_device.h"
#include "link/reader_interfaces.h"
#include "link/reader_protocol.h"
#include "sample_descriptors.h"

namespace cardsetup {
namespace {

const EmulatedInterface KEYBOARD{BOOT_KEYBOARD_DESCRIPTOR};
const EmulatedInterface KEYBOARD_AND_CONSUMER{KEYBOARD_AND_CONSUMER_DESCRIPTOR};
const EmulatedInterface READER{VENDOR_READER_DESCRIPTOR, true};
const EmulatedInterface NUMBERED_READER{NUMBERED_READER_DESCRIPTOR, true, 9, 8, 5};
const EmulatedInterface KEYBOARD_BESIDE_READER{KEYBOARD_BESIDE_READER_DESCRIPTOR};

TEST(SeatAccess, GrantsExactlyTheNodesTheToolsTakeForReaders) {
  EmulatedUsb otherMaker{.vendorId = 0x1234, .interfaces = {READER}};
  EmulatedUsbDevice device({EmulatedUsb{.interfaces = {KEYBOARD, READER}},
                            EmulatedUsb{.interfaces = {KEYBOARD_AND_CONSUMER, NUMBERED_READER}},
                            EmulatedUsb{.interfaces = {KEYBOARD_BESIDE_READER}}, otherMaker});
  REQUIRE_EMULATION(device);

  std::vector<std::string> granted;
  for (int n = 0; n <= 6; ++n) {  // hidraw6 is no node at all
    if (GrantsSeatAccess("hidraw" + std::to_string(n))) granted.push_back("/dev/hidraw" + std::to_string(n));
  }
  EXPECT_EQ(granted, (std::vector<std::string>{"/dev/hidraw1", "/dev/hidraw3"}));

  std::vector<std::string> listed;
  for (const ReaderInterface& reader : ListReaderInterfaces(READER_VID, READER_PID)) listed.push_back(reader.path);
  EXPECT_EQ(listed, granted);
}

TEST(SeatAccess, ANameThatIsAPathIsRefusedEvenWhereItLeadsToTheReader) {
  EmulatedUsbDevice device({READER});
  REQUIRE_EMULATION(device);
  ASSERT_TRUE(GrantsSeatAccess("hidraw0"));

  for (const char* name : {"../hidraw0", "/dev/hidraw0", "./hidraw0", "x/../hidraw0", "hidraw0/../hidraw0",
                           "/sys/class/hidraw/hidraw0"}) {
    EXPECT_FALSE(GrantsSeatAccess(name)) << name;
  }
}

TEST(SeatAccess, KernelNamesAreHidrawAndANumber) {
  for (const char* name : {"hidraw0", "hidraw12", "hidraw123456789"}) EXPECT_TRUE(IsHidrawKernelName(name)) << name;
  for (const char* name : {"", "hidraw", "hidraw-1", "hidraw+1", "hidraw 1", " hidraw1", "hidraw1\n", "hidraw1x",
                           "HIDRAW1", "hidraw1/", "hidraw1234567890", "hidrawx"}) {
    EXPECT_FALSE(IsHidrawKernelName(name)) << '"' << name << '"';
  }
}

}  // namespace
}  // namespace cardsetup

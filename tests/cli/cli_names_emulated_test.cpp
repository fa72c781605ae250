// A reader whose maker and serial number are not ASCII, listed and chosen by the program run as
// a user runs it (a child, through real hidapi to the reader emulated here), whether the
// environment names no locale or the C locale.
#include <gtest/gtest.h>

#include <string>

#include "child_program.h"
#include "cli_fixture.h"
#include "emulated_usb_device.h"
#include "sample_descriptors.h"

namespace cardsetup::cli_testing {
namespace {

TEST(EmulatedNames, ANonAsciiMakerAndSerialAreListedAndChosen) {
  const EmulatedInterface reader{VENDOR_READER_DESCRIPTOR, true};
  EmulatedUsbDevice device(std::vector<EmulatedUsb>{
      {.manufacturer = "Müller", .product = "Leser", .serial = "SN-é1", .interfaces = {reader}},
      {.manufacturer = "Other", .product = "Reader", .serial = "SN-e1", .interfaces = {reader}}});
  REQUIRE_EMULATION(device);
  for (const std::vector<std::string>& locale : {std::vector<std::string>{}, {"LC_ALL=C"}, {"LANG=POSIX"}}) {
    SCOPED_TRACE(locale.empty() ? "no locale" : locale.front());
    ChildProgram list({"list"}, locale);
    EXPECT_EQ(list.Wait(), 0) << list.err();
    EXPECT_EQ(list.out(), "1  /dev/hidraw0  Müller Leser  serial SN-é1\n2  /dev/hidraw1  Other Reader  serial SN-e1\n");

    const int before[] = {device.requests(0), device.requests(1)};
    ChildProgram read({"--serial", "SN-é1", "read", "--json"}, locale);
    EXPECT_EQ(read.Wait(), 0) << read.err();
    EXPECT_NE(read.out().find("\"profileVersion\": 2"), std::string::npos) << read.out();
    EXPECT_EQ(device.requests(0) - before[0], 1);  // the reader with that serial number, not the other
    EXPECT_EQ(device.requests(1) - before[1], 0);
  }
}

}  // namespace
}  // namespace cardsetup::cli_testing

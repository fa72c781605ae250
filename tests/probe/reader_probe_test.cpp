// The udev probe itself, run as a child as udev runs it, against a reader emulated with umockdev
// whose keyboard interface comes first. ctest sets the umockdev preload; the child inherits it and
// the testbed, so the /sys it reads is the emulated one.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "emulated_usb_device.h"
#include "sample_descriptors.h"

extern char** environ;

namespace cardsetup {
namespace {

// The probe's exit status for these arguments; -1 when it could not be run or did not exit.
int RunProbe(std::vector<std::string> args) {
  args.insert(args.begin(), TEST_PROBE_PROGRAM);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, TEST_PROBE_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(ReaderProbe, SaysYesForTheConfigurationInterfaceOnly) {
  EmulatedUsbDevice device({EmulatedInterface{BOOT_KEYBOARD_DESCRIPTOR}, EmulatedInterface{VENDOR_READER_DESCRIPTOR, true},
                            EmulatedInterface{KEYBOARD_BESIDE_READER_DESCRIPTOR}});
  REQUIRE_EMULATION(device);

  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases{
      {{"hidraw1"}, 0},               // the configuration interface
      {{"hidraw0"}, 1},               // the keyboard interface: its reports are the cards read
      {{"hidraw2"}, 1},               // a keyboard, whatever else the node holds
      {{"hidraw3"}, 1},               // no such node
      {{"../hidraw1"}, 1},            // names that are paths, even to the reader
      {{"/dev/hidraw1"}, 1},
      {{}, 1},                        // udev gave no name
      {{"hidraw1", "hidraw1"}, 1},    // or more than one
  };
  for (const Case& c : cases) {
    const std::string shown = c.args.empty() ? "(none)" : c.args.front() + (c.args.size() > 1 ? " ..." : "");
    EXPECT_EQ(RunProbe(c.args), c.status) << shown;
  }
}

}  // namespace
}  // namespace cardsetup

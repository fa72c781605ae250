// The companion keeps to the reader it chose for the whole of a job: the table of pinning cases
// (shared with the form's test) run with `--path PATH defaults`.
#include <gtest/gtest.h>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "pinning_desk.h"

namespace cardsetup::cli_testing {
namespace {

using testing_support::PinningCases;
using testing_support::PinningDesk;

TEST(PinningCases, TheCompanionReachesTheReaderItPinnedOrSaysNoReader) {
  for (const auto& c : PinningCases()) {
    SCOPED_TRACE(c.name);
    PinningDesk desk;
    c.arrange(desk);
    const CliResult r = RunCliWith(desk, {"--path", c.chosen, "defaults"});
    EXPECT_EQ(desk.Written(), c.written);
    if (c.written >= 0) {
      EXPECT_EQ(r.code, EXIT_DONE) << r.err;
    } else {
      EXPECT_EQ(r.code, EXIT_NO_READER) << r.err;
      EXPECT_NE(r.err.find("status 0xF1"), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("the reader changed between two steps: it was /dev/hidraw1"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace cardsetup::cli_testing

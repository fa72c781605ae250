// Filling a message's %1, %2, ...: in one pass, so that what an argument brings in is never filled
// again, and a %N without its argument left as written.
#include "settings/settings_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cardsetup {
namespace {

TEST(FillArguments, FillsEachNumberOnceInOnePass) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
    const char* filled;
  };
  const Case cases[] = {
      {"%1 in %2", {"DeviceKey", "/etc/xdg/card-setup.conf"}, "DeviceKey in /etc/xdg/card-setup.conf"},
      {"\"%2\" before \"%1\", %2 again", {"a", "b"}, "\"b\" before \"a\", b again"},
      {"%1", {"100%2 %1"}, "100%2 %1"},  // an argument's own % stays
      {"%1 and %3", {"x"}, "x and %3"},  // no third argument
      {"%0 %a 50% %", {"x"}, "%0 %a 50% %"},
      {"%10", {"one"}, "one0"},  // only %1 to %9
      {"no arguments", {}, "no arguments"},
      {"", {"x"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FillArguments(c.text, c.args), c.filled);
  }
}

}  // namespace
}  // namespace cardsetup

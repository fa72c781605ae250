// Filling a message's %1, %2, ...: in one pass, so that what an argument brings in is never filled
// again, and a %N without its argument left as written; the message and the arguments that are
// texts of their own put into a face's language first, the others never.
#include "settings/settings_text.h"

#include <gtest/gtest.h>

#include <map>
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

// A catalogue that knows a few texts, as a face's translator does; the rest stay as written.
std::string Translate(const char* source) {
  static const std::map<std::string, std::string> known{
      {"setting \"%1\" takes %2, not \"%3\"", "参数 \"%1\" 需要%2，而不是 \"%3\""},
      {"true or false", "true 或 false"},
      {"soundOn", "never a name"},
  };
  const auto found = known.find(source);
  return found != known.end() ? found->second : source;
}

TEST(FilledText, TranslatesTheMessageAndTheArgumentsMarkedAsTexts) {
  struct Case {
    const char* what;
    SettingsText text;
    const char* filled;
  };
  const Case cases[] = {
      {"a marked argument", {"setting \"%1\" takes %2, not \"%3\"", {"soundOn", "true or false", "maybe"}, {1}},
       "参数 \"soundOn\" 需要true 或 false，而不是 \"maybe\""},
      {"no marked argument", {"setting \"%1\" takes %2, not \"%3\"", {"soundOn", "true or false", "maybe"}},
       "参数 \"soundOn\" 需要true or false，而不是 \"maybe\""},
      {"a text the catalogue lacks", {"cannot read: %1", {"soundOn"}}, "cannot read: soundOn"},
      {"a mark past the arguments", {"%1", {"x"}, {3}}, "x"},
      {"untranslated words", UntranslatedWords("true or false %1 soundOn"), "true or false %1 soundOn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FilledText(c.text, Translate), c.filled);
  }
}

}  // namespace
}  // namespace cardsetup

// What the option parser and the JSON parser find wrong comes in the user's language, as the
// program's own messages do: both parsers word their messages in English where no application
// object translates them, as in this program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLocale>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "text/cli_text.h"

namespace cardsetup::cli_testing {
namespace {

struct Said {
  const char* english;
  const char* chinese;
};

// Each case runs the whole command line and compares all of standard error, so an extra line or a
// missing help hint fails as surely as wrong wording.
TEST(ParserMessages, TheOptionParsersFaultsInEachLanguage) {
  const struct {
    std::vector<std::string> args;
    Said fault;
  } cases[] = {
      {{"--bogus", "read"}, {"Unknown option 'bogus'.", "未知选项“bogus”。"}},
      {{"read", "--bogus", "--frob"}, {"Unknown options: bogus, frob.", "未知选项：bogus, frob。"}},
      {{"read", "--index"}, {"Missing value after '--index'.", "“--index”之后缺少值。"}},
      {{"list", "--json=1"}, {"Unexpected value after '--json'.", "“--json”不接受值。"}},
  };
  // The table runs twice, under the C locale and then under zh_CN; the CliLanguage object lasts
  // for one pass, and the expected text switches with it.
  for (const bool chinese : {false, true}) {
    const CliLanguage language(QLocale(QString::fromLatin1(chinese ? "zh_CN" : "C")));
    // Every option fault is followed by this pointer to the help command, itself worded in the
    // chosen language.
    const std::string tryHelp = chinese ? "请运行 'card-setup-cli help' 查看说明。\n" : "Try 'card-setup-cli help'.\n";
    for (const auto& c : cases) {
      // The trace names the last argument and the locale, which is enough to tell the cases apart.
      SCOPED_TRACE(c.args.back() + (chinese ? " in zh_CN" : " in C"));
      VirtualAccess access;
      const CliResult r = RunCliWith(access, c.args);
      EXPECT_EQ(r.code, EXIT_BAD_INPUT);
      EXPECT_EQ(r.err, std::string("card-setup-cli: ") + (chinese ? c.fault.chinese : c.fault.english) + "\n" + tryHelp);
    }
  }
}

// These faults come from `show` reading a file that is not valid JSON; the character position is
// part of the expected text and stays the same in both languages.
TEST(ParserMessages, TheJsonParsersFaultsInEachLanguage) {
  // One folder serves every case, and each case writes its text to the same file name.
  const TempFolder folder;
  const struct {
    const char* text;
    Said fault;
  } cases[] = {
      {R"({"profileVersion": 2,)", {"unterminated object at character 22", "对象未结束（第 22 个字符）"}},
      {R"({"a" 1})", {"missing name separator at character 7", "缺少名称后的冒号（第 7 个字符）"}},
      {R"({"a": [1, 2})", {"unterminated array at character 13", "数组未结束（第 13 个字符）"}},
      {R"({"a": tru})", {"illegal value at character 8", "非法的值（第 8 个字符）"}},
      {R"({"a": "x)", {"unterminated string at character 10", "字符串未结束（第 10 个字符）"}},
      {R"({"a": 1} x)", {"garbage at the end of the document at character 10", "文档末尾有多余的内容（第 10 个字符）"}},
      {R"({"a": 1)", {"invalid termination by number at character 8", "在数字处意外结束（第 8 个字符）"}},
  };
  for (const bool chinese : {false, true}) {
    // As with the option faults, the language holds only for this pass of the loop.
    const CliLanguage language(QLocale(QString::fromLatin1(chinese ? "zh_CN" : "C")));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.text) + (chinese ? " in zh_CN" : " in C"));
      const std::string path = folder.File("broken.json", c.text);
      VirtualAccess access;
      const CliResult r = RunCliWith(access, {"show", path});
      EXPECT_EQ(r.code, EXIT_BAD_INPUT);
      // The message is the path, then a lead-in saying the profile is not sound, then the parser's
      // own fault, and the lead-in and the fault are both translated.
      EXPECT_EQ(r.err, "card-setup-cli: " + path + ": " +
                           (chinese ? std::string("配置档案有误：") + c.fault.chinese : std::string("not a sound profile: ") + c.fault.english) +
                           "\n");
    }
  }
}

}  // namespace
}  // namespace cardsetup::cli_testing

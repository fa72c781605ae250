// A mistyped command or setting gets the name it was probably meant to be, and `help settings`
// lists the names beside the form's labels, in the user's language.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QLocale>

#include "cli/exit_codes.h"
#include "cli/near_name.h"
#include "cli_fixture.h"
#include "settings/setting_table.h"
#include "text/cli_text.h"

namespace cardsetup::cli_testing {
namespace {

// Tests EditDistance and NearName directly, then checks through RunCliWith that an unknown command
// or setting is refused as bad input, without opening the reader, and with the nearest name
// suggested in English and in Chinese. Every distance is checked in both argument orders, so the
// measure must be symmetric. The `help settings` test parses the listing with ListedSettings. It
// compares each line by SettingId against SettingTable, so the listing must follow the id order
// and end with an extra password line. Labels must start at one column in every language.
TEST(NearName, CountsEditsAndSuggestsOnlyCloseNames) {
  // raed/read at 1 shows that swapping two neighbours counts as one edit. abc/ca at 3 shows a
  // swapped pair is not edited again. READ/read at 0 shows case is ignored.
  const struct {
    const char* a;
    const char* b;
    std::size_t distance;
  } distances[] = {
      {"", "", 0},         {"read", "read", 0}, {"raed", "read", 1},  {"red", "read", 1},   {"reads", "read", 1},
      {"rexd", "read", 1}, {"READ", "read", 0}, {"ls", "list", 2},    {"abc", "ca", 3},     {"", "list", 4},
      {"write", "set", 4}, {"track1StartSentinal", "track1StartSentinel", 1},
  };
  for (const auto& d : distances) {
    EXPECT_EQ(EditDistance(d.a, d.b), d.distance) << d.a << " / " << d.b;
    EXPECT_EQ(EditDistance(d.b, d.a), d.distance) << d.b << " / " << d.a;
  }

  const std::vector<std::string_view> names{"list", "read", "defaults", "write", "set", "verify", "show", "watch"};
  // An exact name gets no suggestion. ls is accepted two edits away from list, but verifyall,
  // three edits from verify, is not.
  const struct {
    const char* typed;
    const char* meant;  // nullptr: nothing is near enough
  } cases[] = {
      {"raed", "read"}, {"lst", "list"},     {"ls", "list"},  {"Write", "write"}, {"defualts", "defaults"},
      {"shwo", "show"}, {"xyz", nullptr},    {"frob", nullptr}, {"", nullptr},     {"read", nullptr},
      {"verifyall", nullptr}, {"sett", "set"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string_view> meant = NearName(c.typed, names);
    EXPECT_EQ(meant.has_value(), c.meant != nullptr) << c.typed;
    // The value is compared only when both sides expect one, so a mismatch in presence is reported
    // once, by the line above.
    if (meant && c.meant != nullptr) {
      EXPECT_EQ(*meant, c.meant) << c.typed;
    }
  }
}

// help followed by a mistyped name suggests just as the bare command does. A valid setting before
// the unknown one does not stop the refusal. CHARACTERDELAY is refused even though only its case
// differs, so setting names must match exactly and only the suggestion ignores case. A name too
// far from any gets a pointer to `help settings` instead.
TEST(NearName, MistypedCommandsAndSettingsAreAnsweredWithTheNearOne) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"raed"}, "card-setup-cli: unknown command \"raed\": did you mean \"read\"?\nTry 'card-setup-cli help'.\n"},
      {{"help", "wirte"}, "card-setup-cli: unknown command \"wirte\": did you mean \"write\"?\nTry 'card-setup-cli help'.\n"},
      {{"frobnicate"}, "card-setup-cli: unknown command \"frobnicate\"\nTry 'card-setup-cli help'.\n"},
      {{"set", "track1StartSentinal=1"},
       "card-setup-cli: unknown setting \"track1StartSentinal\": did you mean \"track1StartSentinel\"? Nothing was sent.\n"},
      {{"set", "soundOn=1", "CHARACTERDELAY=3"},
       "card-setup-cli: unknown setting \"CHARACTERDELAY\": did you mean \"characterDelay\"? Nothing was sent.\n"},
      {{"set", "pasword=001122334455"}, "card-setup-cli: unknown setting \"pasword\": did you mean \"password\"? Nothing was sent.\n"},
      {{"set", "bogus=1"},
       "card-setup-cli: unknown setting \"bogus\": 'card-setup-cli help settings' lists the names; nothing was sent\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    VirtualAccess access;
    const CliResult r = RunCliWith(access, c.args);
    EXPECT_EQ(r.code, EXIT_BAD_INPUT);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(access.reader.openAttempts(), 0);
  }
}

TEST(NearName, ChineseMessagesSuggestTheSameNames) {
  // The messages of both runs below follow this language while the object lives; the suggested
  // names stay as they are.
  const CliLanguage chinese(QLocale(QStringLiteral("zh_CN")));
  VirtualAccess access;
  EXPECT_EQ(RunCliWith(access, {"raed"}).err,
            "card-setup-cli: 未知命令 \"raed\"：您是不是要输入 \"read\"？\n请运行 'card-setup-cli help' 查看说明。\n");
  EXPECT_EQ(RunCliWith(access, {"set", "track1StartSentinal=1"}).err,
            "card-setup-cli: 未知参数 \"track1StartSentinal\"：您是不是要输入 \"track1StartSentinel\"？未写入任何内容。\n");
}

// The lines of `help settings` after its heading: name, then label.
std::vector<std::pair<std::string, std::string>> ListedSettings(const std::string& help) {
  std::vector<std::pair<std::string, std::string>> listed;
  std::istringstream lines(help);
  std::string line;
  // The first line is the heading and is not a setting.
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    // The name starts after two leading spaces and ends at the first space after index 2.
    const std::size_t nameEnd = line.find(' ', 2);
    const std::size_t label = line.find_first_not_of(' ', nameEnd);
    EXPECT_EQ(line.rfind("  ", 0), 0u) << line;
    // The name and its padding must fill 23 display columns, so every label starts at the same
    // column.
    EXPECT_EQ(DisplayWidth(line.substr(0, label)), 23u) << line;  // the labels in one column
    listed.emplace_back(line.substr(2, nameEnd - 2), line.substr(label));
  }
  return listed;
}

TEST(HelpSettings, ListsEveryNameBesideItsLabelOnTheForm) {
  const struct {
    const char* language;
    std::vector<std::pair<std::string, std::string>> some;  // a few lines as they must read
  } languages[] = {
      {"C", {{"soundOn", "Sound On"}, {"track1StartSentinel", "Track 1 start sentinel"}, {"outputLength", "Out Length"}}},
      {"zh_CN", {{"soundOn", "声音提示"}, {"track1StartSentinel", "磁道 1 起始符"}, {"outputLength", "输出长度"}}},
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(language.language);
    // The C locale gives the English labels.
    const CliLanguage chosen{QLocale(QString::fromLatin1(language.language))};
    VirtualAccess access;
    const CliResult r = RunCliWith(access, {"help", "settings"});
    EXPECT_EQ(r.code, EXIT_DONE);
    EXPECT_EQ(r.err, "");
    const std::vector<std::pair<std::string, std::string>> listed = ListedSettings(r.out);
    // One line for each setting in the table, plus the password line at the end.
    ASSERT_EQ(listed.size(), SETTING_COUNT + 1) << r.out;
    for (const Setting& setting : SettingTable()) {
      // Indexing by id requires the listing to follow SettingId order.
      EXPECT_EQ(listed[static_cast<std::size_t>(setting.id)], std::pair(std::string(setting.name), Label(setting)));
    }
    EXPECT_EQ(listed.back().first, "password");
    // The password line's label only has to begin with the PasswordSealed label; more may follow
    // it.
    EXPECT_EQ(listed.back().second.rfind(Label(SettingOf(SettingId::PasswordSealed)), 0), 0u) << listed.back().second;
    for (const auto& line : language.some) {
      EXPECT_NE(std::find(listed.begin(), listed.end(), line), listed.end()) << line.first << "  " << line.second;
    }
  }
}

}  // namespace
}  // namespace cardsetup::cli_testing

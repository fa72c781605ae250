// The program's language: the texts exactly as written under C and English locales, Simplified
// Chinese under zh_CN, with the columns of the text reports still in line and --json untouched.
// The program runs as a child with a chosen environment, as a user starts it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_program.h"

#include "cli/command_table.h"
#include "cli/settings_source.h"
#include "settings/profile.h"
#include "text/cli_text.h"


namespace cardsetup {
namespace {

namespace fs = std::filesystem;
using cli_testing::ChildArguments;
using cli_testing::ChildEnvironment;
using cli_testing::ExecPointers;

// Code stays -1 when the spawn fails or the child does not exit normally, for example when a
// signal kills it.
struct ChildRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Binary mode keeps the bytes as written, UTF-8 included. A file that cannot be opened gives an
// empty string.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program with the caller's environment less every locale variable, plus `locale` (such as
// "LANG=zh_CN.UTF-8") and the virtual reader.
ChildRun RunProgram(const std::vector<std::string>& locale, const std::vector<std::string>& args) {
  std::vector<std::string> extra = locale;
  // Makes the child use its virtual reader, which `list` shows as "virtual reader
  // (CARD_SETUP_READER=virtual)".
  extra.push_back("CARD_SETUP_READER=virtual");
  std::vector<std::string> environment = ChildEnvironment(extra);
  const std::vector<char*> envp = ExecPointers(environment);
  std::vector<std::string> argv = ChildArguments(args);
  const std::vector<char*> argp = ExecPointers(argv);

  // The names carry the process id so that test processes running side by side do not share files.
  // Within one process each run reuses them, and O_TRUNC empties them first.
  const fs::path folder = fs::temp_directory_path();
  const fs::path outPath = folder / ("cli-language-out-" + std::to_string(::getpid()));
  const fs::path errPath = folder / ("cli-language-err-" + std::to_string(::getpid()));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output and error go to files, not pipes, so nothing has to be read while the child
  // runs and a full pipe cannot stall it.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  ChildRun run;
  // posix_spawn does not search PATH, so argp[0] must be a path to the program. It returns an
  // error number rather than setting errno, hence strerror(spawned).
  const int spawned = posix_spawn(&child, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(spawned, 0) << std::strerror(spawned);
  // On failure the run keeps code -1 and empty outputs.
  if (spawned != 0) return run;
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(outPath);
  run.err = ReadAll(errPath);
  fs::remove(outPath);
  fs::remove(errPath);
  return run;
}

// A record with every kind of field set, kept as a profile for `show`.
class ProfileFile {
 public:
  ProfileFile() : path_(fs::temp_directory_path() / ("cli-language-" + std::to_string(::getpid()) + ".json")) {
    // Two hex digits per byte for RECORD_SIZE bytes; the same text opens kShown.
    const std::string hex = "0711000001758D53E34153000007253B3B3F3F3F0103F2B92000";
    SettingsRecord record;
    // Each pair of digits is read in base 16 into one byte of the record.
    for (std::size_t i = 0; i < RECORD_SIZE; ++i) record[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before any run reads it.
    std::ofstream(path_) << ProfileText(record);
  }
  ~ProfileFile() { fs::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// The fourth entry sets LC_ALL to English while LANG names Chinese, so English must win when
// LC_ALL is set.
const std::vector<std::string> kEnglishLocales[] = {
    {"LC_ALL=C"}, {"LANG=C"}, {"LANG=en_US.UTF-8"}, {"LC_ALL=en_US.UTF-8", "LANG=zh_CN.UTF-8"}, {"LANG=POSIX"},
};
const std::vector<std::string> kChinese{"LANG=zh_CN.UTF-8"};

// Texts as the program has always printed them.
constexpr char kListHelp[] = R"(Usage: card-setup-cli list [--json]

Lists the attached readers, one a line: the index that --index takes, the device path, the
maker and product names and the serial number where the reader gives them.
An interface that this user cannot open is listed without an index: check the udev rule and
the permissions of the path, or whether another program holds it (see 'man card-setup-cli').
  --json   print the same as one JSON array of objects: index (null when it cannot be
           opened), path, manufacturer, product, serial, openable
Exit status 2 when no reader can be opened.
)";
constexpr char kShown[] = R"(Record (hex): 0711000001758D53E34153000007253B3B3F3F3F0103F2B92000
Mag Card Auto-read:                          yes
RFID Auto-Read:                              yes
Sound On:                                    yes
Key Diversify:                               no
Encrypted:                                   no
UID Auto-Read:                               yes
Memory Auto-Read(Hex Data Values):           no
RFID SS:                                     no
RFID ES:                                     no
RFID CR:                                     yes
Dec Output enable:                           no
Output_Char:                                 no
Reverse output:                              no
RFID start sentinel:                         0x00
RFID end sentinel:                           0x00
Reading Password:                            758D53E34153F2B9 (sealed)
Start Read Address:                          0
Blocks to Read:                              0
Track1:                                      yes
Track2:                                      yes
Track3:                                      yes
Track 1 start sentinel:                      '%'
Track 2 start sentinel:                      ';'
Track 3 start sentinel:                      ';'
Track 1 end sentinel:                        '?'
Track 2 end sentinel:                        '?'
Track 3 end sentinel:                        '?'
Output (CR) flag at the end of the package:  yes
Output (CR) flag at the end of the track1:   no
Output (CR) flag at the end of the track2:   no
Output (CR) flag at the end of the track3:   no
Character Delay (100ms):                     3
Out Length:                                  32
)";

// Every case is run under every English locale, comparing exit code, standard output and standard
// error exactly.
TEST(CliLanguage, EnglishAndCLocalesPrintTheTextsAsWritten) {
  const ProfileFile profile;
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"list", "--help"}, 0, kListHelp, ""},
      {{"help", "list"}, 0, kListHelp, ""},
      {{"list"}, 0, "1  virtual reader (CARD_SETUP_READER=virtual)\n", ""},
      {{"show", profile.path()}, 0, kShown, ""},
      {{"frobnicate"}, 1, "", "card-setup-cli: unknown command \"frobnicate\"\nTry 'card-setup-cli help'.\n"},
      {{}, 1, "", "card-setup-cli: no command given\nTry 'card-setup-cli help'.\n"},
      {{"set", "bogus=1"}, 1, "",
       "card-setup-cli: unknown setting \"bogus\": 'card-setup-cli help settings' lists the names; nothing was sent\n"},
  };
  for (const std::vector<std::string>& locale : kEnglishLocales) {
    SCOPED_TRACE(locale.front());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.args.empty() ? "(no arguments)" : c.args.front());
      const ChildRun run = RunProgram(locale, c.args);
      EXPECT_EQ(run.code, c.code);
      EXPECT_EQ(run.out, c.out);
      EXPECT_EQ(run.err, c.err);
    }
  }
}

// These reports are not pinned as text; the output under LC_ALL=C is the reference that each
// English locale must reproduce.
TEST(CliLanguage, EveryReportIsTheSameUnderEachEnglishLocale) {
  const ProfileFile profile;
  std::vector<std::vector<std::string>> runs{{"help"}, {"--help"}, {"read"}, {"read", "--all"}, {"write", profile.path()},
                                             {"--version"}, {"help", "frob"}, {"read", "--index", "x"}};
  // Each command from the command table adds its own --help run, so any command in the table is
  // covered without changing the test.
  for (const CommandSpec& command : Commands()) runs.push_back({std::string(command.name), "--help"});
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.front() + " " + (args.size() > 1 ? args[1] : ""));
    const ChildRun c = RunProgram({"LC_ALL=C"}, args);
    // The reference run must print something, or the comparisons below would prove nothing.
    EXPECT_FALSE(c.out.empty() && c.err.empty());
    for (const std::vector<std::string>& locale : kEnglishLocales) {
      const ChildRun english = RunProgram(locale, args);
      EXPECT_EQ(english.code, c.code) << locale.front();
      EXPECT_EQ(english.out, c.out) << locale.front();
      EXPECT_EQ(english.err, c.err) << locale.front();
    }
  }
}

// Two words of English in a row, outside option names and quoted names ("Card setup.txt", the
// form's captions, 'read --json').
bool HasEnglishPhrase(const std::string& text, std::string& found) {
  // Quoted spans are replaced by "" first, so English inside quotes never counts.
  static const std::regex quoted(R"("[^"]*"|'[^']*')");
  // A word of at least two letters, a space, and a lowercase word of at least two letters,
  // preceded by the start or a character other than '-', a word character or '.'. In "--json
  // print", neither "json print" nor "son print" matches, because '-' or 'j' comes before it.
  static const std::regex phrase(R"((^|[^-\w.])([A-Za-z]{2,} [a-z]{2,})\b)");
  const std::string unquoted = std::regex_replace(text, quoted, "\"\"");
  std::smatch match;
  if (!std::regex_search(unquoted, match, phrase)) return false;
  // Group 2 is the phrase without the character before it.
  found = match[2];
  return true;
}

TEST(CliLanguage, ChineseHelpLeavesNoEnglishSentence) {
  std::vector<std::vector<std::string>> runs{{"help"}, {"--help"}};
  for (const CommandSpec& command : Commands()) runs.push_back({std::string(command.name), "--help"});
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args.front());
    const ChildRun chinese = RunProgram(kChinese, args);
    EXPECT_EQ(chinese.code, 0);
    EXPECT_NE(chinese.out.find("card-setup-cli"), std::string::npos);
    std::istringstream lines(chinese.out);
    for (std::string line; std::getline(lines, line);) {
      std::string found;
      EXPECT_FALSE(HasEnglishPhrase(line, found)) << "\"" << found << "\" in: " << line;
    }
    // The Chinese help must actually differ from the C locale's.
    EXPECT_NE(chinese.out, RunProgram({"LC_ALL=C"}, args).out);
  }
}

TEST(CliLanguage, ChineseMessagesAndTheSameJson) {
  const ProfileFile profile;
  const ChildRun error = RunProgram(kChinese, {"frobnicate"});
  EXPECT_EQ(error.code, 1);
  EXPECT_EQ(error.err, "card-setup-cli: 未知命令 \"frobnicate\"\n请运行 'card-setup-cli help' 查看说明。\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"list", "--json"}, {"read", "--json"}, {"show", profile.path(), "--json"}, {"read", "--all", "--json"}}) {
    SCOPED_TRACE(args.front());
    const ChildRun c = RunProgram({"LC_ALL=C"}, args);
    const ChildRun chinese = RunProgram(kChinese, args);
    EXPECT_EQ(c.code, 0);
    EXPECT_EQ(chinese.code, 0);
    EXPECT_EQ(chinese.out, c.out);
    // The output must contain JSON, so that equal empty outputs cannot pass.
    EXPECT_NE(c.out.find('{'), std::string::npos);
  }
}

// `set`'s refusals come from the settings library's catalogue context, with what a setting takes
// translated inside the message, and from the companion's own; a file's fault likewise.
TEST(CliLanguage, ChineseRefusalsOfEitherContext) {
  const struct {
    std::vector<std::string> args;
    const char* err;
    bool reasonFollows;  // the system's reason, in whatever language the C library speaks, and a line end
  } cases[] = {
      {{"set", "soundOn=maybe"},
       "card-setup-cli: 参数 \"soundOn\" 需要true 或 false（yes/no、on/off、1/0），而不是 \"maybe\"；未写入任何内容\n", false},
      {{"set", "hex=00"}, "card-setup-cli: \"hex\" 不是参数，而是记录的原始字节：请按名称设置其中的参数；未写入任何内容\n", false},
      {{"set", "soundOn=yes", "sondOn=no"}, "card-setup-cli: 未知参数 \"sondOn\"：您是不是要输入 \"soundOn\"？未写入任何内容。\n", false},
      {{"show", "/nonexistent/profile.json"}, "card-setup-cli: /nonexistent/profile.json: 无法打开：", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    const ChildRun chinese = RunProgram(kChinese, c.args);
    EXPECT_EQ(chinese.code, 1);
    EXPECT_EQ(chinese.out, "");
    if (c.reasonFollows) {
      // rfind at position 0 checks for a prefix. The size check requires at least the system's
      // reason and a line end after it.
      EXPECT_EQ(chinese.err.rfind(c.err, 0), 0u) << chinese.err;
      EXPECT_GT(chinese.err.size(), std::strlen(c.err) + 1) << chinese.err;
      EXPECT_TRUE(chinese.err.ends_with('\n')) << chinese.err;
    } else {
      EXPECT_EQ(chinese.err, c.err);
    }
  }
}

// The column at which the value after each label starts: the first non-space after the colon.
std::vector<std::size_t> ValueColumns(const std::string& report, std::size_t skipLines) {
  std::vector<std::size_t> columns;
  std::istringstream lines(report);
  std::string line;
  for (std::size_t i = 0; std::getline(lines, line); ++i) {
    // skipLines drops the leading lines, such as the hex line of a report. Blank lines carry no
    // label.
    if (i < skipLines || line.empty()) continue;
    // A line without ':' makes find return npos, and npos + 1 wraps to 0, so the search then
    // starts at the beginning of the line.
    const std::size_t value = line.find_first_not_of(' ', line.find(':') + 1);
    // Measured in display columns, so each wide Chinese character counts as two.
    columns.push_back(DisplayWidth(line.substr(0, value)));
  }
  return columns;
}

TEST(CliLanguage, ChineseReportsKeepTheirColumns) {
  const ProfileFile profile;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"read"}, {"show", profile.path()}}) {
    SCOPED_TRACE(args.front());
    const ChildRun chinese = RunProgram(kChinese, args);
    EXPECT_EQ(chinese.code, 0);
    EXPECT_NE(chinese.out.find("声音"), std::string::npos) << chinese.out;
    // Skipping the hex line leaves 33 labelled lines, as many as kShown has.
    const std::vector<std::size_t> columns = ValueColumns(chinese.out, 1);
    ASSERT_EQ(columns.size(), 33u) << chinese.out;
    for (std::size_t column : columns) EXPECT_EQ(column, columns.front()) << chinese.out;
  }
  // The table after --all: every cell of a column starts at the heading's column.
  const ChildRun table = RunProgram(kChinese, {"read", "--all"});
  EXPECT_EQ(table.code, 0);
  // The table is what follows the last blank line.
  const std::string tail = table.out.substr(table.out.rfind("\n\n") + 2);
  std::istringstream lines(tail);
  std::string heading, row;
  ASSERT_TRUE(std::getline(lines, heading) && std::getline(lines, row)) << table.out;
  // The index is padded to seven columns, and "-" stands in the serial column for a reader without
  // a serial number.
  EXPECT_EQ(row.rfind("1      virtual reader (CARD_SETUP_READER=virtual)  -", 0), 0u) << row;
  // serialAt is the width up to and including the space before "-".
  const std::size_t serialAt = DisplayWidth(row.substr(0, row.find(" -") + 1));
  // The 1 counts the "-" itself. For example, with "-" at column 52 followed by two spaces, the
  // outcome starts at 55.
  const std::size_t outcomeAt = serialAt + 1 + row.substr(row.find(" -") + 2).find_first_not_of(' ');
  std::vector<std::size_t> headingStarts;
  // A heading starts at a non-space after a space, measured in display columns. Each heading must
  // hold no inner space for the count of four to hold.
  for (std::size_t i = 0; i < heading.size(); ++i) {
    if (heading[i] != ' ' && (i == 0 || heading[i - 1] == ' ')) headingStarts.push_back(DisplayWidth(heading.substr(0, i)));
  }
  ASSERT_EQ(headingStarts.size(), 4u) << heading;
  // The second heading sits at column 7, matching the seven-column index cell "1      ".
  EXPECT_EQ(headingStarts[1], 7u) << heading;
  EXPECT_EQ(headingStarts[2], serialAt) << heading << "\n" << row;
  EXPECT_EQ(headingStarts[3], outcomeAt) << heading << "\n" << row;
}

// A combining accent adds no width, a stray 0xFF byte counts as one column, and fullwidth
// parentheses count as two each, so 磁卡（自动） is 12.
TEST(CliText, DisplayWidthCountsWideCharactersTwice) {
  struct Case {
    const char* text;
    std::size_t columns;
  };
  const Case cases[] = {
      {"", 0}, {"Sound On:", 9}, {"声音开启:", 9}, {"磁卡（自动）", 12}, {"e\xCC\x81", 1}, {"\xFF" "a", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.columns) << c.text;
  // Three wide characters make six columns, so two spaces bring the text to eight.
  EXPECT_EQ(PadToColumns("序列号", 8), "序列号  ");
  // The text already fills seven columns, yet the third argument still adds one space after it.
  EXPECT_EQ(PadToColumns("1234567", 7, 1), "1234567 ");
}

TEST(CliText, ArgumentsGoInOnce) {
  // Placeholders are replaced in one pass: the "%2" brought in by the first argument is not
  // expanded again, and a '%' without a digit stays as it is.
  EXPECT_EQ(Tr("%2 then %1, 100%", {"a%2", "b"}), "b then a%2, 100%");
  // With no arguments given, "%1" is left in place.
  EXPECT_EQ(Tr("no arguments: %1"), "no arguments: %1");
}

}  // namespace
}  // namespace cardsetup

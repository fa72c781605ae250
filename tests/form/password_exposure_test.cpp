// A distinctive reading password must never appear in clear anywhere the tools write: not in the
// reports sent to the reader (by the form or by the command-line companion), not in the settings
// file, and not in anything the companion prints about the reader or the file.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QFile>

#include "cli/run_cli.h"
#include "link/reader_directory.h"
#include "settings/settings_file_reader.h"
#include "reader_form_fixture.h"
#include "scoped_variable.h"

namespace cardsetup::testing {
namespace {

const std::vector<std::uint8_t> PLAIN = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
const QString TYPED = QStringLiteral("A1B2C3D4E5F6");
constexpr std::size_t RUN = 3;  // any three password bytes in a row count as showing it

// Every way the password (or a run of RUN of its bytes) could stand in `data`: as raw bytes, and
// as hex text in either case, packed or with one space between bytes.
std::vector<std::string> ClearForms() {
  std::vector<std::string> forms;
  for (std::size_t start = 0; start + RUN <= PLAIN.size(); ++start) {
    std::string raw, upper, lower, upperSpaced, lowerSpaced;
    for (std::size_t i = start; i < start + RUN; ++i) {
      raw += static_cast<char>(PLAIN[i]);
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", PLAIN[i]);
      upper += hex;
      upperSpaced += (i == start ? "" : " ") + std::string(hex);
      std::snprintf(hex, sizeof hex, "%02x", PLAIN[i]);
      lower += hex;
      lowerSpaced += (i == start ? "" : " ") + std::string(hex);
    }
    forms.insert(forms.end(), {raw, upper, lower, upperSpaced, lowerSpaced});
  }
  return forms;
}

// The first clear form found in `data`, or an empty string.
std::string ClearFormIn(const std::string& data) {
  for (const std::string& form : ClearForms()) {
    if (data.find(form) != std::string::npos) return form;
  }
  return {};
}

// The frame bytes the reader received, pieces joined in order (a run may cross two reports).
std::string SentBytes(const VirtualReader& reader, std::size_t fromReport = 0) {
  std::string bytes;
  const auto& reports = reader.writtenReports();
  for (std::size_t i = fromReport; i < reports.size(); ++i) bytes.append(reports[i].begin() + 1, reports[i].begin() + 9);
  return bytes;
}

using testing_support::ScopedVariable;

struct CliResult {
  int code = -1;
  std::string out;
  std::string err;
};

// The companion run in-process on the form's reader, the only one its directory lists.
CliResult RunCompanion(VirtualReader& reader, ManualClock& clock, const std::vector<std::string>& args) {
  SingleReaderDirectory readers(reader, clock, "/dev/hidraw0");
  std::ostringstream out, err;
  CliResult result;
  result.code = RunCli(args, out, err, readers);
  result.out = out.str();
  result.err = err.str();
  return result;
}

using PasswordExposureTest = FormFixture;

TEST_F(PasswordExposureTest, TheSearchFindsThePasswordWhereItIsInClear) {
  // The check below would be worthless if it could not see a password written plainly.
  EXPECT_FALSE(ClearFormIn(std::string("\x01\xA1\xB2\xC3\x02", 5)).empty());
  EXPECT_FALSE(ClearFormIn("CARD SETUP00C3D4E5").empty());
  EXPECT_FALSE(ClearFormIn("\"password\": \"b2c3d4\"").empty());
  EXPECT_FALSE(ClearFormIn("d4 e5 f6").empty());
  EXPECT_TRUE(ClearFormIn("A1B2 C3D4").empty());
}

TEST_F(PasswordExposureTest, NeverInClearInReportsFileOrOutput) {
  Click(ID_MEMORY_AUTO_READ);
  Type(ID_PASSWORD, TYPED);
  ASSERT_EQ(Text(ID_PASSWORD), TYPED);

  // "Set Device": the pacing query and the record, as sent.
  Click(ID_SET_DEVICE);
  ASSERT_EQ(Info(), QString::fromLatin1(info_text::SETUP_SUCCESS));
  ASSERT_TRUE(reader.model().lastReceivedRecord.has_value());
  EXPECT_EQ(ClearFormIn(SentBytes(reader)), "");

  // The reader did get the password, sealed: unsealing the record it holds gives it back.
  const SettingsRecord& sent = *reader.model().lastReceivedRecord;
  const std::array<std::uint8_t, 8> block = Unseal(sent);
  EXPECT_EQ(std::vector<std::uint8_t>(block.begin(), block.begin() + PASSWORD_SIZE), PLAIN);

  // "Save Settings to file".
  Click(ID_SAVE_SETTINGS);
  ASSERT_EQ(Info(), QString::fromLatin1(info_text::SAVED));
  QFile file(QString::fromStdString(SettingsPath()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const std::string saved = file.readAll().toStdString();
  ASSERT_EQ(saved.size(), SETTINGS_FILE_SIZE);
  EXPECT_EQ(ClearFormIn(saved), "");

  // The companion, against the same reader and file, under the same sealing keys.
  ScopedVariable key("CARD_SETUP_DEVICE_KEY", "133457799BBCDFF1");
  ScopedVariable filler("CARD_SETUP_SEAL_FILLER", "A55A");
  const std::uint8_t heldOutLength = reader.model().record[offset::OUTPUT_LENGTH];
  const std::vector<std::vector<std::string>> commands = {
      {"read"}, {"read", "--json"}, {"show", SettingsPath()}, {"show", SettingsPath(), "--json"}, {"write", SettingsPath()},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args.back() : ""));
    const std::size_t reportsBefore = reader.writtenReports().size();
    const CliResult p = RunCompanion(reader, clock, args);
    EXPECT_EQ(p.code, 0) << p.err;
    EXPECT_FALSE(p.out.empty() && args[0] != "write");
    EXPECT_EQ(ClearFormIn(p.out), "") << p.out;
    EXPECT_EQ(ClearFormIn(p.err), "") << p.err;
    EXPECT_EQ(ClearFormIn(SentBytes(reader, reportsBefore)), "");
  }
  // "write" sent the file's record: what the form saved, but with the output length (which the
  // file cannot carry) kept as the reader held it from "Set Device".
  ASSERT_TRUE(reader.model().lastReceivedRecord.has_value());
  SettingsRecord expected = *ParseSettingsFile(saved).record;
  expected[offset::OUTPUT_LENGTH] = heldOutLength;
  EXPECT_EQ(*reader.model().lastReceivedRecord, expected);
  // The field itself still shows what was typed; the form only ever hands on the sealed bytes.
  EXPECT_EQ(Text(ID_PASSWORD), TYPED);
}

}  // namespace
}  // namespace cardsetup::testing

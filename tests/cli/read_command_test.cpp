// `read`: the reader's record as hex and named fields, as text and as JSON; which reader.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <regex>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "link/reader_protocol.h"

namespace cardsetup::cli_testing {
namespace {

// Backslash-escapes regex metacharacters so that labels such as "Memory Auto-Read(Hex Data
// Values)" and quoted sentinels like "'['" are matched as literal text; $& puts the matched
// character back after the backslash.
std::string Escaped(const std::string& text) { return std::regex_replace(text, std::regex(R"([()\[\].+*?^$|\\])"), R"(\$&)"); }

// "Label:   value" on a line of its own, whatever the padding.
bool HasLine(const std::string& text, const std::string& label, const std::string& value) {
  // Anchored at the start of the text or after a newline, with one or more spaces after the colon
  // and a newline right after the value, so "Out Length" with "255" matches "Out Length:   255\n"
  // but not a longer value such as "2550".
  return std::regex_search(text, std::regex("(^|\n) *" + Escaped(label) + ": +" + Escaped(value) + "\n"));
}

TEST(ReadCommand, PrintsTheRecordAsHexAndEveryFieldByName) {
  VirtualAccess access(DistinctRecord());
  const CliResult r = RunCliWith(access, {"read"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_EQ(r.err, "");
  // Looked for anywhere in standard output; the hex line is one of the lines the newline count
  // below allows.
  EXPECT_NE(r.out.find("Record (hex): 854E5B1B00314253647586C80305253B2B3F5C220A0F97A8FF00\n"), std::string::npos) << r.out;

  // One entry per setting the text report prints; the 33 entries match the 33 setting members the
  // JSON test expects.
  const std::pair<const char*, const char*> expected[] = {
      {"Mag Card Auto-read", "yes"},
      {"RFID Auto-Read", "no"},
      {"Sound On", "yes"},
      {"Key Diversify", "no"},
      {"Encrypted", "yes"},
      {"UID Auto-Read", "no"},
      {"Memory Auto-Read(Hex Data Values)", "yes"},
      {"RFID SS", "yes"},
      {"RFID ES", "yes"},
      {"RFID CR", "no"},
      {"Dec Output enable", "no"},
      {"Output_Char", "yes"},
      {"Reverse output", "no"},
      {"RFID start sentinel", "'['"},
      {"RFID end sentinel", "0x1B"},
      {"Reading Password", "31425364758697A8 (sealed)"},
      {"Start Read Address", "200"},
      {"Blocks to Read", "3"},
      {"Track1", "yes"},
      {"Track2", "no"},
      {"Track3", "yes"},
      {"Track 1 start sentinel", "'%'"},
      {"Track 2 start sentinel", "';'"},
      {"Track 3 start sentinel", "'+'"},
      {"Track 1 end sentinel", "'?'"},
      {"Track 2 end sentinel", "'\\'"},
      {"Track 3 end sentinel", "'\"'"},
      {"Output (CR) flag at the end of the package", "no"},
      {"Output (CR) flag at the end of the track1", "yes"},
      {"Output (CR) flag at the end of the track2", "no"},
      {"Output (CR) flag at the end of the track3", "yes"},
      {"Character Delay (100ms)", "15"},
      {"Out Length", "255"},
  };
  // Each label and value pair is checked on its own, so a failure names the one setting that is
  // missing or wrong.
  for (const auto& [label, value] : expected) EXPECT_TRUE(HasLine(r.out, label, value)) << label << " should be " << value;
  // DistinctRecord's password bytes were not sealed under our key, and memory reading is on: the
  // report ends by saying so.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1 + std::size(expected) + 1) << "one line per setting\n" << r.out;
  // The leading newline requires this note to start a line of its own after the settings.
  EXPECT_NE(r.out.find("\nThe password is sealed under another key than this program's"), std::string::npos) << r.out;
  EXPECT_EQ(access.reader.opens(), 1);  // one attempt

  // Bits no setting owns show only when the reader holds any.
  SettingsRecord spare = DistinctRecord();
  // The reserved byte and the top bit of the CR flags byte are set to values the named settings do
  // not show.
  spare[offset::RESERVED] = 0x5A;
  spare[offset::CR_FLAGS] |= 0x80;
  VirtualAccess withSpare(spare);
  const CliResult s = RunCliWith(withSpare, {"read"});
  // Named bits are masked out, so only the 0x80 and 0x5A just set remain in the spare line.
  EXPECT_TRUE(HasLine(s.out, "Spare bits (hex)", "000000000000000000000000000000000000000080000000005A")) << s.out;
}

TEST(ReadCommand, JsonCarriesTheSameFields) {
  VirtualAccess access(DistinctRecord());
  const CliResult r = RunCliWith(access, {"read", "--json"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << r.out;
  const QJsonObject o = doc.object();
  EXPECT_EQ(o["profileVersion"].toInt(), 2);
  EXPECT_EQ(o["$schema"].toString(), "file:///usr/share/card-setup/card-setup-profile.schema.json");
  // The named settings and nothing that repeats them.
  for (const char* raw : {"hex", "flagsA", "flagsB", "trackEnables", "crFlags", "reserved", "rfidCarriageReturn", "spare"}) {
    EXPECT_FALSE(o.contains(raw)) << raw;
  }
  // Two members for profileVersion and $schema, plus one per setting; none of the raw members
  // checked above appear.
  EXPECT_EQ(o.size(), 2 + 33);
  EXPECT_TRUE(o["encrypted"].toBool());
  EXPECT_FALSE(o["rfidAutoRead"].toBool());
  EXPECT_TRUE(o["memoryAutoRead"].toBool());
  EXPECT_TRUE(o["track3"].toBool());
  EXPECT_FALSE(o["track2"].toBool());
  EXPECT_TRUE(o["crEndOfTrack3"].toBool());
  EXPECT_EQ(o["rfidStartSentinel"].toString(), "[");
  // The escape byte, printed as 0x1B in the text report, is carried in JSON as a one-character
  // string.
  EXPECT_EQ(o["rfidEndSentinel"].toString(), QString(QChar(0x1B)));
  EXPECT_EQ(o["track2EndSentinel"].toString(), "\\");
  EXPECT_EQ(o["track3EndSentinel"].toString(), "\"");
  EXPECT_EQ(o["passwordSealed"].toString(), "31425364758697A8");
  EXPECT_EQ(o["startBlock"].toInt(), 200);
  EXPECT_EQ(o["characterDelay"].toInt(), 15);
  EXPECT_EQ(o["outputLength"].toInt(), 255);
}

TEST(ReadCommand, ShortAnswerIsALinkFailureNotARecord) {
  VirtualAccess access(DistinctRecord());
  // The virtual reader cuts its answer to 10 bytes, which is too short for a record. The command
  // must fail as a link failure and print nothing rather than a partial record.
  access.reader.faults.dataLimit = 10;
  const CliResult r = RunCliWith(access, {"read"});
  EXPECT_EQ(r.code, EXIT_LINK_FAILED);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("sent 10 bytes"), std::string::npos) << r.err;
}

TEST(ReadCommand, WaitsOnTheClockBeforeReading) {
  VirtualAccess access(DistinctRecord());
  ASSERT_EQ(RunCliWith(access, {"read"}).code, EXIT_DONE);
  // After one read the injected clock shows 200 ms, so the wait goes through that clock and not
  // through real sleeping.
  EXPECT_EQ(access.clock.NowMs(), 200u);
}

TEST(ReaderIndex, PicksTheReaderThatReadsAndTheOneThatIsWritten) {
  VirtualAccess access;
  SettingsRecord a = DistinctRecord();
  SettingsRecord b = DistinctRecord();
  b[offset::CHAR_DELAY] = 42;
  // Two virtual readers share the clock, and their records differ only in characterDelay, which
  // tells the readers apart.
  TwoReaders two(access.clock, a, b);
  access.front = &two;
  access.listed = {Listed("/dev/hidraw0", 1), Listed("/dev/hidraw1", 2)};

  // The option is accepted before the command with a separate value, and after it with "=".
  const CliResult second = RunCliWith(access, {"--index", "2", "read", "--json"});
  ASSERT_EQ(second.code, EXIT_DONE) << second.err;
  EXPECT_NE(second.out.find("\"characterDelay\": 42"), std::string::npos);
  EXPECT_EQ(RunCliWith(access, {"read", "--index=1", "--json"}).out.find("\"characterDelay\": 42"), std::string::npos);

  // A write to reader 2 must leave reader 1 without any received record.
  ASSERT_EQ(RunCliWith(access, {"defaults", "--index", "2"}).code, EXIT_DONE);
  EXPECT_TRUE(two.second.model().lastReceivedRecord.has_value());
  EXPECT_FALSE(two.first.model().lastReceivedRecord.has_value());

  // Only two readers are listed, so index 3 fails with the no-reader status and names the number
  // asked for.
  const CliResult third = RunCliWith(access, {"--index", "3", "read"});
  EXPECT_EQ(third.code, EXIT_NO_READER);
  EXPECT_NE(third.err.find("no reader number 3"), std::string::npos) << third.err;
}

}  // namespace
}  // namespace cardsetup::cli_testing

// Names that come from a reader or a file cannot steer the terminal they are printed to: control
// characters and direction overrides are written out visibly; JSON keeps them as JSON escapes.
#include <gtest/gtest.h>

#include <signal.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <atomic>
#include <deque>

#include "cli/exit_codes.h"
#include "cli/settings_source.h"
#include "cli_fixture.h"
#include "settings/profile.h"
#include "text/printable_text.h"

namespace cardsetup::cli_testing {
namespace {

// ESC starting a colour change, BEL, and a right-to-left override.
const std::string HOSTILE_SERIAL = "A\x1B[31m\aB\xE2\x80\xAE" "C";
const std::string SHOWN_SERIAL = "A\\x1B[31m\\x07B\\u202EC";

// True when the text holds none of the characters the hostile serial number carries.
void ExpectNoneActed(const std::string& text) {
  EXPECT_EQ(text.find('\x1B'), std::string::npos) << text;
  EXPECT_EQ(text.find('\a'), std::string::npos) << text;
  EXPECT_EQ(text.find("\xE2\x80\xAE"), std::string::npos) << text;
}

TEST(PrintableText, WritesOutWhatSteersATerminalAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"SN-0001", "SN-0001"},
      {"", ""},
      {"M\xC3\xBCller \xE8\xAF\xBB\xE5\x8D\xA1\xE5\x99\xA8", "M\xC3\xBCller \xE8\xAF\xBB\xE5\x8D\xA1\xE5\x99\xA8"},  // Müller 读卡器
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x01\x1F", "\\x01\\x1F"},
      {"tab\there", "tab\\x09here"},
      {"two\nlines\r", "two\\x0Alines\\x0D"},
      {"del\x7F", "del\\x7F"},
      {"\xC2\x80" "c1\xC2\x9B" "31m\xC2\x9F", "\\u0080c1\\u009B31m\\u009F"},
      {"\xC2\xA0" "nbsp", "\xC2\xA0" "nbsp"},  // U+00A0 is the first after the C1 controls
      {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE", "\\u202A\\u202B\\u202C\\u202D\\u202E"},
      {"\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9", "\\u2066\\u2067\\u2068\\u2069"},
      {"\xE2\x80\xA9\xE2\x81\xAA", "\xE2\x80\xA9\xE2\x81\xAA"},  // the neighbours U+2029 and U+206A stay
      {"\xF0\x9F\x94\x91 key", "\xF0\x9F\x94\x91 key"},         // outside the Basic Multilingual Plane
      {"\xFF", "\xEF\xBF\xBD"},                                   // not UTF-8
  };
  for (const auto& [given, shown] : cases) {
    SCOPED_TRACE(given);
    EXPECT_EQ(PrintableText(given), shown);
    EXPECT_EQ(PrintableText(QString::fromStdString(given)).toStdString(), shown);
  }
}

TEST(TerminalText, ListWritesTheReadersNamesOutAndJsonKeepsThem) {
  FleetAccess fleet;
  fleet.Add().listed.serial = HOSTILE_SERIAL;
  fleet.At(0).listed.manufacturer = "Maker\x1B]0;title\a";
  fleet.At(0).listed.product = "Reader\xE2\x81\xA6";
  fleet.At(0).listed.path = "/dev/hid\nraw0";
  const CliResult r = RunCliWith(fleet, {"list"});
  EXPECT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_EQ(r.out, "1  /dev/hid\\x0Araw0  Maker\\x1B]0;title\\x07 Reader\\u2066  serial " + SHOWN_SERIAL + "\n");
  ExpectNoneActed(r.out);

  const CliResult json = RunCliWith(fleet, {"list", "--json"});
  EXPECT_EQ(json.code, EXIT_DONE) << json.err;
  // JSON escapes the control characters itself and carries the rest as they are, for a parser.
  EXPECT_EQ(json.out.find('\x1B'), std::string::npos) << json.out;
  EXPECT_EQ(json.out.find('\a'), std::string::npos) << json.out;
  const QJsonObject entry = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array().at(0).toObject();
  EXPECT_EQ(entry.value("serial").toString().toStdString(), HOSTILE_SERIAL);
  EXPECT_EQ(entry.value("manufacturer").toString().toStdString(), "Maker\x1B]0;title\a");
  EXPECT_EQ(entry.value("path").toString().toStdString(), "/dev/hid\nraw0");
}

TEST(TerminalText, AllWritesTheSerialNumberOutInTheFailureLineAndTheTable) {
  FleetAccess fleet;
  fleet.Add();
  fleet.Add().listed.serial = HOSTILE_SERIAL;
  fleet.At(1).reader.Unplug();
  const CliResult r = RunCliWith(fleet, {"defaults", "--all"});
  EXPECT_EQ(r.code, EXIT_NO_READER) << r.err;
  ExpectNoneActed(r.out);
  ExpectNoneActed(r.err);
  // The failure line names the reader as NamedByReader does, and the open failure names it again.
  EXPECT_NE(r.err.find("card-setup-cli: /dev/hidraw1 (" + SHOWN_SERIAL + "): "), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("/dev/hidraw1  " + SHOWN_SERIAL + "  no reader"), std::string::npos) << r.out;
}

TEST(TerminalText, ChoosingByAnUnknownSerialNumberWritesItOut) {
  FleetAccess fleet;
  fleet.Add();
  const CliResult r = RunCliWith(fleet, {"--serial", HOSTILE_SERIAL, "defaults"});
  EXPECT_EQ(r.code, EXIT_NO_READER);
  ExpectNoneActed(r.err);
  EXPECT_NE(r.err.find("no reader with serial number " + SHOWN_SERIAL), std::string::npos) << r.err;
}

TEST(TerminalText, WatchWritesTheSerialNumberAndPathOut) {
  FleetAccess fleet;
  fleet.Add().listed.serial = HOSTILE_SERIAL;
  fleet.Add().listed.path = "/dev/\x1B[2Jhidraw1";
  fleet.At(1).listed.openable = false;  // listed, but it cannot be opened
  fleet.arrivals = [] {
    auto arrivals = std::make_unique<QueuedArrivals>(std::deque<std::string>{"/dev/hidraw0"});
    return arrivals;
  };
  TempFolder folder;
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  const CliResult r = RunCliWith(fleet, {"watch", profile});
  EXPECT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_EQ(fleet.At(0).reader.model().record, DistinctRecord());
  ExpectNoneActed(r.out);
  EXPECT_NE(r.out.find("  /dev/hidraw0  " + SHOWN_SERIAL + "  done\n"), std::string::npos) << r.out;

  fleet.arrivals = [] { return std::make_unique<QueuedArrivals>(std::deque<std::string>{"/dev/\x1B[2Jhidraw1"}); };
  const CliResult unopenable = RunCliWith(fleet, {"watch", profile});
  EXPECT_EQ(unopenable.code, EXIT_NO_READER) << unopenable.err;
  ExpectNoneActed(unopenable.out);
  ExpectNoneActed(unopenable.err);
  EXPECT_NE(unopenable.out.find("  /dev/\\x1B[2Jhidraw1  SN-1  no reader"), std::string::npos) << unopenable.out;
  EXPECT_NE(unopenable.err.find("/dev/\\x1B[2Jhidraw1 cannot be opened"), std::string::npos) << unopenable.err;
}

TEST(TerminalText, ShowWritesAnUnknownMemberNameOut) {
  std::string text = ProfileText(DistinctRecord());
  text.replace(text.find('{'), 1, "{ \"x\\u001b]0;t\\u0007\\u202e\": 1,");
  TempFolder folder;
  const std::string path = folder.File("p.json", text);
  VirtualAccess access;
  const CliResult r = RunCliWith(access, {"show", path});
  EXPECT_EQ(r.code, EXIT_BAD_INPUT);
  ExpectNoneActed(r.err);
  EXPECT_NE(r.err.find("unknown member \"x\\x1B]0;t\\x07\\u202E\""), std::string::npos) << r.err;
}

}  // namespace
}  // namespace cardsetup::cli_testing

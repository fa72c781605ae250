// What scripts rely on: `verify` against a file without sending, the outcome of every command
// that sends as JSON, failure lines under --all that name their reader, and the note when reader 1
// was taken out of several without being chosen.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "settings/password_seal.h"
#include "settings/profile.h"
#include "settings/setting_table.h"
#include "settings/settings_file.h"

namespace cardsetup::cli_testing {
namespace {

// Parses the text as JSON and records a failure, quoting the whole text, when it does not parse;
// the document is still returned, so a caller's field checks then fail on their own (Qt gives a
// null document whose object() is empty) instead of the test stopping here.
QJsonDocument ParsedJson(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return document;
}

TEST(VerifyCommand, ExitsZeroWhenTheReaderHoldsTheFileAndSendsNothing) {
  TempFolder folder;
  // A "Card setup.txt" cannot carry the output length: the reader's own is what `write` would keep.
  SettingsRecord onReader = DistinctRecord();
  // Flipping the lowest bit makes the reader's output length differ from the file's in that one
  // setting only, e.g. 255 becomes 254; `verify` of the settings file must still count as a match,
  // since the file has no output length to compare.
  SetValue(onReader, SettingOf(SettingId::OutputLength), ValueOf(onReader, SettingOf(SettingId::OutputLength)) ^ 0x01);
  const struct {
    const char* name;
    std::string file;
    SettingsRecord reader;
  } cases[] = {
      {"profile", folder.File("p.json", ProfileText(DistinctRecord())), DistinctRecord()},
      {"settings file", folder.File("Card setup.txt", SettingsFileText(DistinctRecord())), onReader},
  };
  // Each case gets a fresh reader seeded with its own record, so nothing sent or changed in one
  // case carries into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualAccess access(c.reader);
    const CliResult r = RunCliWith(access, {"verify", c.file});
    EXPECT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_NE(r.out.find("Reader 1 holds the settings of " + c.file + "."), std::string::npos) << r.out;
    // An empty lastReceivedRecord means no record ever reached the reader: `verify` only reads.
    EXPECT_FALSE(access.reader.model().lastReceivedRecord);
    EXPECT_EQ(access.reader.model().record, c.reader);
  }
}

TEST(VerifyCommand, ExitsFiveNamingEachDifferingSettingWithBothValues) {
  TempFolder folder;
  SettingsRecord wanted = DistinctRecord();
  // Whatever DistinctRecord holds for sound, the profile holds the opposite, so the expected line
  // below is built from the actual value rather than a fixed one.
  const bool sound = IsOn(wanted, SettingId::SoundOn);
  SetValue(wanted, SettingOf(SettingId::SoundOn), sound ? 0 : 1);
  // The count of 2 expected below holds only while DistinctRecord's own character delay is not 9.
  SetValue(wanted, SettingOf(SettingId::CharacterDelay), 9);
  const std::string profile = folder.File("p.json", ProfileText(wanted));
  // The reader's delay as the program prints it, used to build the expected difference line.
  const std::string delay = std::to_string(ValueOf(DistinctRecord(), SettingOf(SettingId::CharacterDelay)));

  VirtualAccess access(DistinctRecord());
  const CliResult text = RunCliWith(access, {"verify", profile});
  EXPECT_EQ(text.code, EXIT_VERIFY_FAILED) << text.err;
  EXPECT_NE(text.out.find("differs from " + profile + " in 2 settings:"), std::string::npos) << text.out;
  // Each difference line names the file's value first and the reader's second, e.g. with sound on
  // in DistinctRecord: "  soundOn: file false, reader true".
  EXPECT_NE(text.out.find(std::string("  soundOn: file ") + (sound ? "false" : "true") + ", reader " + (sound ? "true" : "false") + "\n"),
            std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  characterDelay: file 9, reader " + delay + "\n"), std::string::npos) << text.out;

  // The same reader is used again; since the text run sent nothing, the JSON run sees the same two
  // differences.
  const CliResult json = RunCliWith(access, {"verify", profile, "--json"});
  EXPECT_EQ(json.code, EXIT_VERIFY_FAILED) << json.err;
  const QJsonObject answer = ParsedJson(json.out).object();
  EXPECT_EQ(answer["exitStatus"].toInt(), EXIT_VERIFY_FAILED);
  EXPECT_EQ(answer["outcome"].toString(), "verify failed");
  // The test fixes the order of the names as well as their set: soundOn before characterDelay.
  EXPECT_EQ(answer["differs"].toArray(), (QJsonArray{"soundOn", "characterDelay"}));
  EXPECT_FALSE(access.reader.model().lastReceivedRecord);
}

TEST(ScriptAnswers, WriteAllAsJsonIsOneArrayNamingEveryReader) {
  FleetAccess fleet;
  fleet.Add();
  fleet.Add();
  // At(1) is the second reader, the one the loop below expects at /dev/hidraw1 with serial SN-1;
  // status 0x42 makes it refuse.
  fleet.At(1).reader.model().status = 0x42;
  TempFolder folder;
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  const CliResult r = RunCliWith(fleet, {"--all", "write", profile, "--json"});
  // The run's exit status is the failing reader's, not "done", even though the first reader
  // succeeded.
  EXPECT_EQ(r.code, EXIT_READER_STATUS);
  const QJsonArray readers = ParsedJson(r.out).array();
  ASSERT_EQ(readers.size(), 2) << r.out;
  const struct {
    int exitStatus;
    const char* outcome;
  } expected[] = {{EXIT_DONE, "done"}, {EXIT_READER_STATUS, "refused by the reader"}};
  for (int i = 0; i < 2; ++i) {
    const QJsonObject entry = readers[i].toObject();
    // The index counts from 1 while the path and serial count from 0: i = 0 gives index 1,
    // /dev/hidraw0 and SN-0.
    EXPECT_EQ(entry["index"].toInt(), i + 1);
    EXPECT_EQ(entry["path"].toString(), QString("/dev/hidraw%1").arg(i));
    EXPECT_EQ(entry["serial"].toString(), QString("SN-%1").arg(i));
    EXPECT_EQ(entry["exitStatus"].toInt(), expected[i].exitStatus);
    EXPECT_EQ(entry["outcome"].toString(), expected[i].outcome);
    // A write answer carries no "differs" key; that key belongs to verify answers.
    EXPECT_FALSE(entry.contains("differs"));
  }
  // The first reader got the record although the second failed: one reader's failure does not stop
  // the others.
  EXPECT_EQ(fleet.At(0).reader.model().record, DistinctRecord());
  // The failure line names its reader right after the program's name.
  EXPECT_NE(r.err.find("card-setup-cli: /dev/hidraw1 (SN-1): reading the settings to keep failed; nothing was sent (status 0x42): "),
            std::string::npos)
      << r.err;
}

// What a script needs to tell one failure from another: the reader's own status byte, the step the
// action stopped at, and whether the record reached the reader.
TEST(ScriptAnswers, EachReadersObjectCarriesItsStatusTheStageAndWhetherTheRecordWasSent) {
  TempFolder folder;
  // Its password is not sealed here: it is sent without reading the reader first.
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  const struct {
    const char* name;
    void (*arrange)(FleetAccess::Member&);
    bool defaults;  // else the profile is written
    int status;
    const char* stage;
    bool sent;
  } cases[] = {
      {"done", [](FleetAccess::Member&) {}, false, 0x00, "done", true},
      {"defaults done", [](FleetAccess::Member&) {}, true, 0x00, "done", true},
      {"refused by the reader", [](FleetAccess::Member& m) { m.reader.model().status = 0x42; }, false, 0x42, "write", false},
      {"refused at the read defaults begin with", [](FleetAccess::Member& m) { m.reader.model().status = 0x42; }, true, 0x42,
       "read", false},
      {"no reader", [](FleetAccess::Member& m) { m.reader.Unplug(); }, false, 0xF1, "open", false},
      {"no reader for defaults", [](FleetAccess::Member& m) { m.reader.Unplug(); }, true, 0xF1, "open", false},
      {"gone after the write: sent, then the read-back failed",
       [](FleetAccess::Member& m) { m.reader.faults.unplugAfterInputReport = 4; }, false, 0xF1, "read-back", true},
  };
  // A fresh fleet for every case keeps one case's fault, such as an unplugged reader, from
  // reaching the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FleetAccess fleet;
    // arrange works on the single member just added, before the command runs.
    c.arrange(fleet.Add());
    // The steps of the send itself, without the history (which reading first adds apart).
    const CliResult r = RunCliWith(fleet, c.defaults ? std::vector<std::string>{"defaults", "--json", "--no-history"}
                                                     : std::vector<std::string>{"write", profile, "--json", "--no-history"});
    const QJsonObject answer = ParsedJson(r.out).object();
    // The defaults passed to toInt and toBool are chosen never to match the expected value (-1 for
    // the status, the opposite of c.sent for "sent"), so a missing key fails instead of passing by
    // chance.
    EXPECT_EQ(answer["status"].toInt(-1), c.status) << r.out << r.err;
    EXPECT_EQ(answer["stage"].toString(), c.stage) << r.out << r.err;
    EXPECT_EQ(answer["sent"].toBool(!c.sent), c.sent) << r.out << r.err;
  }
}

TEST(ScriptAnswers, EveryJsonCommandAnswersAlsoWhenNoReaderIsFound) {
  TempFolder folder;
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  const std::vector<std::vector<std::string>> calls = {
      {"--all", "write", profile, "--json"}, {"--all", "read", "--json"}, {"defaults", "--json"},
      {"--path", "/dev/hidraw9", "verify", profile, "--json"}, {"--serial", "X", "read", "--json"}};
  // Each call runs against an empty fleet, covering --all, the default choice, --path and
  // --serial.
  for (const auto& args : calls) {
    // The trace shows the first two words, e.g. "--all write" or "--path /dev/hidraw9".
    SCOPED_TRACE(args[0] + " " + args[1]);
    FleetAccess fleet;  // no reader at all
    const CliResult r = RunCliWith(fleet, args);
    EXPECT_EQ(r.code, EXIT_NO_READER);
    QJsonParseError error;
    const QJsonDocument answer = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
    // Under --all the answer is an empty array, one entry per reader and there are none; every
    // other form answers a single object.
    if (args[0] == "--all") {
      EXPECT_TRUE(answer.isArray() && answer.array().isEmpty()) << r.out;
    } else {
      EXPECT_EQ(answer.object()["exitStatus"].toInt(), EXIT_NO_READER) << r.out;
      // The default true means a missing "sent" key fails the check.
      EXPECT_FALSE(answer.object()["sent"].toBool(true)) << r.out;
    }
  }
}

TEST(ScriptAnswers, FailureLinesUnderAllNameTheReaderByPathAndSerial) {
  FleetAccess fleet;
  // Three readers: /dev/hidraw0 to /dev/hidraw2 with serials SN-0 to SN-2; only the third is
  // unplugged.
  for (int i = 0; i < 3; ++i) fleet.Add();
  fleet.At(2).reader.Unplug();
  const CliResult r = RunCliWith(fleet, {"--all", "read"});
  EXPECT_EQ(r.code, EXIT_NO_READER);
  // 0xF1 is the status the other tests also expect for a reader that cannot be opened.
  EXPECT_NE(r.err.find("card-setup-cli: /dev/hidraw2 (SN-2): reading the settings failed (status 0xF1): "), std::string::npos) << r.err;
  // Readers that were read without trouble write no line to standard error.
  EXPECT_EQ(r.err.find("hidraw0"), std::string::npos) << r.err;
}

// The note appears on standard error only when several readers are attached and none was chosen;
// choosing reader 1 explicitly, by index or serial, silences it although the same reader is used.
TEST(ScriptAnswers, SingleReaderJsonIsOneObjectAndAnUnchosenReaderOfSeveralIsNoted) {
  const std::string note =
      "card-setup-cli: 2 readers attached; using reader 1 (/dev/hidraw0, serial SN-0); choose with --index, --path, --serial or --all\n";
  const struct {
    std::vector<std::string> args;
    int readers;
    bool noted;
  } cases[] = {
      {{"defaults", "--json"}, 2, true},
      {{"read"}, 2, true},
      {{"--index", "1", "defaults", "--json"}, 2, false},
      {{"--serial", "SN-0", "defaults", "--json"}, 2, false},
      {{"defaults", "--json"}, 1, false},
  };
  for (const auto& c : cases) {
    std::string line;
    // Builds the trace label, e.g. "defaults --json with 2 readers".
    for (const std::string& arg : c.args) line += arg + ' ';
    SCOPED_TRACE(line + "with " + std::to_string(c.readers) + " readers");
    FleetAccess fleet;
    for (int i = 0; i < c.readers; ++i) fleet.Add();
    const CliResult r = RunCliWith(fleet, c.args);
    EXPECT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_EQ(r.err.find(note) != std::string::npos, c.noted) << r.err;
    // Only the --json runs have an object on standard output to check; the plain `read` case stops
    // after the note.
    if (c.args.back() != "--json") continue;
    const QJsonObject answer = ParsedJson(r.out).object();
    // However the reader was picked, it is the first one: /dev/hidraw0 with serial SN-0.
    EXPECT_EQ(answer["path"].toString(), "/dev/hidraw0");
    EXPECT_EQ(answer["serial"].toString(), "SN-0");
    EXPECT_EQ(answer["outcome"].toString(), "done");
    EXPECT_EQ(answer["exitStatus"].toInt(), EXIT_DONE);
  }
}

// A send that puts a password sealed here in the place of one in use that another key sealed says
// so, on standard error and in --json; one that sends the reader's own back, or replaces one
// sealed here or one not in use, says nothing.
TEST(SealedPassword, ASendThatReplacesOneSealedUnderAnotherKeySaysSo) {
  const std::optional<SealKeys> keys = LoadSealKeys().keys;
  ASSERT_TRUE(keys);
  const SettingsRecord theirs = DistinctRecord();  // memory reading on
  // A precondition for the cases below: the unchanged DistinctRecord must count as sealed under
  // another key, or the "replaced" cases would test nothing.
  ASSERT_TRUE(PasswordSealedUnderOtherKey(theirs, *keys));
  SettingsRecord ours = theirs;
  // Same record, but its password resealed under this program's keys.
  SealPassword(ours, *keys);
  SettingsRecord unused = theirs;
  // With memory reading off the password is not in use, so replacing it is not reported.
  SetValue(unused, SettingOf(SettingId::MemoryAutoRead), 0);
  TempFolder folder;
  // Both kinds of file carry the password as sealed in `ours`.
  const std::string profile = folder.File("ours.json", ProfileText(ours));
  const std::string settingsFile = folder.File("Card setup.txt", SettingsFileText(ours));
  const std::string note =
      "card-setup-cli: replacedPasswordSealedUnderOtherKey: reader 1 held a password sealed under another key than this "
      "program's; it now holds one sealed under this program's key\n";
  const struct {
    const char* name;
    SettingsRecord held;
    std::vector<std::string> args;
    bool replaced;
  } cases[] = {
      {"defaults", theirs, {"defaults"}, true},
      {"a profile sealed here", theirs, {"write", profile}, true},
      {"a \"Card setup.txt\" sealed here", theirs, {"write", settingsFile}, true},
      {"a password set", theirs, {"set", "password=a1b2c3d4e5f6"}, true},
      {"another setting: the reader's own password sent back", theirs, {"set", "characterDelay=9"}, false},
      {"onto a password sealed here", ours, {"defaults"}, false},
      {"onto a password not in use", unused, {"defaults"}, false},
  };
  // Every case runs twice, plain and with --json, each on a fresh reader holding c.held.
  for (const auto& c : cases) {
    for (const bool json : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (json ? " --json" : ""));
      std::vector<std::string> args = c.args;
      if (json) args.push_back("--json");
      VirtualAccess access(c.held);
      const CliResult r = RunCliWith(access, args);
      ASSERT_EQ(r.code, EXIT_DONE) << r.err;
      // Every case does send a record, so a missing note comes from the rule being tested and not
      // from a send that never happened.
      ASSERT_TRUE(access.reader.model().lastReceivedRecord);
      // The note goes to standard error in both modes.
      EXPECT_EQ(r.err.find(note) != std::string::npos, c.replaced) << r.err;
      if (json) {
        const QJsonObject answer = ParsedJson(r.out).object();
        // The JSON key appears only when a password was replaced, and is then true; toBool(false)
        // reads a missing key as "not replaced".
        EXPECT_EQ(answer.contains("replacedPasswordSealedUnderOtherKey"), c.replaced) << r.out;
        EXPECT_EQ(answer["replacedPasswordSealedUnderOtherKey"].toBool(false), c.replaced) << r.out;
      }
    }
  }
}

TEST(SealedPassword, ReadAndShowSayWhenAnotherKeySealedIt) {
  const std::optional<SealKeys> keys = LoadSealKeys().keys;
  ASSERT_TRUE(keys);
  SettingsRecord ours = DistinctRecord();
  // Memory reading on and UID reading off, so the password is in use.
  SetValue(ours, SettingOf(SettingId::UidAutoRead), 0);
  SetValue(ours, SettingOf(SettingId::MemoryAutoRead), 1);
  SealPassword(ours, *keys);
  SettingsRecord theirs = ours;
  theirs[offset::PASSWORD_TAIL] ^= 0x5A;  // the filler no longer comes out as ours
  // These two asserts confirm the setup: the program opens its own seal and fails on the altered
  // one.
  ASSERT_TRUE(OpenSealedPassword(ours, *keys));
  ASSERT_FALSE(OpenSealedPassword(theirs, *keys));
  SettingsRecord unread = theirs;         // memory reading off: the password is not in use
  SetValue(unread, SettingOf(SettingId::MemoryAutoRead), 0);
  // In plain mode the notice is a line on standard output; with --json it is a note on standard
  // error instead.
  const std::string line = "The password is sealed under another key than this program's";
  const std::string note = "card-setup-cli: passwordSealedUnderOtherKey: ";
  TempFolder folder;
  const struct {
    const char* name;
    SettingsRecord record;
    bool foreign;
  } cases[] = {{"ours", ours, false}, {"theirs", theirs, true}, {"memory reading off", unread, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes its own profile, e.g. "theirs.json", so the cases do not overwrite one
    // another in the shared folder.
    const std::string profile = folder.File(std::string(c.name) + ".json", ProfileText(c.record));
    VirtualAccess access(c.record);
    // `read` judges the record on the reader, `show` the one in the profile; both must give the
    // notice.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"read"}, std::vector<std::string>{"show", profile}}) {
      SCOPED_TRACE(args[0]);
      const CliResult text = RunCliWith(access, args);
      ASSERT_EQ(text.code, EXIT_DONE) << text.err;
      EXPECT_EQ(text.out.find(line) != std::string::npos, c.foreign) << text.out;
      std::vector<std::string> asJson = args;
      asJson.push_back("--json");
      const CliResult json = RunCliWith(access, asJson);
      ASSERT_EQ(json.code, EXIT_DONE) << json.err;
      EXPECT_EQ(json.err.find(note) != std::string::npos, c.foreign) << json.err;
      // The JSON answer itself never carries this key, unlike the "replaced" key that sends add.
      EXPECT_FALSE(ParsedJson(json.out).object().contains("passwordSealedUnderOtherKey"));
    }
  }
}

}  // namespace
}  // namespace cardsetup::cli_testing

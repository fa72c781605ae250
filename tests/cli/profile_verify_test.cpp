// Profiles (`read --save`, then `write`/`show`) and the read-back after every write.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/exit_codes.h"
#include "cli/record_report.h"
#include "cli/settings_source.h"
#include "settings/profile.h"
#include "cli_fixture.h"
#include "link/reader_protocol.h"

namespace cardsetup::cli_testing {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a Card setup.txt loses, a profile keeps: the record arrives at the next reader unchanged,
// the bits no setting owns included.
TEST(Profile, CarriesTheWholeRecordFromOneReaderToAnother) {
  TempFolder folder;
  const std::string path = (folder.path() / "fleet.json").string();
  SettingsRecord held = DistinctRecord();  // Out Length 255, Encrypted, Output_Char
  held[offset::RESERVED] = 0x5A;
  held[offset::FLAGS_A] |= 0x40;
  VirtualAccess source(held);
  const CliResult saved = RunCliWith(source, {"read", "--save", path});
  ASSERT_EQ(saved.code, EXIT_DONE) << saved.err;

  const QJsonObject profile = QJsonDocument::fromJson(QByteArray::fromStdString(Contents(path))).object();
  EXPECT_EQ(profile[PROFILE_VERSION_KEY].toInt(), PROFILE_VERSION);
  EXPECT_EQ(profile["$schema"].toString(), "file:///usr/share/card-setup/card-setup-profile.schema.json");
  EXPECT_EQ(profile["outputLength"].toInt(), 255);
  EXPECT_EQ(profile["passwordSealed"].toString(), "31425364758697A8");
  EXPECT_EQ(profile["spare"].toString().toStdString(), "40" + std::string(48, '0') + "5A");

  VirtualAccess target(MakeFactoryDefaults());
  const CliResult written = RunCliWith(target, {"write", path});
  ASSERT_EQ(written.code, EXIT_DONE) << written.err;
  ASSERT_TRUE(target.reader.model().lastReceivedRecord);
  EXPECT_EQ(*target.reader.model().lastReceivedRecord, held);
  EXPECT_EQ(written.err.find("cannot carry"), std::string::npos) << written.err;
  EXPECT_EQ(written.err.find("record rules"), std::string::npos) << written.err;

  // `read --json` prints the same document, and `write` takes it.
  const CliResult json = RunCliWith(source, {"read", "--json"});
  EXPECT_EQ(json.out, Contents(path));
  const CliResult shown = RunCliWith(target, {"show", path, "--json"});
  EXPECT_EQ(shown.code, EXIT_DONE);
  EXPECT_EQ(shown.out, Contents(path));
}

// One value changed by hand is sent, and nothing else changes.
TEST(Profile, AValueChangedByHandIsSent) {
  TempFolder folder;
  VirtualAccess source(DistinctRecord());
  const CliResult json = RunCliWith(source, {"read", "--json"});
  ASSERT_EQ(json.code, EXIT_DONE) << json.err;
  std::string edited = json.out;
  const std::size_t at = edited.find("\"characterDelay\": 15");
  ASSERT_NE(at, std::string::npos) << edited;
  edited.replace(at, std::string("\"characterDelay\": 15").size(), "\"characterDelay\": 5");
  VirtualAccess target(MakeFactoryDefaults());
  const CliResult written = RunCliWith(target, {"write", folder.File("edited.json", edited)});
  ASSERT_EQ(written.code, EXIT_DONE) << written.err;
  SettingsRecord expected = DistinctRecord();
  expected[offset::CHAR_DELAY] = 5;
  ASSERT_TRUE(target.reader.model().lastReceivedRecord);
  EXPECT_EQ(*target.reader.model().lastReceivedRecord, expected);
}

// A member named twice, a value of the wrong type or out of range, an unknown member: named, and
// nothing reaches the reader; `show` refuses the same.
TEST(Profile, FaultsAreNamedAndNothingIsSent) {
  const std::string good = ProfileText(DistinctRecord());
  auto edited = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::pair<std::string, const char*> cases[] = {
      {edited("{", "{ \"outputLength\": 32,"), "member \"outputLength\" is written twice"},
      {edited("\"outputLength\": 255", "\"outputLength\": 1e300"), "member \"outputLength\" takes a whole number from 0 to 255, not 1e+300"},
      {edited("\"track1\": true", "\"track1\": \"yes\""), "member \"track1\" takes true or false, not \"yes\""},
      {edited("\"profileVersion\": 2,", "\"profileVersion\": 2, \"outputLenght\": 32,"), "unknown member \"outputLenght\""},
      {"{\"hex\": ", "not a sound profile"},
  };
  TempFolder folder;
  int n = 0;
  for (const auto& [text, fault] : cases) {
    SCOPED_TRACE(fault);
    const std::string path = folder.File("p" + std::to_string(++n) + ".json", text);
    VirtualAccess access;
    const CliResult r = RunCliWith(access, {"write", path});
    EXPECT_EQ(r.code, EXIT_BAD_INPUT);
    EXPECT_NE(r.err.find(path + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(fault), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was sent"), std::string::npos) << r.err;
    EXPECT_EQ(access.reader.openAttempts(), 0);
    const CliResult shown = RunCliWith(access, {"show", path});
    EXPECT_EQ(shown.code, EXIT_BAD_INPUT);
    EXPECT_EQ(shown.out, "");
    EXPECT_NE(shown.err.find(fault), std::string::npos) << shown.err;
  }
  // A byte order mark, as some editors write, is no fault.
  VirtualAccess access;
  const CliResult bom = RunCliWith(access, {"write", folder.File("bom.json", "\xEF\xBB\xBF" + good)});
  EXPECT_EQ(bom.code, EXIT_DONE) << bom.err;
}

// A profile outside the record rules is sent as the rules correct it, and both `write` and `show`
// say which settings they corrected.
TEST(Profile, OneOutsideTheRulesIsSentCorrected) {
  std::string text = ProfileText(DistinctRecord());
  text.replace(text.find("\"magCardAutoRead\": true"), 23, "\"magCardAutoRead\": false");
  TempFolder folder;
  const std::string path = folder.File("p.json", text);
  const std::string said = path + ": settings outside the record rules, taken as the rules correct them: outputChar, track1, track3, "
                                  "track1StartSentinel, track2StartSentinel, track3StartSentinel, track1EndSentinel, "
                                  "track2EndSentinel, track3EndSentinel, crEndOfTrack1, crEndOfTrack3\n";
  SettingsRecord expected = DistinctRecord();
  expected[offset::FLAGS_A] &= ~flags_a::MAG_AUTO_READ;
  expected[offset::FLAGS_B] &= ~flags_b::OUTPUT_CHAR;
  std::fill(expected.data() + offset::TRACK_ENABLES, expected.data() + offset::CR_FLAGS + 1, 0);
  VirtualAccess access;
  const CliResult written = RunCliWith(access, {"write", path});
  ASSERT_EQ(written.code, EXIT_DONE) << written.err;
  EXPECT_NE(written.err.find(said), std::string::npos) << written.err;
  ASSERT_TRUE(access.reader.model().lastReceivedRecord);
  EXPECT_EQ(*access.reader.model().lastReceivedRecord, expected);
  const CliResult shown = RunCliWith(access, {"show", path, "--json"});
  EXPECT_EQ(shown.code, EXIT_DONE);
  EXPECT_NE(shown.err.find(said), std::string::npos) << shown.err;
  EXPECT_EQ(shown.out, ProfileText(expected));
}

// The system's reason, and an earlier profile left whole when the new one cannot be written.
TEST(Profile, SaveFailuresSayWhyAndLeaveTheEarlierFile) {
  TempFolder folder;
  const std::string earlier = folder.File("kept.json", "earlier");
  std::filesystem::create_directory(folder.path() / "folder");
  struct Case {
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {(folder.path() / "missing" / "p.json").string(), "No such file or directory"},
      {(folder.path() / "folder").string(), "folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    VirtualAccess access(DistinctRecord());
    const CliResult r = RunCliWith(access, {"read", "--save", c.path});
    EXPECT_EQ(r.code, EXIT_BAD_INPUT);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Contents(earlier), "earlier");
}

// A save through a link goes to the file it names only where no one else can have put the link
// there; the message names the file written.
TEST(Profile, ASaveThroughALinkOthersCouldHavePutIsRefused) {
  struct Case {
    const char* what;
    std::filesystem::perms folderMode;
    bool saved;
  };
  const Case cases[] = {
      {"link in a folder everyone can write to", std::filesystem::perms(0777), false},
      {"link in a sticky folder everyone can write to", std::filesystem::perms(01777), false},
      {"link in the user's own folder", std::filesystem::perms(0755), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string target = folder.File("kept.json", "earlier");
    const std::filesystem::path shared = folder.path() / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, c.folderMode);
    const std::filesystem::path link = shared / "p.json";
    std::filesystem::create_symlink(target, link);

    VirtualAccess access(DistinctRecord());
    const CliResult r = RunCliWith(access, {"read", "--save", link.string()});
    if (c.saved) {
      EXPECT_EQ(r.code, EXIT_DONE) << r.err;
      EXPECT_EQ(r.out, "Saved the settings of reader 1 to " + std::filesystem::canonical(target).string() + ".\n");
      EXPECT_EQ(Contents(target), ProfileText(DistinctRecord()));
    } else {
      EXPECT_EQ(r.code, 1);
      EXPECT_NE(r.err.find(link.string() + " is a symbolic link in a folder other users can write to"), std::string::npos)
          << r.err;
      EXPECT_NE(r.err.find("the profile was not saved"), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(Contents(target), "earlier");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
}

// Passes everything on; after the `keepUntil`-th close the reader loses its output length, as a
// reader that did not store the settings would.
class ForgetfulReader : public testing_support::ForwardingTransport {
 public:
  ForgetfulReader(VirtualReader& reader, int forgetAfterClose) : ForwardingTransport(reader), reader_(reader), after_(forgetAfterClose) {}
  bool CloseHidDevice(HidHandle handle) override {
    const bool closed = ForwardingTransport::CloseHidDevice(handle);
    if (++closes_ == after_) reader_.model().record[offset::OUTPUT_LENGTH] ^= 0x01;
    return closed;
  }

 private:
  VirtualReader& reader_;
  int after_;
  int closes_ = 0;
};

TEST(Verify, ARecordTheReaderDidNotKeepIsExitFiveWithBothInHex) {
  TempFolder folder;
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  for (const auto& args : {std::vector<std::string>{"defaults"}, std::vector<std::string>{"write", profile},
                           std::vector<std::string>{"set", "characterDelay=9"}}) {
    SCOPED_TRACE(args[0]);
    VirtualAccess access(DistinctRecord());
    // The close that ends the write: after the read each send starts with and the pacing query.
    ForgetfulReader forgetful(access.reader, 3);
    access.front = &forgetful;
    const CliResult r = RunCliWith(access, args);
    EXPECT_EQ(r.code, EXIT_VERIFY_FAILED) << r.err;
    ASSERT_TRUE(access.reader.model().lastReceivedRecord);
    SettingsRecord kept = *access.reader.model().lastReceivedRecord;
    const std::string sent = RecordHex(kept);
    const std::string sentLength = std::to_string(kept[offset::OUTPUT_LENGTH]);
    kept[offset::OUTPUT_LENGTH] ^= 0x01;
    // ... and the one setting that differs by name, with both values.
    EXPECT_NE(r.err.find("  outputLength: sent " + sentLength + ", read back " + std::to_string(kept[offset::OUTPUT_LENGTH]) + "\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the reader did not keep the settings"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("sent:      " + sent), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("read back: " + RecordHex(kept)), std::string::npos) << r.err;
  }
}

TEST(Verify, NoVerifySkipsTheReadBack) {
  VirtualAccess access;
  ForgetfulReader forgetful(access.reader, 3);
  access.front = &forgetful;
  const CliResult r = RunCliWith(access, {"defaults", "--no-verify"});
  EXPECT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_EQ(access.reader.opens(), 3);  // the history's read, the pacing query and the write
  const CliResult checked = RunCliWith(access, {"defaults"});
  EXPECT_EQ(checked.code, EXIT_DONE) << checked.err;
  EXPECT_EQ(access.reader.opens(), 3 + 4);
}

TEST(Verify, AFailedReadBackIsTheLinksOwnExitStatus) {
  VirtualAccess access;
  access.reader.faults.unplugAfterInputReport = 0;
  FailingOpens gone(access.reader, {4});  // after the history's read, the pacing query and the write: the read-back finds no reader
  access.front = &gone;
  const CliResult r = RunCliWith(access, {"defaults"});
  EXPECT_EQ(r.code, EXIT_NO_READER);
  EXPECT_NE(r.err.find("reading the settings back failed"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace cardsetup::cli_testing

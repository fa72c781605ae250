// Profiles (`read --save`, then `write`/`show`) and the read-back after every write.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/exit_codes.h"
#include "cli/record_fields.h"
#include "cli/settings_source.h"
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

// What a Card setup.txt loses, a profile keeps: the record arrives at the next reader unchanged.
TEST(Profile, CarriesTheWholeRecordFromOneReaderToAnother) {
  TempFolder folder;
  const std::string path = (folder.path() / "fleet.json").string();
  VirtualAccess source(DistinctRecord());  // Out Length 255, Encrypted, Output_Char
  const CliResult saved = RunCliWith(source, {"read", "--save", path});
  ASSERT_EQ(saved.code, EXIT_DONE) << saved.err;

  const QJsonObject profile = QJsonDocument::fromJson(QByteArray::fromStdString(Contents(path))).object();
  EXPECT_EQ(profile[PROFILE_VERSION_KEY].toInt(), PROFILE_VERSION);
  EXPECT_EQ(profile["hex"].toString(), "854E5B1B00314253647586C80305253B2B3F5C220A0F97A8FF00");
  EXPECT_EQ(profile["outputLength"].toInt(), 255);
  EXPECT_EQ(profile["passwordSealed"].toString(), "31425364758697A8");

  VirtualAccess target(MakeFactoryDefaults());
  const CliResult written = RunCliWith(target, {"write", path});
  ASSERT_EQ(written.code, EXIT_DONE) << written.err;
  ASSERT_TRUE(target.reader.model().lastReceivedRecord);
  EXPECT_EQ(*target.reader.model().lastReceivedRecord, DistinctRecord());
  EXPECT_EQ(written.err.find("cannot carry"), std::string::npos) << written.err;

  const CliResult shown = RunCliWith(target, {"show", path, "--json"});
  EXPECT_EQ(shown.code, EXIT_DONE);
  EXPECT_NE(shown.out.find("\"outputLength\": 255"), std::string::npos) << shown.out;
}

// A hand edit to a field that the hex does not share, a missing or unknown field, another
// version: each is named, and nothing reaches the reader.
TEST(Profile, FaultsAreNamedAndNothingIsSent) {
  const QJsonObject good = QJsonDocument::fromJson(QByteArray::fromStdString(ProfileText(DistinctRecord()))).object();
  struct Case {
    const char* name;
    std::function<void(QJsonObject&)> edit;
    const char* fault;
  };
  const Case cases[] = {
      {"FieldDisagrees", [](QJsonObject& p) { p["outputLength"] = 32; }, "\"outputLength\" is 32 but its \"hex\" says 255"},
      {"FieldMissing", [](QJsonObject& p) { p.remove("track2"); }, "lacks the setting \"track2\""},
      {"UnknownField", [](QJsonObject& p) { p["outputLenght"] = 32; }, "unknown setting \"outputLenght\""},
      {"NewerVersion", [](QJsonObject& p) { p[PROFILE_VERSION_KEY] = 2; }, "version 2"},
      {"NoVersion", [](QJsonObject& p) { p.remove(PROFILE_VERSION_KEY); }, "not a profile"},
      {"ShortHex", [](QJsonObject& p) { p["hex"] = "854E"; }, "52 hex digits"},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QJsonObject profile = good;
    c.edit(profile);
    const std::string path = folder.File(std::string(c.name) + ".json", QJsonDocument(profile).toJson().toStdString());
    VirtualAccess access;
    const CliResult r = RunCliWith(access, {"write", path});
    EXPECT_EQ(r.code, EXIT_BAD_INPUT);
    EXPECT_NE(r.err.find(c.fault), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was sent"), std::string::npos) << r.err;
    EXPECT_EQ(access.reader.openAttempts(), 0);
  }
  VirtualAccess access;
  const CliResult broken = RunCliWith(access, {"write", folder.File("broken.json", "{\"hex\": ")});
  EXPECT_EQ(broken.code, EXIT_BAD_INPUT);
  EXPECT_NE(broken.err.find("not a sound profile"), std::string::npos) << broken.err;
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
    // The close that ends the write: after the pacing query, and after the read `set` starts with.
    ForgetfulReader forgetful(access.reader, args[0] == "set" ? 3 : 2);
    access.front = &forgetful;
    const CliResult r = RunCliWith(access, args);
    EXPECT_EQ(r.code, EXIT_VERIFY_FAILED) << r.err;
    ASSERT_TRUE(access.reader.model().lastReceivedRecord);
    SettingsRecord kept = *access.reader.model().lastReceivedRecord;
    const std::string sent = RecordHex(kept);
    kept[offset::OUTPUT_LENGTH] ^= 0x01;
    EXPECT_NE(r.err.find("the reader did not keep the settings"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("sent:      " + sent), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("read back: " + RecordHex(kept)), std::string::npos) << r.err;
  }
}

TEST(Verify, NoVerifySkipsTheReadBack) {
  VirtualAccess access;
  ForgetfulReader forgetful(access.reader, 2);
  access.front = &forgetful;
  const CliResult r = RunCliWith(access, {"defaults", "--no-verify"});
  EXPECT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_EQ(access.reader.opens(), 2);  // the pacing query and the write
  const CliResult checked = RunCliWith(access, {"defaults"});
  EXPECT_EQ(checked.code, EXIT_DONE) << checked.err;
  EXPECT_EQ(access.reader.opens(), 5);
}

TEST(Verify, AFailedReadBackIsTheLinksOwnExitStatus) {
  VirtualAccess access;
  access.reader.faults.unplugAfterInputReport = 0;
  FailingOpens gone(access.reader, {3});  // the read-back finds no reader
  access.front = &gone;
  const CliResult r = RunCliWith(access, {"defaults"});
  EXPECT_EQ(r.code, EXIT_NO_READER);
  EXPECT_NE(r.err.find("reading the settings back failed"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace cardsetup::cli_testing

// Many readers: choosing one by path or serial number, --all on threads of their own, and
// `watch` writing each reader as it is plugged in until Ctrl-C.
#include <gtest/gtest.h>
#include <sstream>

#include <signal.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <regex>

#include "cli/exit_codes.h"
#include "cli/settings_source.h"
#include "settings/profile.h"
#include "cli_fixture.h"
#include "link/reader_protocol.h"
#include "session/reader_exchange.h"

namespace cardsetup::cli_testing {
namespace {

SettingsRecord WithDelay(std::uint8_t delay) {
  SettingsRecord record = DistinctRecord();
  record[offset::CHAR_DELAY] = delay;
  return record;
}

TEST(ChooseReader, ByPathOrSerialNumber) {
  FleetAccess fleet;
  for (std::uint8_t delay : {10, 11, 12}) fleet.Add(WithDelay(delay));
  for (const auto& choice : {std::vector<std::string>{"--path", "/dev/hidraw1"}, std::vector<std::string>{"--serial=SN-1"}}) {
    std::vector<std::string> args = choice;
    args.insert(args.end(), {"read", "--json"});
    const CliResult r = RunCliWith(fleet, args);
    ASSERT_EQ(r.code, EXIT_DONE) << r.err;
    EXPECT_NE(r.out.find("\"characterDelay\": 11"), std::string::npos) << r.out;
  }
  const CliResult none = RunCliWith(fleet, {"--serial", "SN-9", "defaults"});
  EXPECT_EQ(none.code, EXIT_NO_READER);
  EXPECT_NE(none.err.find("no reader with serial number SN-9"), std::string::npos) << none.err;
  const CliResult both = RunCliWith(fleet, {"--serial", "SN-1", "--all", "defaults"});
  EXPECT_EQ(both.code, EXIT_BAD_INPUT);
  for (std::size_t i = 0; i < fleet.size(); ++i) EXPECT_FALSE(fleet.At(i).reader.model().lastReceivedRecord);
}

TEST(AllReaders, EachIsWrittenAndTheTableGivesEveryOutcome) {
  FleetAccess fleet;
  for (int i = 0; i < 4; ++i) fleet.Add();
  fleet.At(1).reader.Unplug();
  fleet.At(2).reader.model().status = 0x15;
  TempFolder folder;
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  const CliResult r = RunCliWith(fleet, {"write", profile, "--all"});
  EXPECT_EQ(r.code, EXIT_READER_STATUS);  // the worst of 0, 2, 4, 0
  EXPECT_EQ(fleet.At(0).reader.model().record, DistinctRecord());
  EXPECT_EQ(fleet.At(3).reader.model().record, DistinctRecord());
  const std::string table = r.out.substr(r.out.find("index"));
  EXPECT_TRUE(std::regex_search(table, std::regex("1 +/dev/hidraw0 +SN-0 +done\n"))) << table;
  EXPECT_TRUE(std::regex_search(table, std::regex("2 +/dev/hidraw1 +SN-1 +no reader \\(status 0xF1\\)\n"))) << table;
  EXPECT_TRUE(std::regex_search(table, std::regex("3 +/dev/hidraw2 +SN-2 +refused by the reader\n"))) << table;
  EXPECT_TRUE(std::regex_search(table, std::regex("4 +/dev/hidraw3 +SN-3 +done\n"))) << table;
  EXPECT_NE(r.err.find("status 0x15"), std::string::npos) << r.err;
}

TEST(AllReaders, ReadAsJsonIsOneArray) {
  FleetAccess fleet;
  fleet.Add(WithDelay(20));
  fleet.Add(WithDelay(21));
  const CliResult r = RunCliWith(fleet, {"--all", "read", "--json"});
  ASSERT_EQ(r.code, EXIT_DONE) << r.err;
  const QJsonArray readers = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
  ASSERT_EQ(readers.size(), 2) << r.out;
  for (int i = 0; i < 2; ++i) {
    const QJsonObject entry = readers[i].toObject();
    EXPECT_EQ(entry["serial"].toString(), QString("SN-%1").arg(i));
    EXPECT_EQ(entry["outcome"].toString(), "done");
    EXPECT_EQ(entry["settings"].toObject()["characterDelay"].toInt(), 20 + i);
  }
}

// Holds each reader's first open until all of them are inside one: it can only come about when
// every reader's exchange runs at the same time. The wait is bounded so that a program that
// serialises them fails the test instead of hanging it.
class Rendezvous {
 public:
  explicit Rendezvous(int count) : count_(count) {}
  bool Arrive() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++arrived_;
    cv_.notify_all();
    return cv_.wait_for(lock, std::chrono::seconds(20), [this] { return arrived_ >= count_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int count_;
  int arrived_ = 0;
};

class MeetingTransport : public testing_support::ForwardingTransport {
 public:
  MeetingTransport(HidTransport& inner, Rendezvous& meeting, std::atomic<int>& met)
      : ForwardingTransport(inner), meeting_(meeting), met_(met) {}
  HidHandle OpenHidDevice(const std::string& path) override {
    if (first_) {
      first_ = false;
      if (meeting_.Arrive()) ++met_;
    }
    return ForwardingTransport::OpenHidDevice(path);
  }

 private:
  Rendezvous& meeting_;
  std::atomic<int>& met_;
  bool first_ = true;
};

TEST(AllReaders, EightReadersAreServedAtTheSameTime) {
  constexpr int READERS = 8;
  FleetAccess fleet;
  Rendezvous meeting(READERS);
  std::atomic<int> met{0};
  for (int i = 0; i < READERS; ++i) {
    FleetAccess::Member& member = fleet.Add();
    member.reader.model().pacingByte = 0x02;
    member.front = [&](HidTransport& inner) { return std::make_unique<MeetingTransport>(inner, meeting, met); };
  }
  const CliResult r = RunCliWith(fleet, {"--all", "defaults"});
  EXPECT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_EQ(met.load(), READERS);
  for (int i = 0; i < READERS; ++i) {
    EXPECT_TRUE(fleet.At(i).reader.model().lastReceivedRecord);
    // Each reader's waits ran on its own clock: the settling pauses of the history's read and the
    // read-back and four paced pieces, nothing more.
    EXPECT_EQ(fleet.At(i).clock.NowMs(), 4u * PACING_PAUSE_MS + 2u * READ_SETTLE_MS);
  }
}

TEST(Watch, WritesEachReaderPluggedInUntilCtrlC) {
  for (const bool includePresent : {false, true}) {
    SCOPED_TRACE(includePresent);
    FleetAccess fleet;
    for (int i = 0; i < 3; ++i) fleet.Add();
    fleet.At(2).reader.Unplug();
    fleet.arrivals = [] { return std::make_unique<QueuedArrivals>(std::deque<std::string>{"/dev/hidraw1", "/dev/hidraw2", "/dev/hidraw9"}); };
    TempFolder folder;
    const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
    std::vector<std::string> args{"watch", profile};
    if (includePresent) args.push_back("--include-present");
    // The fleet lists all three from the start; hidraw0 stands for the reader already there.
    const CliResult r = RunCliWith(fleet, args);
    EXPECT_EQ(r.code, EXIT_NO_READER) << r.err;
    EXPECT_EQ(fleet.At(0).reader.model().lastReceivedRecord.has_value(), includePresent);
    EXPECT_EQ(fleet.At(1).reader.model().record, DistinctRecord());
    EXPECT_TRUE(std::regex_search(r.out, std::regex("(^|\n)\\d\\d:\\d\\d:\\d\\d  /dev/hidraw1  SN-1  done\n"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("/dev/hidraw2  SN-2  no reader"))) << r.out;
    EXPECT_TRUE(std::regex_search(r.out, std::regex("/dev/hidraw9  -  no reader"))) << r.out;
    // With --include-present the three listed at the start come first (hidraw2 failing), then the arrivals.
    const std::string summary = includePresent ? "Stopped: 3 readers done, 3 failed.\n" : "Stopped: 1 reader done, 2 failed.\n";
    EXPECT_NE(r.out.find(summary), std::string::npos) << r.out;
  }
  // The handler is gone again: SIGINT is back to what it was.
  struct sigaction now {};
  ::sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// The arrivals fail at their first wait, as the udev monitor does when its socket reports an error.
class FailingArrivals : public ReaderArrivals {
 public:
  explicit FailingArrivals(int& waits) : waits_(waits) {}
  std::optional<std::string> WaitForArrival(std::chrono::milliseconds) override {
    ++waits_;
    return std::nullopt;
  }
  void Wake() override {}
  std::optional<ArrivalsProblem> Failure() const override {
    if (waits_ == 0) return std::nullopt;
    return ArrivalsProblem{ArrivalsProblem::Kind::MonitorFailed, EIO, {}};
  }

 private:
  int& waits_;
};

TEST(Watch, EndsWithAMessageWhenTheArrivalsFail) {
  FleetAccess fleet;
  fleet.Add();
  int waits = 0;
  fleet.arrivals = [&waits] { return std::make_unique<FailingArrivals>(waits); };
  TempFolder folder;
  const CliResult r = RunCliWith(fleet, {"watch", folder.File("p.json", ProfileText(DistinctRecord())), "--include-present"});
  EXPECT_EQ(r.code, EXIT_NO_READER);
  EXPECT_EQ(waits, 1);  // not waited on again and again
  EXPECT_NE(r.err.find("card-setup-cli: watching for readers stopped: the udev monitor failed ("), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("Stopped: 1 reader done, 0 failed."), std::string::npos) << r.out;
}


// With --json every reader's line is one object a script can parse as it comes; the count goes
// to standard error.
TEST(Watch, JsonGivesOneObjectPerReaderAndLine) {
  FleetAccess fleet;
  for (int i = 0; i < 2; ++i) fleet.Add();
  fleet.arrivals = [] { return std::make_unique<QueuedArrivals>(std::deque<std::string>{"/dev/hidraw1", "/dev/hidraw9"}); };
  TempFolder folder;
  const CliResult r = RunCliWith(fleet, {"watch", folder.File("p.json", ProfileText(DistinctRecord())), "--json"});
  EXPECT_EQ(r.code, EXIT_NO_READER) << r.err;
  std::istringstream lines(r.out);
  std::vector<QJsonObject> objects;
  for (std::string line; std::getline(lines, line);) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line;
    objects.push_back(document.object());
  }
  ASSERT_EQ(objects.size(), 2u) << r.out;
  EXPECT_EQ(objects[0].value("path").toString(), QStringLiteral("/dev/hidraw1"));
  EXPECT_EQ(objects[0].value("serial").toString(), QStringLiteral("SN-1"));
  EXPECT_EQ(objects[0].value("outcome").toString(), QStringLiteral("done"));
  EXPECT_EQ(objects[0].value("exitStatus").toInt(), EXIT_DONE);
  EXPECT_EQ(objects[1].value("path").toString(), QStringLiteral("/dev/hidraw9"));
  EXPECT_EQ(objects[1].value("exitStatus").toInt(), EXIT_NO_READER);
  EXPECT_NE(r.err.find("Stopped: 1 reader done, 1 failed."), std::string::npos) << r.err;
}

}  // namespace
}  // namespace cardsetup::cli_testing

// A reader another card-setup program is using, as the companion meets it: left alone at once with
// status 2, a message naming the reader and, with --json, the stage "lock"; with --wait it waits on
// the clock the test moves, then writes, or gives up the same way when the wait is over. `watch`
// holds a reader only while it writes it.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <deque>

#include "cli/exit_codes.h"
#include "cli_fixture.h"
#include "held_elsewhere.h"
#include "link/reader_lock.h"
#include "link/reader_protocol.h"
#include "settings/profile.h"

namespace cardsetup::cli_testing {
namespace {

using testing_support::HolderLetsGo;
using testing_support::NEVER_LETS_GO;

// The virtual reader, standing for its node by a lock file that another program holds until
// `freedAtMs` on the clock of the reader's actions.
class HeldAccess : public VirtualAccess {
 public:
  explicit HeldAccess(std::uint64_t freedAtMs) : lets(other, freedAtMs) {
    reader.lockFile = lockFile;
    EXPECT_EQ(ReaderLock::Take(lockFile, other, true), LockTaking::Taken);
  }
  Clock& LinkClock() override { return lets; }

  TempFolder folder;
  std::string lockFile = (folder.path() / "reader.lock").string();
  std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  ReaderLock other;
  HolderLetsGo lets;
};

QJsonObject JsonOf(const std::string& out) { return QJsonDocument::fromJson(QByteArray::fromStdString(out)).object(); }

TEST(ReaderInUse, TheCompanionLeavesItAloneAtOnceNamingItWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* serial;
    const char* said;
  };
  const Case cases[] = {
      {{"read"}, "SN-1", "card-setup-cli: reading the settings failed: reader /dev/hidraw0 (serial SN-1) is in use by another card-setup program; --wait SECONDS waits for it\n"},
      {{"write", "PROFILE"}, "", "card-setup-cli: nothing was sent: reader /dev/hidraw0 is in use by another card-setup program; --wait SECONDS waits for it\n"},
      {{"set", "characterDelay=4"}, "SN-1", "nothing was sent: reader /dev/hidraw0 (serial SN-1) is in use"},
      {{"verify", "PROFILE"}, "SN-1", "reading the settings failed: reader /dev/hidraw0 (serial SN-1) is in use"},
      {{"--all", "defaults"}, "SN-1", "card-setup-cli: /dev/hidraw0 (SN-1): nothing was sent: reader /dev/hidraw0 (serial SN-1) is in use"},
  };
  for (const Case& c : cases) {
    HeldAccess access(NEVER_LETS_GO);
    access.listed[0].serial = c.serial;
    std::vector<std::string> args = c.args;
    for (std::string& arg : args) arg = arg == "PROFILE" ? access.profile : arg;
    SCOPED_TRACE(args.front() + " " + args.back());
    const CliResult r = RunCliWith(access, args);
    EXPECT_EQ(r.code, EXIT_NO_READER);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(access.reader.openAttempts(), 0);
    EXPECT_EQ(access.lets.NowMs(), 0u);  // without --wait, no wait
  }
}

TEST(ReaderInUse, JsonAnswersGiveTheStageLock) {
  HeldAccess access(NEVER_LETS_GO);
  access.listed[0].serial = "SN-1";
  for (const char* command : {"write", "verify"}) {
    SCOPED_TRACE(command);
    const CliResult r = RunCliWith(access, {command, access.profile, "--json"});
    EXPECT_EQ(r.code, EXIT_NO_READER);
    const QJsonObject answer = JsonOf(r.out);
    EXPECT_EQ(answer["stage"].toString(), "lock") << r.out;
    EXPECT_EQ(answer["status"].toInt(), STATUS_OPEN_FAILED);
    EXPECT_EQ(answer["exitStatus"].toInt(), EXIT_NO_READER);
    EXPECT_FALSE(answer["sent"].toBool(true));
    EXPECT_EQ(answer["path"].toString(), "/dev/hidraw0");
    EXPECT_EQ(answer["serial"].toString(), "SN-1");
  }
  EXPECT_EQ(access.reader.openAttempts(), 0);
}

TEST(ReaderInUse, WaitWaitsOnTheClockThenWritesOrGivesUpTheSameWay) {
  HeldAccess freed(1200);
  const CliResult written = RunCliWith(freed, {"write", freed.profile, "--wait", "5"});
  EXPECT_EQ(written.code, EXIT_DONE) << written.err;
  EXPECT_EQ(freed.reader.model().record, DistinctRecord());

  HeldAccess held(NEVER_LETS_GO);
  const CliResult refused = RunCliWith(held, {"write", held.profile, "--wait", "3"});
  EXPECT_EQ(refused.code, EXIT_NO_READER);
  EXPECT_NE(refused.err.find("reader /dev/hidraw0 is in use by another card-setup program"), std::string::npos) << refused.err;
  EXPECT_EQ(held.lets.NowMs(), 3000u);
  EXPECT_EQ(held.reader.openAttempts(), 0);
}

// Readers plugged in one after the other; at each wait for the next, another program could take the
// reader (or not).
class ArrivalsThatTryTheReader : public QueuedArrivals {
 public:
  ArrivalsThatTryTheReader(std::deque<std::string> paths, std::string lockFile, int& takenWhileWaiting)
      : QueuedArrivals(std::move(paths)), lockFile_(std::move(lockFile)), taken_(takenWhileWaiting) {}
  std::optional<std::string> WaitForArrival(std::chrono::milliseconds timeout) override {
    ReaderLock probe;
    if (ReaderLock::Take(lockFile_, probe) == LockTaking::Taken) ++taken_;
    return QueuedArrivals::WaitForArrival(timeout);
  }

 private:
  std::string lockFile_;
  int& taken_;
};

TEST(ReaderInUse, WatchHoldsAReaderOnlyWhileItWritesIt) {
  FleetAccess fleet;
  FleetAccess::Member& member = fleet.Add();
  TempFolder folder;
  member.reader.lockFile = (folder.path() / "reader.lock").string();
  ReaderLock made;  // the file is there from the start
  ASSERT_EQ(ReaderLock::Take(member.reader.lockFile, made, true), LockTaking::Taken);
  made.Release();
  int takenWhileWaiting = 0;
  fleet.arrivals = [&] {
    return std::make_unique<ArrivalsThatTryTheReader>(std::deque<std::string>{"/dev/hidraw0", "/dev/hidraw0"}, member.reader.lockFile,
                                                      takenWhileWaiting);
  };
  const std::string profile = folder.File("p.json", ProfileText(DistinctRecord()));
  const CliResult r = RunCliWith(fleet, {"watch", profile});
  EXPECT_EQ(r.code, EXIT_DONE) << r.err;
  EXPECT_NE(r.out.find("Stopped: 2 readers done, 0 failed."), std::string::npos) << r.out;
  EXPECT_EQ(takenWhileWaiting, 3);  // before, between and after the two
}

}  // namespace
}  // namespace cardsetup::cli_testing

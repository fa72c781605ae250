// Each action claims its reader for this program before its first step and holds it to its last:
// while another card-setup program has the reader, the action waits for it as long as it was told
// to (on the clock the test moves), then ends at Stage::Lock without a single exchange; a stop
// asked for meanwhile ends the wait; a node that is another device's is refused before any step.
#include <gtest/gtest.h>

#include <optional>

#include "held_elsewhere.h"
#include "link/forwarding_transport.h"
#include "link/reader_lock.h"
#include "link/virtual_reader.h"
#include "link_bench.h"
#include "session/reader_session.h"
#include "temp_folder.h"

namespace cardsetup {
namespace {

using testing_support::HolderLetsGo;
using testing_support::TempFolder;
constexpr std::uint64_t NEVER = testing_support::NEVER_LETS_GO;

// Notes when the reader was claimed, and at every open (and wherever else Probe is called) whether
// another program could take it then.
class ClaimWatch : public ForwardingTransport {
 public:
  ClaimWatch(HidTransport& inner, Clock& clock, std::string lockFile)
      : ForwardingTransport(inner), clock_(clock), lockFile_(std::move(lockFile)) {}
  ReaderClaim ClaimReader(const std::string& path) override {
    const ReaderClaim claim = ForwardingTransport::ClaimReader(path);
    if (claim.result == ReaderClaim::Result::Taken && !claimedAt) claimedAt = clock_.NowMs();
    return claim;
  }
  HidHandle OpenHidDevice(const std::string& path) override {
    Probe();
    return ForwardingTransport::OpenHidDevice(path);
  }
  void Probe() {
    ReaderLock other;
    if (ReaderLock::Take(lockFile_, other) != LockTaking::InUse) ++timesAnotherCouldHaveTakenIt;
  }
  std::optional<std::uint64_t> claimedAt;
  int timesAnotherCouldHaveTakenIt = 0;

 private:
  Clock& clock_;
  std::string lockFile_;
};

// A virtual reader that stands for its node by a lock file, which another program holds from the
// start until `freedAtMs`.
struct HeldReader {
  explicit HeldReader(std::uint64_t freedAtMs) : clock(other, freedAtMs) {
    reader.lockFile = lockFile;
    EXPECT_EQ(ReaderLock::Take(lockFile, other, true), LockTaking::Taken);
  }
  bool FreeAfterwards() {
    ReaderLock taken;
    return ReaderLock::Take(lockFile, taken) == LockTaking::Taken;
  }

  TempFolder folder;
  std::string lockFile = (folder.path() / "reader.lock").string();
  ReaderLock other;
  HolderLetsGo clock;
  VirtualReader reader{clock, ReaderRecord()};
  ClaimWatch watch{reader, clock, lockFile};
  ReaderLink link{watch, clock};
};

TEST(ReaderClaim, AnActionBeginsOnceTheReaderIsFreeWithinItsWaitElseEndsAtTheLockUntouched) {
  struct Case {
    const char* name;
    std::uint32_t waitMs;
    std::uint64_t freedAtMs;
    bool begins;
  };
  const Case cases[] = {
      {"no wait", 0, NEVER, false},
      {"held longer than the wait", 3000, NEVER, false},
      {"freed within the wait", 5000, 1200, true},
      {"freed when the wait ends", 1200, 1200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldReader held(c.freedAtMs);
    ReaderSession session(held.link, held.clock, {}, c.waitMs);
    const ActionOutcome outcome = session.Read();
    if (c.begins) {
      EXPECT_TRUE(outcome.done());
      EXPECT_EQ(*outcome.record, ReaderRecord());
      ASSERT_TRUE(held.watch.claimedAt.has_value());
      EXPECT_GE(*held.watch.claimedAt, c.freedAtMs);
      EXPECT_LT(*held.watch.claimedAt, c.freedAtMs + LONGEST_CLAIM_PAUSE_MS);
      EXPECT_EQ(held.watch.timesAnotherCouldHaveTakenIt, 0);
    } else {
      EXPECT_TRUE(outcome.readerInUse());
      EXPECT_EQ(outcome.stage, Stage::Lock);
      EXPECT_EQ(outcome.status, STATUS_OPEN_FAILED);
      EXPECT_FALSE(outcome.record.has_value());
      EXPECT_EQ(held.clock.NowMs(), c.waitMs);  // given up when the wait was over, not later
      EXPECT_EQ(held.reader.openAttempts(), 0);
    }
    held.other.Release();
    EXPECT_TRUE(held.FreeAfterwards());  // the action holds nothing once it has ended
  }
}

TEST(ReaderClaim, TheReaderIsHeldFromTheFirstStepOfAnActionToItsLastWhateverComesOfIt) {
  struct Case {
    const char* name;
    std::uint8_t readerStatus;
    Stage stage;
  };
  const Case cases[] = {{"written and read back", STATUS_OK, Stage::Done}, {"refused by the reader", 0x42, Stage::Read}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldReader held(0);
    held.other.Release();
    held.reader.model().status = c.readerStatus;
    held.clock.onSleep = [&held](std::uint64_t) { held.watch.Probe(); };  // between two frames, too
    ReaderSession session(held.link, held.clock);
    const ActionOutcome outcome = session.SendBuiltOnReader(
        [](const SettingsRecord& current, std::string&) { return std::optional(current); }, {Pacing::Ask, true});
    EXPECT_EQ(outcome.stage, c.stage);
    EXPECT_GT(held.reader.opens(), 0);
    EXPECT_EQ(held.watch.timesAnotherCouldHaveTakenIt, 0);
    EXPECT_TRUE(held.FreeAfterwards());
  }
}

TEST(ReaderClaim, AStopAskedForWhileWaitingEndsTheWait) {
  StopFlag stop;
  HeldReader held(NEVER);
  held.clock.onSleep = [&stop](std::uint64_t now) {
    if (now >= 500) stop.Request();
  };
  ReaderSession session(held.link, held.clock, StopToken(stop), 60000);
  const ActionOutcome outcome = session.Send(ReaderRecord(), {Pacing::Ask, true});
  EXPECT_TRUE(outcome.stopRequested);
  EXPECT_EQ(outcome.stage, Stage::Pacing);
  EXPECT_LT(held.clock.NowMs(), 500 + LONGEST_CLAIM_PAUSE_MS);
  EXPECT_EQ(held.reader.openAttempts(), 0);
}

// Answers every claim as a node another device was given.
class OtherDevicesNode : public ForwardingTransport {
 public:
  using ForwardingTransport::ForwardingTransport;
  ReaderClaim ClaimReader(const std::string&) override { return {ReaderClaim::Result::OtherDevice, {0x1234, 0x5678}}; }
};

TEST(ReaderClaim, ANodeThatIsAnotherDevicesIsRefusedBeforeAnyStep) {
  LinkBench bench;
  OtherDevicesNode node(bench.reader);
  ReaderLink link(node, bench.clock);
  ReaderSession session(link, bench.clock, {}, 5000);
  const ActionOutcome outcome = session.Send(CallerRecord(), {Pacing::Ask, true});
  EXPECT_EQ(outcome.stage, Stage::Open);
  EXPECT_EQ(outcome.status, STATUS_OPEN_FAILED);
  ASSERT_TRUE(outcome.otherDevice.has_value());
  EXPECT_EQ(*outcome.otherDevice, (HidIdentifiers{0x1234, 0x5678}));
  EXPECT_FALSE(outcome.sent);
  EXPECT_EQ(bench.reader.openAttempts(), 0);
  EXPECT_EQ(bench.clock.NowMs(), 0u);  // no wait for it either
}

}  // namespace
}  // namespace cardsetup

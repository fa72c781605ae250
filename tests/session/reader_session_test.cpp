// One action on one reader as an outcome: where it stopped, what was sent and read back, what the
// rules corrected, a stop asked for before a step, and the reader left closed whatever happened.
#include "session/reader_session.h"

#include <gtest/gtest.h>

#include "link/forwarding_transport.h"
#include "link/reader_pin.h"
#include "link_bench.h"
#include "settings/record_rules.h"

namespace cardsetup {
namespace {

// A record that keeps the record rules, unlike CallerRecord.
SettingsRecord KeptRecord() {
  // Applying the rules to a copy of CallerRecord gives the record that a send is expected to
  // deliver once the rules have corrected it.
  SettingsRecord record = CallerRecord();
  ApplyRecordRules(record);
  return record;
}

TEST(ReaderSession, ReadGivesTheRecordOrWhereAndWhyItStopped) {
  struct Case {
    const char* name;
    void (*arrange)(LinkBench&);
    Stage stage;
    std::uint8_t status;
    std::size_t received;
  };
  const Case cases[] = {
      {"whole record", [](LinkBench&) {}, Stage::Done, STATUS_OK, 0},
      {"no reader", [](LinkBench& b) { b.reader.Unplug(); }, Stage::Open, STATUS_OPEN_FAILED, 0},
      {"reader's own status", [](LinkBench& b) { b.reader.model().status = 0x42; }, Stage::Read, 0x42, 0},
      {"short answer", [](LinkBench& b) { b.reader.model().readAnswerBytes = 25; }, Stage::Read, STATUS_LINK_FAILED, 25},
  };
  // Each case arranges its own bench and then reads. Only Stage::Done carries a record, and no
  // case sends or leaves a handle open.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkBench bench;
    c.arrange(bench);
    ReaderSession session(bench.link, bench.clock);
    const ActionOutcome outcome = session.Read();
    EXPECT_EQ(outcome.stage, c.stage);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.received, c.received);
    EXPECT_EQ(outcome.record.has_value(), c.stage == Stage::Done);
    if (outcome.record) {
      EXPECT_EQ(*outcome.record, ReaderRecord());
    }
    EXPECT_FALSE(outcome.sent);
    EXPECT_EQ(bench.reader.openHandles(), 0u);
  }
}

TEST(ReaderSession, SendAsksForPacingSendsAsTheRulesKeepItAndReadsBack) {
  LinkBench bench;
  ReaderSession session(bench.link, bench.clock);
  const ActionOutcome outcome = session.Send(CallerRecord(), {Pacing::Ask, true});
  EXPECT_EQ(outcome.stage, Stage::Done);
  EXPECT_TRUE(outcome.sent);
  // CallerRecord breaks the rules, so the outcome's record, what the reader received and what was
  // read back must all be the rule-kept record.
  EXPECT_EQ(*outcome.record, KeptRecord());
  EXPECT_EQ(bench.reader.model().lastReceivedRecord, KeptRecord());
  EXPECT_EQ(*outcome.readBack, KeptRecord());
  EXPECT_TRUE(outcome.differing.empty());
  SettingsRecord corrected = CallerRecord();
  // The outcome's corrected list must equal what ApplyRecordRules returns for the same record, so
  // it names exactly the rules' corrections.
  EXPECT_EQ(outcome.corrected, ApplyRecordRules(corrected));
  EXPECT_FALSE(outcome.corrected.empty());  // CallerRecord breaks the rules: they are named
  EXPECT_EQ(bench.reader.opens(), 1 + 1 + 1);  // pacing, write, read-back
  EXPECT_EQ(bench.reader.openHandles(), 0u);
}

TEST(ReaderSession, AWriteTheReaderRefusesStopsAtTheWriteUnsentAfterEveryAttempt) {
  LinkBench bench;
  bench.reader.model().status = 0x42;
  ReaderSession session(bench.link, bench.clock);
  const ActionOutcome outcome = session.Send(KeptRecord(), {Pacing::Keep, true});
  EXPECT_EQ(outcome.stage, Stage::Write);
  EXPECT_EQ(outcome.status, 0x42);
  EXPECT_FALSE(outcome.sent);
  EXPECT_FALSE(outcome.readBack.has_value());
  // With Pacing::Keep every open is a write attempt, so opens equal WRITE_ATTEMPTS: each attempt
  // was refused and no read-back followed.
  EXPECT_EQ(bench.reader.opens(), WRITE_ATTEMPTS);
  EXPECT_EQ(bench.reader.openHandles(), 0u);
}

TEST(ReaderSession, ARecordBuiltOnTheReadersOwnOrRefusedBeforeAnythingIsSent) {
  LinkBench bench;
  ReaderSession session(bench.link, bench.clock);
  std::string refusal;
  // The builder receives the reader's current record. Returning nullopt with a reason ends the
  // action at Stage::Build with the reason copied out and nothing written.
  const ActionOutcome refused = session.SendBuiltOnReader(
      [](const SettingsRecord&, std::string& why) -> std::optional<SettingsRecord> {
        why = "no";
        return std::nullopt;
      },
      {}, &refusal);
  EXPECT_EQ(refused.stage, Stage::Build);
  EXPECT_EQ(refusal, "no");
  EXPECT_EQ(*refused.before, ReaderRecord());
  EXPECT_FALSE(refused.sent);
  EXPECT_FALSE(bench.reader.model().lastReceivedRecord.has_value());

  // The same session then builds on the reader's record by setting CHAR_DELAY to 9, and the reader
  // must receive that byte.
  const ActionOutcome built = session.SendBuiltOnReader(
      [](const SettingsRecord& current, std::string&) -> std::optional<SettingsRecord> {
        SettingsRecord record = current;
        record[offset::CHAR_DELAY] = 9;
        ApplyRecordRules(record);
        return record;
      },
      {Pacing::Keep, true});
  EXPECT_EQ(built.stage, Stage::Done);
  EXPECT_EQ(*built.before, ReaderRecord());
  EXPECT_EQ((*bench.reader.model().lastReceivedRecord)[offset::CHAR_DELAY], 9);
}

TEST(ReaderSession, AStopAskedForEndsTheActionBeforeItsNextStepThatWouldChangeTheReader) {
  StopFlag stop;
  // The stop is requested before either action starts. Send ends at Stage::Pacing and
  // SendBuiltOnReader at Stage::Read, and neither attempts an open.
  stop.Request();
  LinkBench bench;
  ReaderSession session(bench.link, bench.clock, StopToken(stop));
  const ActionOutcome send = session.Send(KeptRecord(), {Pacing::Ask, true});
  EXPECT_TRUE(send.stopRequested);
  EXPECT_EQ(send.stage, Stage::Pacing);
  const ActionOutcome built =
      session.SendBuiltOnReader([](const SettingsRecord& r, std::string&) { return std::optional(r); }, {});
  EXPECT_TRUE(built.stopRequested);
  EXPECT_EQ(built.stage, Stage::Read);
  EXPECT_EQ(bench.reader.openAttempts(), 0);
}

// Reports the identity a test gives it for every handle: a reader swapped behind the same node.
class SwappableIdentity : public ForwardingTransport {
 public:
  using ForwardingTransport::ForwardingTransport;
  // Every handle reports this one identity whatever was opened, so changing a field between
  // actions looks like another reader behind the same node.
  std::optional<DeviceIdentity> IdentityOf(HidHandle) override { return identity; }
  DeviceIdentity identity = [] {
    DeviceIdentity reached;
    reached.path = "/dev/hidraw4";
    reached.serial = "A";
    reached.usbBus = "1";
    reached.usbDevice = "7";
    return reached;
  }();
};

TEST(ReaderSession, AReaderSwappedBetweenTwoStepsIsNoReaderAndSaysWhatWasMet) {
  ManualClock clock;
  VirtualReader reader(clock, ReaderRecord());
  SwappableIdentity desk(reader);
  ReaderInterface listed("/dev/hidraw4", 1);
  listed.serial = "A";
  // The pin comes from the listed interface with serial A, so the first read meets a matching
  // identity and succeeds.
  ReaderLink link(desk, clock, ReaderPin(listed));
  ReaderSession session(link, clock);
  ASSERT_TRUE(session.Read().done());

  // Serial B before the send makes the pin meet a different reader. The open fails, pinChange
  // names both identities, nothing is written, and the handle ends closed.
  desk.identity.serial = "B";
  const ActionOutcome outcome = session.Send(KeptRecord(), {Pacing::Keep, true});
  EXPECT_EQ(outcome.status, STATUS_OPEN_FAILED);
  EXPECT_FALSE(outcome.sent);
  ASSERT_TRUE(outcome.pinChange.has_value());
  EXPECT_EQ(outcome.pinChange->was.serial, "A");
  EXPECT_EQ(outcome.pinChange->now.serial, "B");
  EXPECT_FALSE(reader.model().lastReceivedRecord.has_value());
  EXPECT_EQ(reader.openHandles(), 0u);
}

}  // namespace
}  // namespace cardsetup

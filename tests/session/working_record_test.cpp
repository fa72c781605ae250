// What the form keeps between actions, through the sequences where it used to go stale.
#include "session/working_record.h"

#include <gtest/gtest.h>

#include "settings/record_rules.h"

namespace cardsetup {
namespace {

SealedBytes Sealed(std::uint8_t first) {
  SealedBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

// A record the form could send, in memory mode, with a sealed password and every spare bit set.
SettingsRecord ReaderRecord(std::uint8_t passwordFirst) {
  SettingsRecord r;
  r[offset::FLAGS_A] = flags_a::MAG_AUTO_READ | flags_a::RFID_AUTO_READ | 0x70;
  r[offset::FLAGS_B] = flags_b::MEMORY_AUTO_READ;
  r[offset::TRACK_ENABLES] = 0x07 | 0xF8;
  r[offset::CR_FLAGS] = cr_flags::END_OF_PACKAGE | 0xF0;
  r[offset::RESERVED] = 0x5A;
  r[offset::CHAR_DELAY] = 3;
  SetSealedPassword(r, Sealed(passwordFirst));
  return r;
}

// What the form collects: UID or memory mode, the password sealed from the field.
SettingsRecord Collected(bool memory, std::uint8_t passwordFirst) {
  SettingsRecord r;
  r[offset::FLAGS_A] = flags_a::RFID_AUTO_READ;
  r[offset::FLAGS_B] = memory ? flags_b::MEMORY_AUTO_READ : flags_b::UID_AUTO_READ;
  SetSealedPassword(r, Sealed(passwordFirst));
  return r;
}

TEST(WorkingRecord, BeforeAnyReadTheCollectedRecordGoesOutAsTheRulesLeaveIt) {
  WorkingRecord working;
  SettingsRecord collected = Collected(false, 0x10);
  collected[offset::TRACK1_START] = '%';  // magnetic reading is off: the rules clear it
  const SettingsRecord sent = working.ForSending(collected);
  EXPECT_EQ(sent[offset::TRACK1_START], 0);
  EXPECT_TRUE(KeepsRecordRules(sent));
  EXPECT_EQ(SealedPassword(sent), Sealed(0x10));
  EXPECT_EQ(SpareBits(sent), SettingsRecord{});
}

TEST(WorkingRecord, SpareBitsAndTheUnusedPasswordComeBackAsRead) {
  WorkingRecord working;
  working.Read(ReaderRecord(0x40), false);
  const SettingsRecord uid = working.ForSending(Collected(false, 0x10));
  EXPECT_EQ(SpareBits(uid), SpareBits(ReaderRecord(0x40)));
  EXPECT_EQ(SealedPassword(uid), Sealed(0x40));
  // With memory reading the form's own password goes out.
  EXPECT_EQ(SealedPassword(working.ForSending(Collected(true, 0x10))), Sealed(0x10));
}

TEST(WorkingRecord, AForeignPasswordIsKeptUntilOneIsTyped) {
  WorkingRecord working;
  working.Read(ReaderRecord(0x40), true);
  EXPECT_EQ(SealedPassword(working.ForSending(Collected(true, 0x10))), Sealed(0x40));
  working.Sent(working.ForSending(Collected(true, 0x10)));
  EXPECT_TRUE(working.keepsReadPassword());  // what was sent still carried it
  working.PasswordReplaced();
  EXPECT_EQ(SealedPassword(working.ForSending(Collected(true, 0x10))), Sealed(0x10));
}

TEST(WorkingRecord, ReadThenDefaultsThenSendCarriesNothingFromBeforeTheDefaults) {
  WorkingRecord working;
  working.Read(ReaderRecord(0x40), true);
  SettingsRecord defaults = MakeFactoryDefaults();
  SetSealedPassword(defaults, Sealed(0x90));
  working.Sent(defaults);
  const SettingsRecord sent = working.ForSending(Collected(false, 0x10));
  EXPECT_EQ(SealedPassword(sent), Sealed(0x90));
  EXPECT_EQ(sent[offset::RESERVED], 0);
  EXPECT_EQ(SpareBits(sent), SettingsRecord{});
  EXPECT_FALSE(working.keepsReadPassword());
}

TEST(WorkingRecord, AFailedReadOfAnotherReaderDropsWhatWasKeptOfTheFirst) {
  WorkingRecord working;
  working.Read(ReaderRecord(0x40), true);
  working.Forget();
  const SettingsRecord sent = working.ForSending(Collected(true, 0x10));
  EXPECT_EQ(SealedPassword(sent), Sealed(0x10));
  EXPECT_EQ(SpareBits(sent), SettingsRecord{});
}

TEST(WorkingRecord, APasswordSentInMemoryModeStaysWhenUidIsChosenAfterwards) {
  // Read P0, type P1, send, choose UID, send: the reader keeps P1.
  WorkingRecord working;
  working.Read(ReaderRecord(0x40), false);
  working.Sent(working.ForSending(Collected(true, 0x60)));
  working.PasswordReplaced();
  const SettingsRecord sent = working.ForSending(Collected(false, 0x10));
  EXPECT_EQ(SealedPassword(sent), Sealed(0x60));
}

TEST(SettingsOutsideRules, NamesWhatTheRulesWouldCorrect) {
  EXPECT_TRUE(SettingsOutsideRules(ReaderRecord(0x40)).empty());
  SettingsRecord both = ReaderRecord(0x40);
  both[offset::FLAGS_B] |= flags_b::UID_AUTO_READ;
  EXPECT_EQ(SettingsOutsideRules(both), std::vector<SettingId>{SettingId::MemoryAutoRead});
}

}  // namespace
}  // namespace cardsetup

// The record rules, case by case and as properties over arbitrary records.
#include "settings/record_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>
#include <string>

namespace cardsetup {
namespace {

// Names joins the names with single spaces and gives an empty text for no ids, which matches the
// cases' changed strings.
std::string Names(const std::vector<SettingId>& ids) {
  std::string text;
  for (SettingId id : ids) text += (text.empty() ? "" : " ") + std::string(SettingOf(id).name);
  return text;
}

// Whether the form could have built the record, written out from the form's collecting steps
// byte by byte, apart from the table.
bool FormCouldHaveSent(const SettingsRecord& r) {
  // Raw byte and bit positions are used here rather than the named offsets, so this check shares
  // no constants with the code under test.
  const bool mag = r[0] & 0x01;
  const bool rfid = r[0] & 0x02;
  const bool uid = r[1] & 0x01;
  const bool memory = r[1] & 0x02;
  // UID and memory auto-read exclude each other; with both set, BothModesKeepUid expects
  // memoryAutoRead to be cleared.
  if (uid && memory) return false;
  // Without the mag bit, the track bits, the CR bits and the output-char bit must all be zero.
  if (!mag && ((r[13] & 0x07) != 0 || (r[20] & 0x0F) != 0 || (r[1] & 0x40) != 0)) return false;
  // Bytes 14 to 19 hold the six track sentinels, which must all be zero without mag.
  for (std::size_t at = 14; at <= 19; ++at) {
    if (!mag && r[at] != 0) return false;
  }
  // The package CR bit (0x01) rules out the per-track CR bits (0x0E); for example, 0x0F is
  // corrected to 0x01.
  if ((r[20] & 0x01) && (r[20] & 0x0E)) return false;
  if (!rfid && (r[1] & 0x20)) return false;
  // Without memory auto-read, the start block, the block count and the key-diversify bit must be
  // zero.
  if (!memory && (r[11] != 0 || r[12] != 0 || (r[0] & 0x08))) return false;
  if (!(r[1] & 0x04) && r[2] != 0) return false;
  if (!(r[1] & 0x08) && r[3] != 0) return false;
  // Byte 4 must be exactly 1 when the RFID CR bit is on and 0 when it is off, so a 2 with the bit
  // on is rejected.
  return r[4] == ((r[1] & 0x10) ? 1 : 0);
}

// A record of zeros with some bytes set: {offset, value}, ...
using Bytes = std::vector<std::pair<std::size_t, std::uint8_t>>;
SettingsRecord With(const Bytes& bytes) {
  SettingsRecord r;
  for (const auto& [at, value] : bytes) r[at] = value;
  return r;
}

TEST(RecordRules, CorrectWhatTheFormWouldNotSendAndNameIt) {
  struct Case {
    const char* name;
    Bytes given;
    Bytes corrected;
    const char* changed;
  };
  // The magOff bytes have the mag bit clear but every mag-dependent byte set. Byte 0's 0x04 bit
  // survives because no rule covers it.
  const Bytes magOff = {{0, 0x04}, {13, 0x07}, {14, '%'}, {15, ';'}, {16, '+'}, {17, '?'}, {18, '?'}, {19, '?'}, {20, 0x0F}};
  const Case cases[] = {
      {"MagOffKeepsNothingOfIt", magOff, {{0, 0x04}},
       "track1 track2 track3 track1StartSentinel track2StartSentinel track3StartSentinel track1EndSentinel "
       "track2EndSentinel track3EndSentinel crEndOfPackage crEndOfTrack1 crEndOfTrack2 crEndOfTrack3"},
      {"OutputCharOnlyWithMag", {{1, 0x40}}, {}, "outputChar"},
      {"PackageCrWinsOverTracks", {{0, 0x01}, {20, 0x0F}}, {{0, 0x01}, {20, 0x01}}, "crEndOfTrack1 crEndOfTrack2 crEndOfTrack3"},
      {"BothModesKeepUid", {{0, 0x0A}, {1, 0x03}, {11, 12}, {12, 3}, {5, 0xAA}, {23, 0x22}},
       {{0, 0x02}, {1, 0x01}, {5, 0xAA}, {23, 0x22}}, "keyDiversify memoryAutoRead startBlock blockCount"},
      {"NoModeHasNoBlocks", {{0, 0x08}, {11, 5}, {12, 6}}, {}, "keyDiversify startBlock blockCount"},
      {"DecOutputOnlyWithRfid", {{1, 0x20}}, {}, "decOutput"},
      {"RfidCharactersOnlyWithTheirBoxes", {{2, '['}, {3, ']'}}, {}, "rfidStartSentinel rfidEndSentinel"},
      {"RfidCrByteIsOneWhenOn", {{1, 0x10}, {4, 2}}, {{1, 0x10}, {4, 1}}, "rfidCrOn"},
      {"RfidCrByteIsZeroWhenOff", {{4, 1}}, {}, "rfidCrOn"},
      {"SpareAndPasswordStay", {{0, 0x70}, {5, 0x11}, {10, 0x66}, {13, 0xF8}, {20, 0xF0}, {22, 0x77}, {25, 0xFF}}, {}, ""},
      {"WhatTheFormSends",
       {{0, 0x8F}, {1, 0xFE}, {2, '['}, {3, ']'}, {4, 1}, {11, 4}, {12, 2}, {13, 0x05}, {14, '%'}, {20, 0x0A}, {21, 3}, {24, 32}}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsRecord record = With(c.given);
    const std::vector<SettingId> changed = ApplyRecordRules(record);
    EXPECT_EQ(Names(changed), c.changed);
    // An empty changed text means the given record already keeps the rules and must come back
    // untouched, so corrected is unused in that case.
    EXPECT_EQ(record, With(*c.changed == '\0' ? c.given : c.corrected));
    // KeepsRecordRules holds exactly when ApplyRecordRules would name nothing.
    EXPECT_EQ(KeepsRecordRules(With(c.given)), *c.changed == '\0');
  }
  SettingsRecord defaults = MakeFactoryDefaults();
  EXPECT_TRUE(ApplyRecordRules(defaults).empty());
}

TEST(RecordRules, HoldOverArbitraryRecords) {
  // A fixed seed makes any failing record reproducible.
  std::mt19937 random(20240515);
  std::uniform_int_distribution<int> byteValue(0, 255);
  int keeping = 0;
  for (int n = 0; n < 20000; ++n) {
    SettingsRecord given;
    for (std::uint8_t& b : given.bytes) b = static_cast<std::uint8_t>(byteValue(random));
    // Odd iterations move the record close to the rules, since wholly random bytes almost never
    // keep all of them.
    if (n % 2 == 1) {
      // Near a record that keeps the rules: corrected, then one bit flipped.
      ApplyRecordRules(given);
      given[byteValue(random) % RECORD_SIZE] ^= static_cast<std::uint8_t>(1u << (byteValue(random) % 8));
    }
    // The bytes are printed only when an assertion fails, because gtest evaluates streamed
    // messages just on failure.
    const auto where = [&] { return testing::PrintToString(given.bytes); };
    SettingsRecord corrected = given;
    const std::vector<SettingId> changed = ApplyRecordRules(corrected);
    // This checks KeepsRecordRules against the independent byte-level reading on every record.
    ASSERT_EQ(KeepsRecordRules(given), FormCouldHaveSent(given)) << where();
    ASSERT_EQ(changed.empty(), corrected == given) << where();
    ASSERT_TRUE(FormCouldHaveSent(corrected)) << where();
    // Corrections never touch the sealed password or the spare bits.
    ASSERT_EQ(SealedPassword(corrected), SealedPassword(given)) << where();
    ASSERT_EQ(SpareBits(corrected), SpareBits(given)) << where();
    // A second pass over a corrected record changes nothing and names nothing.
    SettingsRecord again = corrected;
    ASSERT_TRUE(ApplyRecordRules(again).empty()) << where();
    ASSERT_EQ(again, corrected) << where();
    // Each table setting is listed exactly when its owned bits changed, never more or less.
    for (const Setting& setting : SettingTable()) {
      const bool listed = std::find(changed.begin(), changed.end(), setting.id) != changed.end();
      ASSERT_EQ(listed, OwnedBitsDiffer(given, corrected, setting)) << setting.name << ' ' << where();
    }
    keeping += KeepsRecordRules(given) ? 1 : 0;
  }
  // This guarantees that both outcomes of KeepsRecordRules were compared many times.
  EXPECT_GT(keeping, 1000) << "the records near the rules should often keep them";
}

}  // namespace
}  // namespace cardsetup

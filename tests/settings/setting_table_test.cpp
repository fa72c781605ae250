// The settings table: every bit of the record has exactly one owner, and the references between
// settings (masters, rivals, controls, names) lead somewhere sound.
#include "settings/setting_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/control_ids.h"

namespace cardsetup {
namespace {

TEST(SettingTable, EveryBitIsOwnedByExactlyOneSettingOrSpare) {
  int owners[RECORD_SIZE][8] = {};
  auto count = [&](std::size_t at, std::uint8_t mask) {
    for (int b = 0; b < 8; ++b) {
      if (mask & (1u << b)) ++owners[at][b];
    }
  };
  for (const Setting& setting : SettingTable()) {
    for (const RecordBits& bits : setting.bits) count(bits.at, bits.mask);
  }
  for (std::size_t at = 0; at < RECORD_SIZE; ++at) count(at, SpareMask()[at]);
  int owned = 0;
  for (std::size_t at = 0; at < RECORD_SIZE; ++at) {
    for (int b = 0; b < 8; ++b) {
      EXPECT_EQ(owners[at][b], 1) << "byte " << at << " bit " << b;
      owned += owners[at][b] == 1 ? 1 : 0;
    }
  }
  EXPECT_EQ(owned, 208);
}

TEST(SettingTable, ReferencesAreSound) {
  std::set<std::string> names;
  std::set<int> controls;
  for (const Setting& setting : SettingTable()) {
    SCOPED_TRACE(setting.name);
    EXPECT_TRUE(names.insert(setting.name).second) << "name twice";
    EXPECT_TRUE(controls.insert(setting.control).second) << "control twice";
    EXPECT_GE(setting.control, ID_MAG_AUTO_READ);
    EXPECT_LE(setting.control, ID_OUTPUT_CHAR);
    EXPECT_EQ(FindSetting(setting.name), &setting);
    EXPECT_EQ(FindSettingByControl(setting.control), &setting);
    EXPECT_NE(std::string(setting.label).back(), ':');
    // Only on/off settings can be masters or rivals, and a rival is of the same kind.
    for (const auto& other : {setting.master, setting.rival}) {
      if (!other) continue;
      const SettingKind kind = SettingOf(*other).kind;
      EXPECT_TRUE(kind == SettingKind::Flag || kind == SettingKind::Choice);
      EXPECT_NE(*other, setting.id);
    }
    if (setting.rival) {
      EXPECT_EQ(SettingOf(*setting.rival).kind, setting.kind);
    }
  }
  for (const char* raw : {"flagsA", "flagsB", "trackEnables", "crFlags", "reserved", "hex", "rfidCarriageReturn"}) {
    EXPECT_EQ(FindSetting(raw), nullptr) << raw;
  }
  EXPECT_EQ(FindSettingByControl(ID_SET_DEVICE), nullptr);
}

// What "Save Settings to file" leaves out: the table's column, against the form's record for the file.
TEST(SettingTable, TheSettingsFileLeavesOutWhatTheFormDoesNotCollectForIt) {
  std::set<std::string> leftOut;
  for (const Setting& setting : SettingTable()) {
    if (!setting.inSettingsFile) leftOut.insert(setting.name);
  }
  EXPECT_EQ(leftOut, (std::set<std::string>{"outputLength", "outputChar", "encrypted", "reverseOutput", "decOutput", "keyDiversify"}));
}

// A "Card setup.txt" merged with a reader's record: what the file leaves out, and the spare bits,
// come from the reader; everything else stays the file's.
TEST(SettingTable, WhatAFileLeavesOutIsTakenFromTheOtherRecord) {
  SettingsRecord zeros;
  SettingsRecord ones;
  ones.bytes.fill(0xFF);
  for (const bool fileHoldsOnes : {false, true}) {
    SCOPED_TRACE(fileHoldsOnes);
    const SettingsRecord& file = fileHoldsOnes ? ones : zeros;
    const SettingsRecord& reader = fileHoldsOnes ? zeros : ones;
    const SettingsRecord merged = WithBitsOf(file, reader, NotInSettingsFileMask());
    for (const Setting& setting : SettingTable()) {
      EXPECT_FALSE(OwnedBitsDiffer(merged, setting.inSettingsFile ? file : reader, setting)) << setting.name;
    }
    EXPECT_EQ(SpareBits(merged), SpareBits(reader));
  }
}

TEST(SettingTable, ValuesGoToTheirBitsOnly) {
  SettingsRecord record;
  record.bytes.fill(0xA5);
  for (const Setting& setting : SettingTable()) {
    SCOPED_TRACE(setting.name);
    SettingsRecord changed = record;
    if (setting.kind == SettingKind::Sealed) {
      SetSealedPassword(changed, {1, 2, 3, 4, 5, 6, 7, 8});
      EXPECT_EQ(SealedPassword(changed), (SealedBytes{1, 2, 3, 4, 5, 6, 7, 8}));
    } else {
      const std::uint8_t value = ValueOf(record, setting) == 0 ? 1 : 0;
      SetValue(changed, setting, value);
      EXPECT_EQ(ValueOf(changed, setting), value);
    }
    EXPECT_FALSE(SameValue(record, changed, setting));
    for (const Setting& other : SettingTable()) {
      if (&other != &setting) {
        EXPECT_FALSE(OwnedBitsDiffer(record, changed, other)) << other.name;
      }
    }
    EXPECT_EQ(SpareBits(changed), SpareBits(record));
  }
  // The RFID carriage-return byte follows its flag.
  SetValue(record, SettingOf(SettingId::RfidCrOn), 1);
  EXPECT_EQ(record[offset::RFID_CR], 1);
  SetValue(record, SettingOf(SettingId::RfidCrOn), 0);
  EXPECT_EQ(record[offset::RFID_CR], 0);
}

}  // namespace
}  // namespace cardsetup

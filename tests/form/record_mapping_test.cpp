#include "form/record_mapping.h"

#include <algorithm>
#include <array>

#include "form/text_conversions.h"
#include "reader_form_fixture.h"
#include "settings/des_block.h"
#include "settings/password_seal.h"

namespace cardsetup::testing {
namespace {

using RecordMappingTest = FormFixture;

SettingsRecord Collected(SetupForm& form, bool forDevice) {
  SettingsRecord r;
  r.bytes.fill(0xEE);  // the collectors start from zero whatever the record held
  EXPECT_TRUE(form.UpdateData(true));
  if (forDevice) {
    CollectForDevice(form, r, TestKeys());
  } else {
    CollectForFile(form, r, TestKeys());
  }
  return r;
}

TEST_F(RecordMappingTest, InitialFormDiffersFromTheFactoryRecordOnlyWhereItShould) {
  const SettingsRecord fromForm = Collected(form, true);
  SettingsRecord factory = MakeFactoryDefaults();
  SealPassword(factory, TestKeys());
  for (std::size_t i = 0; i < RECORD_SIZE; ++i) {
    const bool password = (i >= offset::PASSWORD && i < offset::PASSWORD + PASSWORD_SIZE) ||
                          i == offset::PASSWORD_TAIL || i == offset::PASSWORD_TAIL + 1;
    if (i == offset::TRACK3_START) {
      EXPECT_EQ(fromForm[i], '+');
      EXPECT_EQ(factory[i], ';');
    } else if (!password) {
      EXPECT_EQ(fromForm[i], factory[i]) << "byte " << i;
    }
  }
  // "UID Auto-Read" is selected: the password collected is six zero bytes, sealed.
  const auto plain = Unseal(fromForm);
  EXPECT_EQ(plain, (std::array<std::uint8_t, 8>{0, 0, 0, 0, 0, 0, 0xA5, 0x5A}));
}

TEST_F(RecordMappingTest, EverythingClearedLeavesOnlyUidDelayLengthAndSealedPassword) {
  for (int id : {ID_SOUND_ON, ID_RFID_CR, ID_MAG_AUTO_READ, ID_RFID_AUTO_READ}) SetChecked(id, false);
  const SettingsRecord r = Collected(form, true);
  SettingsRecord expected;
  expected[offset::FLAGS_B] = flags_b::UID_AUTO_READ;
  expected[offset::CHAR_DELAY] = 3;
  expected[offset::OUTPUT_LENGTH] = 32;
  SealPassword(expected, TestKeys());
  EXPECT_EQ(r, expected);
  // Magnetic auto-read off: tracks, sentinels and carriage-return flags stay zero whatever is shown.
  for (std::size_t i = offset::TRACK_ENABLES; i <= offset::CR_FLAGS; ++i) EXPECT_EQ(r[i], 0) << i;
}

TEST_F(RecordMappingTest, MemoryReadCollectsPasswordBlocksAndEveryOption) {
  Click(ID_MEMORY_AUTO_READ);
  Type(ID_PASSWORD, QStringLiteral("a1b2c3d4e5f6"));
  Type(ID_START_BLOCK, QStringLiteral("300"));  // no limit on this field: stored as 300 mod 256
  Type(ID_BLOCK_COUNT, QStringLiteral("-1"));
  Type(ID_TRACK2_SS, QString(QChar(0x20AC)));  // € has no single byte
  Type(ID_TRACK1_ES, QString());               // empty sentinel gives 0
  for (int id : {ID_OUTPUT_CHAR, ID_ENCRYPTED, ID_REVERSE_OUTPUT, ID_DEC_OUTPUT, ID_KEY_DIVERSIFY,
                 ID_RFID_SS_ON, ID_RFID_ES_ON}) {
    SetChecked(id, true);
  }
  Type(ID_RFID_SS, QStringLiteral("<"));
  Type(ID_RFID_ES, QStringLiteral(">"));
  SetChecked(ID_MAG_AUTO_READ, false);  // clicking it off and on enables the per-track boxes
  SetChecked(ID_MAG_AUTO_READ, true);
  Click(ID_CR_PACKAGE);  // off: the per-track flags count now
  SetChecked(ID_CR_TRACK2, true);

  const SettingsRecord r = Collected(form, true);
  EXPECT_EQ(r[offset::FLAGS_A], flags_a::MAG_AUTO_READ | flags_a::RFID_AUTO_READ | flags_a::SOUND_ON |
                                    flags_a::KEY_DIVERSIFY | flags_a::ENCRYPTED);
  EXPECT_EQ(r[offset::FLAGS_B], 0xFE);  // everything but "UID Auto-Read"
  EXPECT_EQ(r[offset::RFID_START_SENTINEL], '<');
  EXPECT_EQ(r[offset::RFID_END_SENTINEL], '>');
  EXPECT_EQ(r[offset::RFID_CR], 1);
  EXPECT_EQ(r[offset::START_BLOCK], 44);
  EXPECT_EQ(r[offset::BLOCK_COUNT], 255);
  EXPECT_EQ(r[offset::TRACK2_START], UNREPRESENTABLE_CHAR);
  EXPECT_EQ(r[offset::TRACK1_END], 0);
  EXPECT_EQ(r[offset::CR_FLAGS], cr_flags::END_OF_TRACK2);
  EXPECT_EQ(Unseal(r), (std::array<std::uint8_t, 8>{0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0xA5, 0x5A}));

  // The file's record leaves out the device-only options and the output length.
  const SettingsRecord f = Collected(form, false);
  EXPECT_EQ(f[offset::FLAGS_A], r[offset::FLAGS_A] & ~(flags_a::KEY_DIVERSIFY | flags_a::ENCRYPTED));
  EXPECT_EQ(f[offset::FLAGS_B], r[offset::FLAGS_B] & 0x1F);
  EXPECT_EQ(f[offset::OUTPUT_LENGTH], 0);
  for (std::size_t i = offset::RFID_START_SENTINEL; i < offset::OUTPUT_LENGTH; ++i) EXPECT_EQ(f[i], r[i]) << i;

  // A short password is padded with F; an empty one stands for six spaces.
  Type(ID_PASSWORD, QStringLiteral("12x4"));
  EXPECT_EQ(Unseal(Collected(form, true)), (std::array<std::uint8_t, 8>{0x12, 0xF4, 0xFF, 0xFF, 0xFF, 0xFF, 0xA5, 0x5A}));
  Type(ID_PASSWORD, QString());
  EXPECT_EQ(Unseal(Collected(form, false)), (std::array<std::uint8_t, 8>{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0xA5, 0x5A}));
}

TEST_F(RecordMappingTest, ShowRecordSetsOnlyWhatTheRecordSays) {
  // Start from a form that differs from the record everywhere it can.
  SetChecked(ID_RFID_CR, true);
  SetChecked(ID_ENCRYPTED, true);
  SetChecked(ID_CR_PACKAGE, false);
  form.SetCheck(ID_CR_TRACK1, true);  // disabled boxes still keep their check state
  form.m_strPassword = QStringLiteral("0123456789AB");
  form.UpdateData(false);

  SettingsRecord r;
  r[offset::FLAGS_A] = flags_a::MAG_AUTO_READ | flags_a::RFID_AUTO_READ | flags_a::KEY_DIVERSIFY;
  r[offset::FLAGS_B] = flags_b::MEMORY_AUTO_READ | flags_b::RFID_START_SENTINEL | flags_b::DEC_OUTPUT;
  r[offset::RFID_START_SENTINEL] = 0xA7;  // §
  r[offset::TRACK_ENABLES] = track_enables::TRACK2;
  r[offset::TRACK1_START] = '!';
  r[offset::CR_FLAGS] = cr_flags::END_OF_TRACK3;
  r[offset::CHAR_DELAY] = 7;
  r[offset::START_BLOCK] = 4;
  r[offset::BLOCK_COUNT] = 12;
  r[offset::OUTPUT_LENGTH] = 16;
  ShowRecord(form, r);

  EXPECT_FALSE(Button(ID_TRACK1)->isChecked());
  EXPECT_TRUE(Button(ID_TRACK2)->isChecked());
  EXPECT_FALSE(Button(ID_CR_PACKAGE)->isChecked());
  EXPECT_TRUE(Button(ID_CR_TRACK1)->isChecked());  // its bit is clear: left as it was
  EXPECT_TRUE(Button(ID_CR_TRACK3)->isChecked());
  EXPECT_FALSE(Button(ID_UID_AUTO_READ)->isChecked());
  EXPECT_TRUE(Button(ID_MEMORY_AUTO_READ)->isChecked());
  for (int id : {ID_START_BLOCK, ID_BLOCK_COUNT, ID_PASSWORD}) EXPECT_TRUE(form.GetDlgItem(id)->isEnabled()) << id;
  EXPECT_TRUE(Button(ID_DEC_OUTPUT)->isChecked());
  EXPECT_TRUE(Button(ID_KEY_DIVERSIFY)->isChecked());
  EXPECT_TRUE(Button(ID_SOUND_ON)->isChecked());  // never unchecked by a record
  EXPECT_TRUE(Button(ID_RFID_SS_ON)->isChecked());
  EXPECT_FALSE(form.GetDlgItem(ID_RFID_SS)->isEnabled());  // keeps its enabled state until clicked
  // Untouched by a record.
  EXPECT_TRUE(Button(ID_RFID_CR)->isChecked());
  EXPECT_TRUE(Button(ID_ENCRYPTED)->isChecked());
  EXPECT_TRUE(form.GetDlgItem(ID_OUTPUT_CHAR)->isEnabled());

  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("7"));
  EXPECT_EQ(Text(ID_START_BLOCK), QStringLiteral("0004"));
  EXPECT_EQ(Text(ID_BLOCK_COUNT), QStringLiteral("0012"));
  EXPECT_EQ(Text(ID_TRACK1_SS), QStringLiteral("!"));
  EXPECT_EQ(Text(ID_TRACK2_SS), QString());
  EXPECT_EQ(Text(ID_RFID_SS), QString(QChar(0x00A7)));
  EXPECT_EQ(Text(ID_OUT_LENGTH), QStringLiteral("16"));
  EXPECT_EQ(Text(ID_PASSWORD), QStringLiteral("0123456789AB"));  // the record holds only the sealed form

  // Without RFID auto-read both radio buttons are cleared and the memory fields greyed.
  ShowRecord(form, SettingsRecord{});
  EXPECT_FALSE(Button(ID_UID_AUTO_READ)->isChecked());
  EXPECT_FALSE(Button(ID_MEMORY_AUTO_READ)->isChecked());
  for (int id : {ID_START_BLOCK, ID_BLOCK_COUNT, ID_PASSWORD}) EXPECT_FALSE(form.GetDlgItem(id)->isEnabled()) << id;
  EXPECT_TRUE(Button(ID_TRACK2)->isChecked());  // magnetic flag off: tracks left as they were
}

}  // namespace
}  // namespace cardsetup::testing

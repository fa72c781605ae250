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

// Each check box and radio button with the bit it shows.
struct ShownBit {
  int id;
  std::size_t at;
  std::uint8_t mask;
};
const ShownBit SHOWN_BITS[] = {
    {ID_MAG_AUTO_READ, 0, 0x01}, {ID_RFID_AUTO_READ, 0, 0x02},   {ID_SOUND_ON, 0, 0x04},
    {ID_KEY_DIVERSIFY, 0, 0x08}, {ID_ENCRYPTED, 0, 0x80},        {ID_UID_AUTO_READ, 1, 0x01},
    {ID_MEMORY_AUTO_READ, 1, 0x02}, {ID_RFID_SS_ON, 1, 0x04},    {ID_RFID_ES_ON, 1, 0x08},
    {ID_RFID_CR, 1, 0x10},       {ID_DEC_OUTPUT, 1, 0x20},       {ID_OUTPUT_CHAR, 1, 0x40},
    {ID_REVERSE_OUTPUT, 1, 0x80}, {ID_TRACK1, 13, 0x01},         {ID_TRACK2, 13, 0x02},
    {ID_TRACK3, 13, 0x04},       {ID_CR_PACKAGE, 20, 0x01},      {ID_CR_TRACK1, 20, 0x02},
    {ID_CR_TRACK2, 20, 0x04},    {ID_CR_TRACK3, 20, 0x08},
};

TEST_F(RecordMappingTest, ShowRecordShowsEverySettingAndTheEnabledStatesItsChecksGive) {
  SettingsRecord r;
  r[offset::RFID_START_SENTINEL] = 0xA7;  // §
  r[offset::TRACK1_START] = '!';
  r[offset::CHAR_DELAY] = 7;
  r[offset::START_BLOCK] = 4;
  r[offset::BLOCK_COUNT] = 12;
  r[offset::OUTPUT_LENGTH] = 16;
  // Two records with every flag byte the other's complement (one radio button each), each shown on
  // a form that starts out showing the other, so no check can keep a stale state and pass.
  SettingsRecord first = r;
  first[offset::FLAGS_A] = 0x8F & 0xAA;
  first[offset::FLAGS_B] = 0xAA;  // memory reading
  first[offset::TRACK_ENABLES] = 0x02;
  first[offset::CR_FLAGS] = 0x0A;
  SettingsRecord second = r;
  second[offset::FLAGS_A] = 0x8F & 0x55;
  second[offset::FLAGS_B] = 0x55;  // UID reading
  second[offset::TRACK_ENABLES] = 0x05;
  second[offset::CR_FLAGS] = 0x05;

  for (const SettingsRecord* record : {&first, &second, &first}) {
    ShowRecord(form, *record, TestKeys());
    for (const ShownBit& bit : SHOWN_BITS) {
      EXPECT_EQ(Button(bit.id)->isChecked(), record->has(bit.at, bit.mask)) << "control " << bit.id;
    }
    // The enabled states the record rules give for what is now checked.
    ExpectEnabledForChecks(form);
  }

  EXPECT_EQ(Text(ID_CHAR_DELAY), QStringLiteral("7"));
  EXPECT_EQ(Text(ID_START_BLOCK), QStringLiteral("0004"));
  EXPECT_EQ(Text(ID_BLOCK_COUNT), QStringLiteral("0012"));
  EXPECT_EQ(Text(ID_TRACK1_SS), QStringLiteral("!"));
  EXPECT_EQ(Text(ID_TRACK2_SS), QString());
  EXPECT_EQ(Text(ID_RFID_SS), QString(QChar(0x00A7)));
  EXPECT_EQ(Text(ID_OUT_LENGTH), QStringLiteral("16"));
}

TEST_F(RecordMappingTest, ShowRecordOpensTheSealedPasswordIntoTheMaskedField) {
  form.m_strPassword = QStringLiteral("0123456789AB");
  form.UpdateData(false);
  ASSERT_EQ(Edit(ID_PASSWORD)->echoMode(), QLineEdit::Password);

  SettingsRecord r;
  r[offset::FLAGS_A] = flags_a::RFID_AUTO_READ;
  r[offset::FLAGS_B] = flags_b::MEMORY_AUTO_READ;
  const std::array<std::uint8_t, 6> password{0xC0, 0xFF, 0xEE, 0x0A, 0xB1, 0x23};
  std::copy(password.begin(), password.end(), r.bytes.begin() + offset::PASSWORD);
  SealPassword(r, TestKeys());

  EXPECT_EQ(ShowRecord(form, r, TestKeys()), PasswordShown::Shown);
  EXPECT_EQ(Text(ID_PASSWORD), QStringLiteral("C0FFEE0AB123"));

  // Sealed under another key: the field keeps its text.
  SealKeys other = TestKeys();
  other.deviceKey[3] ^= 0x40;
  Type(ID_PASSWORD, QStringLiteral("111111111111"));
  EXPECT_EQ(ShowRecord(form, r, other), PasswordShown::NotOpened);
  EXPECT_EQ(Text(ID_PASSWORD), QStringLiteral("111111111111"));

  // Not reading card memory: the password is not looked at.
  r[offset::FLAGS_B] = flags_b::UID_AUTO_READ;
  EXPECT_EQ(ShowRecord(form, r, TestKeys()), PasswordShown::NotInRecord);
  EXPECT_EQ(Text(ID_PASSWORD), QStringLiteral("111111111111"));
}

}  // namespace
}  // namespace cardsetup::testing

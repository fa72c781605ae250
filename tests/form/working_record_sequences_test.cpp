// What the form keeps of a reader between actions, through the sequences where it used to go stale:
// nothing of a reader outlives "Set Default", a failed read, or a password the user has replaced.
// And the two RFID modes: never both selected, one click selects exactly the one clicked.
#include <array>
#include <cstdint>

#include "text/translation.h"
#include "reader_form_fixture.h"
#include "settings/password_seal.h"
#include "settings/setting_table.h"

namespace cardsetup::testing {
namespace {

using Password = std::array<std::uint8_t, PASSWORD_SIZE>;
constexpr Password TRANSPORT = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

SealKeys OtherKeys() {
  SealKeys keys = TestKeys();
  keys.deviceKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  return keys;
}

// A reader another tool set up, keeping the record rules: memory reading with a password sealed
// under `keys`, and bits no control owns (byte 25 among them).
SettingsRecord MemoryReader(const SealKeys& keys, const Password& password) {
  SettingsRecord r = MakeFactoryDefaults();
  r[offset::FLAGS_A] |= 0x70;
  r[offset::FLAGS_B] = flags_b::MEMORY_AUTO_READ | flags_b::RFID_CR;
  r[offset::START_BLOCK] = 4;
  r[offset::BLOCK_COUNT] = 2;
  r[offset::TRACK_ENABLES] |= 0x08;
  r[offset::CR_FLAGS] |= 0x20;
  r[offset::RESERVED] = 0x5A;
  std::copy(password.begin(), password.end(), r.bytes.begin() + offset::PASSWORD);
  SealPassword(r, keys);
  return r;
}

SettingsRecord UidReader() {
  SettingsRecord r = MemoryReader(OtherKeys(), {1, 2, 3, 4, 5, 6});
  r[offset::FLAGS_B] = flags_b::UID_AUTO_READ | flags_b::RFID_CR;
  r[offset::START_BLOCK] = 0;
  r[offset::BLOCK_COUNT] = 0;
  return r;
}

class WorkingRecordSequenceTest : public FormFixture {
 protected:
  void Read(const SettingsRecord& held) {
    reader.model().record = held;
    Click(ID_GET_SETTINGS);
  }
  // "Set Device"; the record the reader received.
  SettingsRecord SetDevice() {
    reader.model().lastReceivedRecord.reset();
    Click(ID_SET_DEVICE);
    EXPECT_EQ(Info(), QStringLiteral("Setup Device Success"));
    EXPECT_TRUE(reader.model().lastReceivedRecord.has_value());
    return reader.model().lastReceivedRecord.value_or(SettingsRecord{});
  }
  // The password a record carries, opened with the form's key; none when it does not open.
  static std::optional<Password> OurPassword(const SettingsRecord& r) { return OpenSealedPassword(r, TestKeys()); }
};

TEST_F(WorkingRecordSequenceTest, ReadThenSetDefaultThenSetDeviceSendsNothingFromBeforeTheDefaults) {
  SettingsRecord factory = MakeFactoryDefaults();
  SealPassword(factory, TestKeys());
  // Memory reading with a foreign password: the form's password field goes out (the transport key
  // it shows). UID reading: the defaults' own sealed password stays on the reader.
  for (const SettingsRecord& held : {MemoryReader(OtherKeys(), {1, 2, 3, 4, 5, 6}), UidReader()}) {
    SCOPED_TRACE(held.has(offset::FLAGS_B, flags_b::MEMORY_AUTO_READ) ? "memory" : "uid");
    Read(held);
    Click(ID_SET_DEFAULT);
    ASSERT_EQ(reader.model().record, factory);
    const SettingsRecord sent = SetDevice();
    EXPECT_EQ(sent[offset::RESERVED], 0);
    EXPECT_EQ(SpareBits(sent), SettingsRecord{});
    EXPECT_EQ(SealedPassword(sent), SealedPassword(factory));
    EXPECT_EQ(OurPassword(sent), TRANSPORT);
  }
}

TEST_F(WorkingRecordSequenceTest, AFailedReadLeavesNothingOfTheReaderReadBefore) {
  struct Case {
    const char* what;
    const char* info;
    void (*fail)(VirtualReader&);
  };
  const Case cases[] = {
      {"no reader", "Open USB Fail", [](VirtualReader& r) { r.Unplug(); }},
      {"reader refuses", "Read Configuration Fail", [](VirtualReader& r) { r.model().status = 0x42; }},
      {"short answer", "Read Configuration Fail", [](VirtualReader& r) { r.model().readAnswerBytes = 10; }},
  };
  const SettingsRecord a = MemoryReader(OtherKeys(), {1, 2, 3, 4, 5, 6});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Read(a);
    ASSERT_EQ(Info(), QStringLiteral("Read Configuration Success; password sealed under another key, kept as read"));
    c.fail(reader);  // reader B
    Click(ID_GET_SETTINGS);
    EXPECT_EQ(Info(), QString::fromLatin1(c.info));
    reader.PlugIn();
    reader.model().status = 0;
    reader.model().readAnswerBytes.reset();

    const SettingsRecord sent = SetDevice();
    EXPECT_NE(SealedPassword(sent), SealedPassword(a));
    EXPECT_EQ(OurPassword(sent), TRANSPORT);  // what the field shows, sealed under our key
    EXPECT_EQ(sent[offset::RESERVED], 0);
    EXPECT_EQ(SpareBits(sent), SettingsRecord{});
  }
}

TEST_F(WorkingRecordSequenceTest, APasswordTypedAndSentStaysWhenUidReadingIsChosenAfterwards) {
  const Password p0 = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
  const Password p1 = {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};
  for (const SealKeys& keys : {TestKeys(), OtherKeys()}) {
    SCOPED_TRACE(keys.deviceKey == TestKeys().deviceKey ? "P0 opens" : "P0 sealed under another key");
    Read(MemoryReader(keys, p0));
    Type(ID_PASSWORD, QStringLiteral("A1B2C3D4E5F6"));
    EXPECT_EQ(OurPassword(SetDevice()), p1);
    Click(ID_UID_AUTO_READ);
    const SettingsRecord sent = SetDevice();
    EXPECT_TRUE(sent.has(offset::FLAGS_B, flags_b::UID_AUTO_READ));
    EXPECT_EQ(OurPassword(sent), p1);
    EXPECT_EQ(sent[offset::RESERVED], 0x5A);  // what no control owns still comes back as read
  }
}

TEST_F(WorkingRecordSequenceTest, UidAutoReadDropsAForeignPasswordWhateverTheFieldHeld) {
  // The field held the transport key already (clicking "UID Auto-Read" changes no text), or
  // something else.
  for (const QString& before : {QStringLiteral("FFFFFFFFFFFF"), QStringLiteral("0123456789AB")}) {
    SCOPED_TRACE(before.toStdString());
    Click(ID_MEMORY_AUTO_READ);
    Type(ID_PASSWORD, before);
    Read(MemoryReader(OtherKeys(), {1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(Text(ID_PASSWORD), before);
    Click(ID_UID_AUTO_READ);
    Click(ID_MEMORY_AUTO_READ);
    const SettingsRecord sent = SetDevice();
    EXPECT_TRUE(sent.has(offset::FLAGS_B, flags_b::MEMORY_AUTO_READ));
    EXPECT_EQ(OurPassword(sent), TRANSPORT);
  }
}

TEST_F(WorkingRecordSequenceTest, SavingToTheFileKeepsWhatWasRead) {
  const SettingsRecord held = UidReader();
  Read(held);
  Click(ID_SAVE_SETTINGS);
  ASSERT_EQ(Info(), QStringLiteral("Save config to Card setup.txt in the current directory"));
  EXPECT_EQ(SetDevice(), held);
}

// The radio buttons' states, and the record sent.
class RfidModeTest : public WorkingRecordSequenceTest {
 protected:
  void ExpectSelected(int id) {
    EXPECT_EQ(Button(ID_UID_AUTO_READ)->isChecked(), id == ID_UID_AUTO_READ);
    EXPECT_EQ(Button(ID_MEMORY_AUTO_READ)->isChecked(), id == ID_MEMORY_AUTO_READ);
  }
};

TEST_F(RfidModeTest, ARecordWithBothModesShowsUidAndOneClickSelectsEither) {
  SettingsRecord both = MemoryReader(TestKeys(), {1, 2, 3, 4, 5, 6});
  both[offset::FLAGS_B] |= flags_b::UID_AUTO_READ;
  Read(both);
  ExpectSelected(ID_UID_AUTO_READ);
  EXPECT_FALSE(Edit(ID_PASSWORD)->isEnabled());
  EXPECT_EQ(Info(), QStringLiteral("Read Configuration Success; settings outside the reader's rules: "
                                   "Memory Auto-Read(Hex Data Values), Start Read Address, Blocks to Read, "
                                   "corrected by Set Device"));
  SettingsRecord uid = both;
  uid[offset::FLAGS_B] &= static_cast<std::uint8_t>(~flags_b::MEMORY_AUTO_READ);
  uid[offset::START_BLOCK] = 0;
  uid[offset::BLOCK_COUNT] = 0;
  EXPECT_EQ(SetDevice(), uid);

  Click(ID_MEMORY_AUTO_READ);
  ExpectSelected(ID_MEMORY_AUTO_READ);
  Click(ID_UID_AUTO_READ);
  ExpectSelected(ID_UID_AUTO_READ);
}

TEST_F(RfidModeTest, OneClickLeavesOnlyTheClickedModeEvenWhenBothWereSetByTheProgram) {
  for (int id : {ID_UID_AUTO_READ, ID_MEMORY_AUTO_READ}) {
    SCOPED_TRACE(id);
    form.SetCheck(ID_UID_AUTO_READ, true);
    form.SetCheck(ID_MEMORY_AUTO_READ, true);
    Click(id);
    ExpectSelected(id);
    EXPECT_EQ(SetDevice().has(offset::FLAGS_B, flags_b::MEMORY_AUTO_READ), id == ID_MEMORY_AUTO_READ);
  }
}

TEST_F(WorkingRecordSequenceTest, TheSettingsOutsideTheRulesAreNamedInChinese) {
  const Translation chinese{QLocale(QStringLiteral("zh_CN"))};
  SettingsRecord held = MemoryReader(OtherKeys(), {1, 2, 3, 4, 5, 6});
  held[offset::FLAGS_A] &= static_cast<std::uint8_t>(~flags_a::RFID_AUTO_READ);
  held[offset::FLAGS_B] |= flags_b::DEC_OUTPUT;
  held[offset::RFID_CR] = 2;
  Read(held);
  EXPECT_EQ(Info(), QString::fromUtf8("读取配置成功；密码由其他密钥加密，已按读取原样保留；"
                                      "超出读卡器规则的设置：RFID 回车、十进制输出，将由“设置设备”更正"));
}

}  // namespace
}  // namespace cardsetup::testing

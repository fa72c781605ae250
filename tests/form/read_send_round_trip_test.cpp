// "Get Settings From Device" followed by "Set Device", with nothing typed in between, must leave
// the reader holding exactly what it held. Checked as a property over records the form itself can
// build (a seeded generator drives a second form through every check box, radio button, sentinel,
// number and password), plus the sealed factory record, records with bits no control owns, and a
// password sealed under another key.
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "form/record_mapping.h"
#include "reader_form_fixture.h"
#include "settings/hex_text.h"
#include "settings/password_seal.h"

namespace cardsetup::testing {
namespace {

constexpr std::uint32_t SEED = 20261215;
constexpr int GENERATED_RECORDS = 1000;

QString Q(const char* text) { return QString::fromLatin1(text); }

std::string Hex(const SettingsRecord& r) { return BytesToHex(r.bytes); }

// Builds records by setting up a form of its own at random and collecting it for the reader.
class RecordGenerator {
 public:
  explicit RecordGenerator(std::uint32_t seed) : random_(seed) {
    form_.SetMessageBox([](QWidget*, const QString&) {});  // a three-digit number is meant here
  }

  SettingsRecord Next() {
    for (int id : {ID_MAG_AUTO_READ, ID_RFID_AUTO_READ, ID_SOUND_ON, ID_RFID_CR, ID_TRACK1, ID_TRACK2, ID_TRACK3,
                   ID_CR_TRACK1, ID_CR_TRACK2, ID_CR_TRACK3, ID_CR_PACKAGE, ID_RFID_SS_ON, ID_RFID_ES_ON,
                   ID_DEC_OUTPUT, ID_KEY_DIVERSIFY, ID_REVERSE_OUTPUT, ID_ENCRYPTED, ID_OUTPUT_CHAR}) {
      form_.SetCheck(id, Chance(1, 2));
    }
    // One of the two radio buttons; now and then neither, as a read of a reader with neither leaves it.
    const int radio = Pick(0, 9);
    form_.SetCheck(ID_UID_AUTO_READ, radio < 5);
    form_.SetCheck(ID_MEMORY_AUTO_READ, radio >= 5 && radio < 9);

    form_.m_strCharDelay = Number();
    form_.m_strOutLength = Number();
    form_.m_strStartAddr = Number();
    form_.m_strBlocks = Number();
    form_.m_strPassword = Password();
    for (QString* sentinel : {&form_.m_strSS1, &form_.m_strSS2, &form_.m_strSS3, &form_.m_strES1, &form_.m_strES2,
                              &form_.m_strES3, &form_.m_strRfidSS, &form_.m_strRfidES}) {
      *sentinel = Sentinel();
    }
    form_.UpdateData(false);
    form_.UpdateData(true);
    SettingsRecord r;
    CollectForDevice(form_, r, TestKeys());
    return r;
  }

 private:
  bool Chance(int in, int of) { return Pick(1, of) <= in; }
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Mostly what fits the field, now and then a byte value of three digits; sometimes with leading
  // zeros or blanks, as a user may type them.
  QString Number() {
    const int value = Chance(1, 12) ? Pick(100, 255) : Pick(0, 99);
    switch (Pick(0, 3)) {
      case 0: return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0'));
      case 1: return QStringLiteral(" %1").arg(value);
      default: return QString::number(value);
    }
  }

  // Twelve hex digits of either case, a short one, one with a character that is no hex digit, or none.
  QString Password() {
    static const char digits[] = "0123456789ABCDEFabcdef";
    QString text;
    const int length = Chance(1, 8) ? Pick(0, 11) : 12;
    for (int i = 0; i < length; ++i) text += QLatin1Char(digits[Pick(0, 21)]);
    if (!text.isEmpty() && Chance(1, 10)) text[Pick(0, static_cast<int>(text.size()) - 1)] = u'x';
    return text;
  }

  // Empty, or a character a user can type: printable ASCII or printable Latin-1.
  QString Sentinel() {
    if (Chance(1, 8)) return QString();
    const int code = Chance(3, 4) ? Pick(0x20, 0x7E) : Pick(0xA0, 0xFF);
    return QString(QChar(static_cast<char16_t>(code)));
  }

  std::mt19937 random_;
  SetupForm form_;
};

class RoundTripTest : public FormFixture {
 protected:
  // Stores `held` on the reader, reads it onto the form and sends the form back. Returns false
  // when "Set Device" was refused because the reader's record shows a three-digit number in a
  // two-character field (the user is asked to shorten it first, and nothing is sent).
  bool ReadThenSend(const SettingsRecord& held) {
    reader.model().record = held;
    reader.model().lastReceivedRecord.reset();
    messages.clear();
    Click(ID_GET_SETTINGS);
    EXPECT_TRUE(Info() == Q(info_text::READ_SUCCESS) || Info() == Q(info_text::READ_SUCCESS_PASSWORD_KEPT))
        << Info().toStdString();
    Click(ID_SET_DEVICE);
    EXPECT_EQ(reader.model().record, held) << "held " << Hex(held) << "\nnow  " << Hex(reader.model().record);
    if (held[offset::CHAR_DELAY] >= 100 || held[offset::OUTPUT_LENGTH] >= 100) {
      EXPECT_FALSE(reader.model().lastReceivedRecord.has_value());
      EXPECT_EQ(messages, QStringList{QStringLiteral("Please enter no more than 2 characters.")});
      // The user shortens the number as asked, which leaves the next read as it would be.
      Type(ID_CHAR_DELAY, QStringLiteral("1"));
      Type(ID_OUT_LENGTH, QStringLiteral("1"));
      return false;
    }
    EXPECT_TRUE(reader.model().lastReceivedRecord.has_value()) << "no record was sent";
    EXPECT_EQ(Info(), Q(info_text::SETUP_SUCCESS));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
    return true;
  }
};

TEST_F(RoundTripTest, EveryRecordTheFormCanBuildComesBackUnchanged) {
  RecordGenerator generator(SEED);
  int sent = 0;
  int refused = 0;
  for (int i = 0; i < GENERATED_RECORDS; ++i) {
    const SettingsRecord held = generator.Next();
    SCOPED_TRACE("record " + std::to_string(i) + " of seed " + std::to_string(SEED) + ": " + Hex(held));
    (ReadThenSend(held) ? sent : refused)++;
    if (HasFailure()) break;
  }
  // Both kinds really occurred (the generator's proportions make each likely many times over).
  EXPECT_GT(sent, GENERATED_RECORDS / 2);
  EXPECT_GT(refused, 0);
  std::printf("round trip: %d records from seed %u: %d sent back unchanged, %d refused for a three-digit field\n",
              GENERATED_RECORDS, SEED, sent, refused);
}

TEST_F(RoundTripTest, FactoryRecordAndBitsNoControlOwnsComeBackUnchanged) {
  // The sealed factory record: UID reading, with the transport key sealed in the unused password.
  const SettingsRecord factory = SealedFactoryDefaults(TestKeys());
  EXPECT_TRUE(ReadThenSend(factory));

  // The reader the walk-through met: RFID only, "Encrypted", memory reading with a password,
  // "Reverse output", no RFID carriage return.
  SettingsRecord rfidOnly = factory;
  rfidOnly[offset::FLAGS_A] = flags_a::RFID_AUTO_READ | flags_a::ENCRYPTED;
  rfidOnly[offset::FLAGS_B] = flags_b::MEMORY_AUTO_READ | flags_b::REVERSE_OUTPUT;
  rfidOnly[offset::RFID_CR] = 0;
  const std::array<std::uint8_t, 6> password{0x4B, 0x65, 0x79, 0x21, 0x00, 0x9A};
  std::copy(password.begin(), password.end(), rfidOnly.bytes.begin() + offset::PASSWORD);
  SealPassword(rfidOnly, TestKeys());
  rfidOnly[offset::START_BLOCK] = 4;
  rfidOnly[offset::BLOCK_COUNT] = 2;
  rfidOnly[offset::TRACK_ENABLES] = 0;
  for (std::size_t i = offset::TRACK1_START; i <= offset::CR_FLAGS; ++i) rfidOnly[i] = 0;
  EXPECT_TRUE(ReadThenSend(rfidOnly));
  EXPECT_FALSE(Button(ID_MAG_AUTO_READ)->isChecked());
  EXPECT_FALSE(Button(ID_RFID_CR)->isChecked());
  EXPECT_TRUE(Button(ID_ENCRYPTED)->isChecked());
  EXPECT_TRUE(Button(ID_REVERSE_OUTPUT)->isChecked());
  EXPECT_EQ(Text(ID_PASSWORD), QStringLiteral("4B657921009A"));
  EXPECT_EQ(Edit(ID_PASSWORD)->echoMode(), QLineEdit::Password);

  // Bits and bytes no control owns keep what the reader gave them, in both modes.
  RecordGenerator generator(SEED + 1);
  for (int i = 0; i < 20; ++i) {
    SettingsRecord held = generator.Next();
    held[offset::FLAGS_A] |= 0x70;
    held[offset::TRACK_ENABLES] |= static_cast<std::uint8_t>(0x08 << (i % 5));
    held[offset::CR_FLAGS] |= static_cast<std::uint8_t>(0x10 << (i % 4));
    held[offset::RESERVED] = static_cast<std::uint8_t>(0xA5 + i);
    SCOPED_TRACE(Hex(held));
    ReadThenSend(held);
  }
}

TEST_F(RoundTripTest, APasswordSealedUnderAnotherKeyIsSentBackAsReadUntilOneIsTyped) {
  SealKeys other = TestKeys();
  other.deviceKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  SettingsRecord held = SealedFactoryDefaults(other);
  held[offset::FLAGS_B] = flags_b::MEMORY_AUTO_READ;
  held[offset::RFID_CR] = 0;
  Click(ID_MEMORY_AUTO_READ);
  Type(ID_PASSWORD, QStringLiteral("ABCDEF012345"));

  EXPECT_TRUE(ReadThenSend(held));
  EXPECT_EQ(Info(), Q(info_text::SETUP_SUCCESS));
  EXPECT_EQ(Text(ID_PASSWORD), QStringLiteral("ABCDEF012345"));  // the field keeps its text

  reader.model().lastReceivedRecord.reset();
  Click(ID_GET_SETTINGS);
  EXPECT_EQ(Info(), Q(info_text::READ_SUCCESS_PASSWORD_KEPT));

  // A password typed now is the one sent, sealed under our key.
  Type(ID_PASSWORD, QStringLiteral("00112233AABB"));
  Click(ID_SET_DEVICE);
  ASSERT_TRUE(reader.model().lastReceivedRecord.has_value());
  const auto opened = OpenSealedPassword(*reader.model().lastReceivedRecord, TestKeys());
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(*opened, (std::array<std::uint8_t, 6>{0x00, 0x11, 0x22, 0x33, 0xAA, 0xBB}));
}

}  // namespace
}  // namespace cardsetup::testing

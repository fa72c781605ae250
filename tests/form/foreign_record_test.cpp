// "Get Settings From Device" then "Set Device", with nothing typed, over arbitrary 26-byte records,
// whatever wrote them: a record that keeps the record rules comes back exactly as read; one that
// breaks them is shown as read, named in the read's message, and sent as the rules correct it.
// Before each read the form is filled from another random record, so that no control left as an
// earlier reader had it can pass for what this one holds.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "form/typing_limit.h"
#include "reader_form_fixture.h"
#include "settings/hex_text.h"
#include "settings/password_seal.h"
#include "settings/record_rules.h"
#include "settings/setting_table.h"

namespace cardsetup::testing {
namespace {

constexpr std::uint32_t SEED_KEEPING = 20260412;
constexpr std::uint32_t SEED_BREAKING = 20260413;
constexpr int RECORDS = 1000;

std::string Hex(const SettingsRecord& r) { return BytesToHex(r.bytes); }

// Where the form shows each byte, written out from the form's controls apart from the settings
// table. "Memory Auto-Read(Hex Data Values)" shows only while "UID Auto-Read" is off.
struct CheckAt {
  int id;
  std::size_t at;
  std::uint8_t mask;
};
const CheckAt CHECKS[] = {
    {ID_MAG_AUTO_READ, 0, 0x01}, {ID_RFID_AUTO_READ, 0, 0x02},    {ID_SOUND_ON, 0, 0x04},
    {ID_KEY_DIVERSIFY, 0, 0x08}, {ID_ENCRYPTED, 0, 0x80},         {ID_UID_AUTO_READ, 1, 0x01},
    {ID_MEMORY_AUTO_READ, 1, 0x02}, {ID_RFID_SS_ON, 1, 0x04},     {ID_RFID_ES_ON, 1, 0x08},
    {ID_RFID_CR, 1, 0x10},       {ID_DEC_OUTPUT, 1, 0x20},        {ID_OUTPUT_CHAR, 1, 0x40},
    {ID_REVERSE_OUTPUT, 1, 0x80}, {ID_TRACK1, 13, 0x01},          {ID_TRACK2, 13, 0x02},
    {ID_TRACK3, 13, 0x04},       {ID_CR_PACKAGE, 20, 0x01},       {ID_CR_TRACK1, 20, 0x02},
    {ID_CR_TRACK2, 20, 0x04},    {ID_CR_TRACK3, 20, 0x08},
};

enum class Shown { Number, Padded, Character };
struct FieldAt {
  int id;
  std::size_t at;
  Shown how;
};
const FieldAt FIELDS[] = {
    {ID_CHAR_DELAY, 21, Shown::Number},  {ID_START_BLOCK, 11, Shown::Padded}, {ID_BLOCK_COUNT, 12, Shown::Padded},
    {ID_TRACK1_SS, 14, Shown::Character}, {ID_TRACK2_SS, 15, Shown::Character}, {ID_TRACK3_SS, 16, Shown::Character},
    {ID_TRACK1_ES, 17, Shown::Character}, {ID_TRACK2_ES, 18, Shown::Character}, {ID_TRACK3_ES, 19, Shown::Character},
    {ID_RFID_SS, 2, Shown::Character},    {ID_RFID_ES, 3, Shown::Character},    {ID_OUT_LENGTH, 24, Shown::Number},
};

bool CheckedFor(const SettingsRecord& r, const CheckAt& check) {
  if (check.id == ID_MEMORY_AUTO_READ && r.has(1, 0x01)) return false;
  return r.has(check.at, check.mask);
}

QString TextFor(const SettingsRecord& r, const FieldAt& field) {
  const std::uint8_t b = r[field.at];
  switch (field.how) {
    case Shown::Number: return QString::number(b);
    case Shown::Padded: return QStringLiteral("%1").arg(b, 4, 10, QLatin1Char('0'));
    case Shown::Character: return b == 0 ? QString() : QString(QChar(char16_t{b}));
  }
  return {};
}

// Random records that keep the record rules (random bytes, corrected) or break them (random
// bytes, or corrected with one bit flipped). Most have a character delay and output length that
// fit their two-character fields; some carry a password sealed under the form's own key, so that
// it opens.
class ArbitraryRecords {
 public:
  explicit ArbitraryRecords(std::uint32_t seed) : random_(seed) {}

  SettingsRecord Next(bool keepingRules) {
    SettingsRecord r;
    do {
      for (std::uint8_t& b : r.bytes) b = Byte();
      if (keepingRules || Pick(0, 1) == 1) ApplyRecordRules(r);
      if (!keepingRules) r[Pick(0, RECORD_SIZE - 1)] ^= static_cast<std::uint8_t>(1u << Pick(0, 7));
    } while (KeepsRecordRules(r) != keepingRules);
    // Neither the numbers nor the password depend on another setting: the record stays as it was
    // against the rules.
    if (Pick(1, 4) > 1) {
      r[offset::CHAR_DELAY] %= 100;
      r[offset::OUTPUT_LENGTH] %= 100;
    }
    if (Pick(1, 4) == 1) {
      for (std::size_t i = 0; i < PASSWORD_SIZE; ++i) r[offset::PASSWORD + i] = Byte();
      SealPassword(r, TestKeys());
    }
    return r;
  }

  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(Pick(0, 255)); }

 private:
  std::mt19937 random_;
};

class ForeignRecordTest : public FormFixture {
 protected:
  // Puts `other` on every control without the form's mapping: any checks, both radio buttons
  // included, texts that fit their fields (so that the read is not refused), and enabled states
  // at random.
  void FillFrom(const SettingsRecord& other, ArbitraryRecords& random) {
    for (const CheckAt& check : CHECKS) form.SetCheck(check.id, other.has(check.at, check.mask));
    for (const FieldAt& field : FIELDS) {
      SettingsRecord fitting = other;
      fitting[offset::CHAR_DELAY] %= 100;
      fitting[offset::OUTPUT_LENGTH] %= 100;
      TypingLimit::SetTextUncut(Edit(field.id), TextFor(fitting, field));
    }
    TypingLimit::SetTextUncut(Edit(ID_PASSWORD), QString::fromStdString(Hex(other)).mid(2 * offset::PASSWORD, 12));
    for (const auto& [id, enabled] : EnabledForChecks(form)) form.EnableItem(id, random.Pick(0, 1) == 1);
  }

  void ExpectShows(const SettingsRecord& held) {
    for (const CheckAt& check : CHECKS) EXPECT_EQ(Button(check.id)->isChecked(), CheckedFor(held, check)) << check.id;
    for (const FieldAt& field : FIELDS) EXPECT_EQ(Text(field.id), TextFor(held, field)) << field.id;
    ExpectEnabledForChecks(form);
  }

  // The read's message: the password kept when it did not open, then every setting whose bits the
  // rules change, by its form label.
  static QString ReadMessage(const SettingsRecord& held, const SettingsRecord& corrected) {
    const bool memory = held.has(1, 0x02) && !held.has(1, 0x01);
    QString message = memory && !OpenSealedPassword(held, TestKeys())
                          ? QStringLiteral("Read Configuration Success; password sealed under another key, kept as read")
                          : QStringLiteral("Read Configuration Success");
    QStringList names;
    for (const Setting& setting : SettingTable()) {
      if (OwnedBitsDiffer(held, corrected, setting)) names << QString::fromLatin1(setting.label);
    }
    if (names.isEmpty()) return message;
    return message + QStringLiteral("; settings outside the reader's rules: ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(", corrected by Set Device");
  }

  struct Tally {
    int sent = 0;
    int refused = 0;  // a three-digit delay or output length: the user is asked to shorten it
    int passwordsShown = 0;
  };

  // Fills the form from another record, reads `held`, checks what the form shows and says, sends
  // the form back and checks that the reader received `expected`.
  void ReadThenSend(const SettingsRecord& held, const SettingsRecord& expected, ArbitraryRecords& random,
                    Tally& tally) {
    FillFrom(random.Next(random.Pick(0, 1) == 1), random);

    reader.model().record = held;
    reader.model().lastReceivedRecord.reset();
    messages.clear();
    Click(ID_GET_SETTINGS);
    ExpectShows(held);
    EXPECT_EQ(Info(), ReadMessage(held, expected));
    if (Button(ID_MEMORY_AUTO_READ)->isChecked() && OpenSealedPassword(held, TestKeys())) ++tally.passwordsShown;

    Click(ID_SET_DEVICE);
    if (held[offset::CHAR_DELAY] >= 100 || held[offset::OUTPUT_LENGTH] >= 100) {
      EXPECT_FALSE(reader.model().lastReceivedRecord.has_value());
      EXPECT_EQ(messages, QStringList{QStringLiteral("Please enter no more than 2 characters.")});
      ++tally.refused;
      return;
    }
    ASSERT_TRUE(reader.model().lastReceivedRecord.has_value()) << messages.join('|').toStdString();
    EXPECT_EQ(Hex(*reader.model().lastReceivedRecord), Hex(expected));
    EXPECT_EQ(Info(), QStringLiteral("Setup Device Success"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    ++tally.sent;
  }

  void Run(bool keepingRules, std::uint32_t seed) {
    ArbitraryRecords random(seed);
    Tally tally;
    for (int n = 0; n < RECORDS && !HasFailure(); ++n) {
      const SettingsRecord held = random.Next(keepingRules);
      SCOPED_TRACE("record " + std::to_string(n) + " of seed " + std::to_string(seed) + ": " + Hex(held));
      // What the form could have sent comes back as read; anything else as the rules correct it.
      SettingsRecord expected = held;
      ASSERT_EQ(ApplyRecordRules(expected).empty(), keepingRules);
      ReadThenSend(held, keepingRules ? held : expected, random, tally);
    }
    if (HasFailure()) return;
    // Each branch above was taken, so none passed untried.
    EXPECT_GT(tally.sent, 0);
    EXPECT_GT(tally.refused, 0);
    EXPECT_GT(tally.passwordsShown, 0);
    std::printf("%d records %s the rules from seed %u: %d sent, %d refused for a three-digit field, "
                "%d passwords opened and shown\n",
                RECORDS, keepingRules ? "keeping" : "breaking", seed, tally.sent, tally.refused, tally.passwordsShown);
  }
};

TEST_F(ForeignRecordTest, ARecordKeepingTheRulesComesBackExactlyAsRead) { Run(true, SEED_KEEPING); }

TEST_F(ForeignRecordTest, ARecordBreakingTheRulesIsNamedAndSentCorrected) { Run(false, SEED_BREAKING); }

}  // namespace
}  // namespace cardsetup::testing

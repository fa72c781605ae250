// Odd text in every one of the fourteen bound fields, typed as a user would: empty, too long,
// signs, blanks and characters beyond ASCII. "Set Device" and "Save Settings to file" must each
// give a record that differs from a reference record only in that field's bytes, and there by
// exactly what the text conversions make of the field's text; or, for a text longer than the
// field allows, a number field holding anything but a number from 0 to 255 or a password that is
// neither 12 hex digits nor empty, the field's message with nothing sent and nothing saved.
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "form/text_conversions.h"
#include "form/typing_limit.h"
#include "reader_form_fixture.h"
#include "settings/password_seal.h"
#include "settings/settings_file.h"

namespace cardsetup::testing {
namespace {

constexpr int NO_LIMIT = 0;

struct Field {
  int id;
  const char* name;
  int limit;
  QString reference;  // the text the field holds in the reference record
};

// The fourteen bound fields in exchange order, with a reference text unlike the initial one
// wherever that makes a change visible.
const std::vector<Field>& Fields() {
  static const std::vector<Field> fields = {
      {ID_CHAR_DELAY, "Character Delay", 2, "4"},
      {ID_START_BLOCK, "start block", NO_LIMIT, "0008"},
      {ID_BLOCK_COUNT, "block count", NO_LIMIT, "0002"},
      {ID_PASSWORD, "password", 12, "0123456789AB"},
      {ID_TRACK1_SS, "track 1 SS", 1, "%"},
      {ID_TRACK2_SS, "track 2 SS", 1, ";"},
      {ID_TRACK3_SS, "track 3 SS", 1, "+"},
      {ID_TRACK1_ES, "track 1 ES", 1, "?"},
      {ID_TRACK2_ES, "track 2 ES", 1, "?"},
      {ID_TRACK3_ES, "track 3 ES", 1, "?"},
      {ID_INFO, "information line", NO_LIMIT, ""},
      {ID_RFID_ES, "RFID ES", 1, ">"},
      {ID_RFID_SS, "RFID SS", 1, "<"},
      {ID_OUT_LENGTH, "Out Length", 2, "32"},
  };
  return fields;
}

// The number message names its field by the label beside it.
QString NumberMessage(int id) {
  const std::map<int, QString> labels = {{ID_CHAR_DELAY, QStringLiteral("Character Delay (100ms)")},
                                         {ID_START_BLOCK, QStringLiteral("Start Read Address")},
                                         {ID_BLOCK_COUNT, QStringLiteral("Blocks to Read")},
                                         {ID_OUT_LENGTH, QStringLiteral("Out Length")}};
  return labels.at(id) + QStringLiteral(": please enter a number from 0 to 255.");
}

struct Input {
  const char* name;
  QString text;
};

const std::vector<Input>& Inputs() {
  static const std::vector<Input> inputs = {
      {"empty", ""},
      {"too long", "1234567890123456"},
      {"minus one", "-1"},
      {"plus", "+9"},
      {"sign alone", "-"},
      {"blank", " "},
      {"blank before a digit", " 7"},
      {"digit then blank", "5 "},
      {"e acute", QString::fromUtf8("é")},
      {"han", QString::fromUtf8("中")},
      {"emoji", QString::fromUtf8("😀")},
      {"mixed", QString::fromUtf8("é9中😀1")},
      {"long number", "99999999999"},
      {"letter O for zero", "1O"},
      {"above a byte", "300"},
      {"leading zeros", "0044"},
  };
  return inputs;
}

// The characters of a text, each as its own string (a character outside the basic plane is two
// UTF-16 units).
std::vector<QString> Characters(const QString& text) {
  std::vector<QString> characters;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    characters.push_back(text.mid(i, pair ? 2 : 1));
    if (pair) ++i;
  }
  return characters;
}

// What a field that refuses typing beyond its limit holds after `text` was typed into it: as many
// whole characters as fit (a character outside the basic plane takes two of the limit's places).
QString Fitted(const QString& text, int limit) {
  if (limit == NO_LIMIT) return text;
  QString kept;
  for (const QString& one : Characters(text)) {
    if (kept.size() + one.size() > limit) break;
    kept += one;
  }
  return kept;
}

bool IsNumberField(int id) {
  return id == ID_CHAR_DELAY || id == ID_START_BLOCK || id == ID_BLOCK_COUNT || id == ID_OUT_LENGTH;
}

// What a number field accepts: digits from 0 to 255, blanks around them and leading zeros allowed.
bool IsPlainByteNumber(const QString& text) {
  static const QRegularExpression plain(QStringLiteral("^[ \\t]*([0-9]+)[ \\t]*$"));
  const QRegularExpressionMatch match = plain.match(text);
  return match.hasMatch() && match.captured(1).toULongLong() <= 255;
}

// What the password field accepts while memory reading is selected: 12 hex digits, or nothing.
bool IsPasswordText(const QString& text) {
  static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{12}$"));
  return text.isEmpty() || hex.match(text).hasMatch();
}

// The message an action refuses a field's text with, or none when it takes it.
QString Refusal(int id, const QString& text) {
  if (IsNumberField(id) && !IsPlainByteNumber(text)) return NumberMessage(id);
  if (id == ID_PASSWORD && !IsPasswordText(text)) return QStringLiteral("Password: please enter 12 hex digits.");
  return {};
}

// The record bytes a field's text stands for, by the text conversions alone.
void ApplyField(SettingsRecord& r, int id, const QString& text, bool forDevice) {
  switch (id) {
    case ID_CHAR_DELAY: r[offset::CHAR_DELAY] = NumberFromText(text); break;
    case ID_START_BLOCK: r[offset::START_BLOCK] = NumberFromText(text); break;
    case ID_BLOCK_COUNT: r[offset::BLOCK_COUNT] = NumberFromText(text); break;
    case ID_PASSWORD: {
      SettingsRecord plain;
      if (text.isEmpty()) {
        std::fill_n(plain.data() + offset::PASSWORD, PASSWORD_SIZE, 0x20);
      } else {
        HexToBytes(text, 2 * PASSWORD_SIZE, plain.data() + offset::PASSWORD);
      }
      SealPassword(plain, TestKeys());
      std::copy_n(plain.data() + offset::PASSWORD, PASSWORD_SIZE, r.data() + offset::PASSWORD);
      r[offset::PASSWORD_TAIL] = plain[offset::PASSWORD_TAIL];
      r[offset::PASSWORD_TAIL + 1] = plain[offset::PASSWORD_TAIL + 1];
      break;
    }
    case ID_TRACK1_SS: r[offset::TRACK1_START] = CharFromText(text); break;
    case ID_TRACK2_SS: r[offset::TRACK2_START] = CharFromText(text); break;
    case ID_TRACK3_SS: r[offset::TRACK3_START] = CharFromText(text); break;
    case ID_TRACK1_ES: r[offset::TRACK1_END] = CharFromText(text); break;
    case ID_TRACK2_ES: r[offset::TRACK2_END] = CharFromText(text); break;
    case ID_TRACK3_ES: r[offset::TRACK3_END] = CharFromText(text); break;
    case ID_INFO: break;  // the outcome replaces it; it is not part of the record
    case ID_RFID_ES: r[offset::RFID_END_SENTINEL] = CharFromText(text); break;
    case ID_RFID_SS: r[offset::RFID_START_SENTINEL] = CharFromText(text); break;
    case ID_OUT_LENGTH:
      if (forDevice) r[offset::OUTPUT_LENGTH] = NumberFromText(text);
      break;
    default: ADD_FAILURE() << "no such field " << id;
  }
}

class FieldInputFaultTest : public FormFixture {
 protected:
  // Every field in use: memory auto-read (start block, block count, password), both RFID
  // sentinels, and magnetic auto-read (the six track sentinels); every field holds its reference.
  void UseEveryField() {
    Click(ID_MEMORY_AUTO_READ);
    SetChecked(ID_RFID_SS_ON, true);
    SetChecked(ID_RFID_ES_ON, true);
    for (const Field& f : Fields()) ASSERT_TRUE(Edit(f.id)->isEnabled()) << f.name;
    for (const Field& f : Fields()) TypeText(f.id, f.reference);
  }

  // Types each character as one key press; characters beyond ASCII come as text, as from an
  // input method, a character outside the basic plane in one piece.
  void TypeText(int id, const QString& text) {
    QLineEdit* edit = Edit(id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QString& one : Characters(text)) {
      if (one.size() == 1 && one[0].unicode() < 0x80) {
        QTest::keyClick(edit, one[0].toLatin1());
      } else {
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, one, Qt::NoModifier);
      }
    }
  }

  std::optional<SettingsRecord> SetDevice() {
    reader.model().lastReceivedRecord.reset();
    Click(ID_SET_DEVICE);
    return reader.model().lastReceivedRecord;
  }

  QByteArray FileBytes() const {
    QFile file(QString::fromStdString(SettingsPath()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

  std::optional<SettingsRecord> Save() {
    QFile::remove(QString::fromStdString(SettingsPath()));
    Click(ID_SAVE_SETTINGS);
    const QByteArray text = FileBytes();
    if (text.size() != static_cast<qsizetype>(SETTINGS_FILE_SIZE)) return std::nullopt;
    const QByteArray bytes = QByteArray::fromHex(text.mid(10, 2 * RECORD_SIZE));
    SettingsRecord r;
    std::copy_n(bytes.constData(), RECORD_SIZE, reinterpret_cast<char*>(r.data()));
    return r;
  }
};

TEST_F(FieldInputFaultTest, TypedTextGivesTheRecordTheConversionsSay) {
  UseEveryField();
  const std::optional<SettingsRecord> deviceReference = SetDevice();
  const std::optional<SettingsRecord> fileReference = Save();
  ASSERT_TRUE(deviceReference && fileReference);
  ASSERT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();

  for (const Field& field : Fields()) {
    for (const Input& input : Inputs()) {
      SCOPED_TRACE(std::string(field.name) + " <- " + input.name);
      TypeText(field.id, input.text);
      const QString shown = Fitted(input.text, field.limit);
      EXPECT_EQ(Text(field.id), shown);

      if (const QString refusal = Refusal(field.id, shown); !refusal.isEmpty()) {
        // Not a number from 0 to 255, or not a password: the field's message and focus; nothing
        // sent, nothing saved.
        Type(ID_INFO, QStringLiteral("before"));
        EXPECT_FALSE(SetDevice().has_value());
        EXPECT_FALSE(Save().has_value());
        EXPECT_EQ(messages, QStringList(2, refusal));
        EXPECT_EQ(Info(), QStringLiteral("before"));
        EXPECT_EQ(form.focusWidget(), Edit(field.id));
        EXPECT_EQ(Edit(field.id)->selectedText(), shown);
        EXPECT_EQ(Text(field.id), shown);
        messages.clear();
        TypeText(field.id, field.reference);
        continue;
      }
      const std::optional<SettingsRecord> sent = SetDevice();
      EXPECT_EQ(Info(), QString::fromLatin1(info_text::SETUP_SUCCESS));
      const std::optional<SettingsRecord> saved = Save();
      EXPECT_EQ(Info(), QString::fromLatin1(info_text::SAVED));
      EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
      messages.clear();

      SettingsRecord expectedSent = *deviceReference;
      ApplyField(expectedSent, field.id, shown, true);
      SettingsRecord expectedSaved = *fileReference;
      ApplyField(expectedSaved, field.id, shown, false);
      ASSERT_TRUE(sent.has_value());
      EXPECT_EQ(*sent, expectedSent);
      ASSERT_TRUE(saved.has_value());
      EXPECT_EQ(*saved, expectedSaved);
      // The field keeps what was typed (the information line shows the outcome instead).
      EXPECT_EQ(Text(field.id), field.id == ID_INFO ? Info() : shown);

      TypeText(field.id, field.reference);
    }
  }
  EXPECT_EQ(reader.openHandles(), 0u);
}

// Text longer than a field allows cannot be typed, but the program puts such text there (a value
// read from the reader). Both actions then refuse with the field's message and change nothing.
TEST_F(FieldInputFaultTest, OverLongTextIsRefusedWithTheFieldsMessage) {
  UseEveryField();
  ASSERT_TRUE(SetDevice().has_value());
  Click(ID_SAVE_SETTINGS);
  const QByteArray savedBefore = FileBytes();
  ASSERT_EQ(savedBefore.size(), static_cast<qsizetype>(SETTINGS_FILE_SIZE));
  const QString infoBefore = Info();

  for (const Field& field : Fields()) {
    if (field.limit == NO_LIMIT) continue;
    for (const QString& tooLong : {QString(field.limit + 1, u'7'), QString::fromUtf8("中").repeated(field.limit + 1),
                                   QString::fromUtf8("😀").repeated(field.limit)}) {
      SCOPED_TRACE(std::string(field.name) + " holding \"" + tooLong.toStdString() + "\"");
      TypingLimit::SetTextUncut(Edit(field.id), tooLong);
      const QString expectedMessage = QStringLiteral("Please enter no more than %1 characters.").arg(field.limit);
      const std::size_t reportsBefore = reader.writtenReports().size();

      EXPECT_FALSE(SetDevice().has_value());
      // The fields are read before the reader is spoken to: nothing went out.
      EXPECT_EQ(reader.writtenReports().size(), reportsBefore);
      EXPECT_EQ(messages, QStringList{expectedMessage});
      EXPECT_EQ(form.focusWidget(), Edit(field.id));

      Click(ID_SAVE_SETTINGS);
      EXPECT_EQ(FileBytes(), savedBefore);
      EXPECT_EQ(messages, (QStringList{expectedMessage, expectedMessage}));
      EXPECT_EQ(Info(), infoBefore);
      EXPECT_EQ(Text(field.id), tooLong);  // the text stays for the user to mend
      EXPECT_TRUE(Button(ID_SET_DEVICE)->isEnabled());
      messages.clear();

      TypeText(field.id, field.reference);
    }
  }
  EXPECT_EQ(reader.openHandles(), 0u);
}

}  // namespace
}  // namespace cardsetup::testing

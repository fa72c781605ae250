// The transfer between the form's bound edit fields and its member strings, and the checks of
// their texts before an action collects them.
#include <QCoreApplication>
#include <QLineEdit>

#include "form/enable_rules.h"
#include "form/setup_form.h"
#include "form/text_conversions.h"
#include "form/typing_limit.h"
#include "settings/secret_wipe.h"

namespace cardsetup {

namespace {

inline constexpr int NO_LIMIT = 0;

// What an action asks of a field's text before it collects the record.
enum class Content {
  Any,
  Number,    // a number from 0 to 255
  Password,  // 12 hex digits or nothing, while memory reading is selected (the only mode that collects it)
};

struct FieldBinding {
  int id;
  QString SetupForm::*member;
  int maxChars;
  Content content = Content::Any;
  // A number field names itself in its message by the label beside it (as the template has it,
  // translated in the form's context).
  const char* numberLabel = nullptr;
};

// In exchange order.
constexpr FieldBinding BINDINGS[] = {
    {ID_CHAR_DELAY, &SetupForm::m_strCharDelay, 2, Content::Number, "Character Delay (100ms)"},
    {ID_START_BLOCK, &SetupForm::m_strStartAddr, NO_LIMIT, Content::Number, "Start Read Address:"},
    {ID_BLOCK_COUNT, &SetupForm::m_strBlocks, NO_LIMIT, Content::Number, "Blocks to Read:"},
    {ID_PASSWORD, &SetupForm::m_strPassword, PASSWORD_HEX_DIGITS, Content::Password},
    {ID_TRACK1_SS, &SetupForm::m_strSS1, 1},
    {ID_TRACK2_SS, &SetupForm::m_strSS2, 1},
    {ID_TRACK3_SS, &SetupForm::m_strSS3, 1},
    {ID_TRACK1_ES, &SetupForm::m_strES1, 1},
    {ID_TRACK2_ES, &SetupForm::m_strES2, 1},
    {ID_TRACK3_ES, &SetupForm::m_strES3, 1},
    {ID_INFO, &SetupForm::m_strInfo, NO_LIMIT},
    {ID_RFID_ES, &SetupForm::m_strRfidES, 1},
    {ID_RFID_SS, &SetupForm::m_strRfidSS, 1},
    {ID_OUT_LENGTH, &SetupForm::m_strOutLength, 2, Content::Number, "Out Length:"},
};

// A label as a field's name: without the colon (either width) and spaces that end it.
QString FieldName(const char* label) {
  QString name = QCoreApplication::translate("cardsetup::SetupForm", label).trimmed();
  while (name.endsWith(u':') || name.endsWith(u'\uFF1A')) name = name.chopped(1).trimmed();
  return name;
}

}  // namespace

void SetupForm::LimitFields() {
  for (const FieldBinding& binding : BINDINGS) {
    if (binding.maxChars != NO_LIMIT) {
      new TypingLimit(m_controls->Edit(binding.id), binding.maxChars);
    }
  }
}

bool SetupForm::UpdateData(bool toMembers) {
  if (!toMembers) {
    for (const FieldBinding& binding : BINDINGS) {
      QLineEdit* edit = m_controls->Edit(binding.id);
      // Unchanged fields are left alone, so their cursor and selection stay where they were.
      if (edit->text() != this->*binding.member) {
        TypingLimit::SetTextUncut(edit, this->*binding.member);
      }
    }
    return true;
  }

  const std::optional<TooLong> tooLong = ReadFields();
  if (!tooLong) {
    return true;
  }
  if (m_quietReads > 0) {
    return false;
  }
  m_messageBox(this, tr("Please enter no more than %1 characters.").arg(tooLong->limit));
  SelectField(tooLong->id);
  return false;
}

std::optional<SetupForm::TooLong> SetupForm::ReadFields() {
  std::optional<TooLong> tooLong;
  for (const FieldBinding& binding : BINDINGS) {
    const QString text = m_controls->Edit(binding.id)->text();
    // A password the field no longer holds is wiped where this form alone still held it.
    if (binding.content == Content::Password && text != this->*binding.member) WipeSecret(this->*binding.member);
    this->*binding.member = text;
    if (!tooLong && binding.maxChars != NO_LIMIT && text.size() > binding.maxChars) {
      tooLong = TooLong{binding.id, binding.maxChars};
    }
  }
  return tooLong;
}

bool SetupForm::CheckFieldContents() {
  const bool passwordCollected = KeptOn(*m_controls, SettingId::MemoryAutoRead);
  for (const FieldBinding& binding : BINDINGS) {
    const QString& text = this->*binding.member;
    QString message;
    if (binding.content == Content::Number && !IsByteNumberText(text)) {
      message = tr("%1: please enter a number from 0 to 255.").arg(FieldName(binding.numberLabel));
    } else if (binding.content == Content::Password && passwordCollected && !text.isEmpty() &&
               !IsHexDigitsText(text, PASSWORD_HEX_DIGITS)) {
      message = tr("Password: please enter 12 hex digits.");
    }
    if (!message.isEmpty()) {
      m_messageBox(this, message);
      SelectField(binding.id);
      return false;
    }
  }
  return true;
}

void SetupForm::SelectField(int id) {
  QLineEdit* edit = m_controls->Edit(id);
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

}  // namespace cardsetup

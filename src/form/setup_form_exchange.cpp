// The transfer between the form's bound edit fields and its member strings.
#include <QCoreApplication>
#include <QLineEdit>

#include "form/setup_form.h"
#include "form/text_conversions.h"
#include "form/typing_limit.h"

namespace cardsetup {

namespace {

inline constexpr int NO_LIMIT = 0;

struct FieldBinding {
  int id;
  QString SetupForm::*member;
  int maxChars;
  // A number field (0 to 255) names itself in its message by the label beside it (as the
  // template has it, translated in the form's context).
  const char* numberLabel = nullptr;
};

// In exchange order.
constexpr FieldBinding BINDINGS[] = {
    {ID_CHAR_DELAY, &SetupForm::m_strCharDelay, 2, "Character Delay (100ms)"},
    {ID_START_BLOCK, &SetupForm::m_strStartAddr, NO_LIMIT, "Start Read Address:"},
    {ID_BLOCK_COUNT, &SetupForm::m_strBlocks, NO_LIMIT, "Blocks to Read:"},
    {ID_PASSWORD, &SetupForm::m_strPassword, 12},
    {ID_TRACK1_SS, &SetupForm::m_strSS1, 1},
    {ID_TRACK2_SS, &SetupForm::m_strSS2, 1},
    {ID_TRACK3_SS, &SetupForm::m_strSS3, 1},
    {ID_TRACK1_ES, &SetupForm::m_strES1, 1},
    {ID_TRACK2_ES, &SetupForm::m_strES2, 1},
    {ID_TRACK3_ES, &SetupForm::m_strES3, 1},
    {ID_INFO, &SetupForm::m_strInfo, NO_LIMIT},
    {ID_RFID_ES, &SetupForm::m_strRfidES, 1},
    {ID_RFID_SS, &SetupForm::m_strRfidSS, 1},
    {ID_OUT_LENGTH, &SetupForm::m_strOutLength, 2, "Out Length:"},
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
    this->*binding.member = text;
    if (!tooLong && binding.maxChars != NO_LIMIT && text.size() > binding.maxChars) {
      tooLong = TooLong{binding.id, binding.maxChars};
    }
  }
  return tooLong;
}

bool SetupForm::CheckNumberFields() {
  for (const FieldBinding& binding : BINDINGS) {
    if (binding.numberLabel != nullptr && !IsByteNumberText(this->*binding.member)) {
      m_messageBox(this, tr("%1: please enter a number from 0 to 255.").arg(FieldName(binding.numberLabel)));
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

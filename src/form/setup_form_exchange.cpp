// The transfer between the form's bound edit fields and its member strings.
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
  bool number = false;  // holds a number from 0 to 255
};

// In exchange order.
constexpr FieldBinding BINDINGS[] = {
    {ID_CHAR_DELAY, &SetupForm::m_strCharDelay, 2, true},
    {ID_START_BLOCK, &SetupForm::m_strStartAddr, NO_LIMIT, true},
    {ID_BLOCK_COUNT, &SetupForm::m_strBlocks, NO_LIMIT, true},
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
    {ID_OUT_LENGTH, &SetupForm::m_strOutLength, 2, true},
};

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

  const FieldBinding* tooLong = nullptr;
  for (const FieldBinding& binding : BINDINGS) {
    const QString text = m_controls->Edit(binding.id)->text();
    this->*binding.member = text;
    if (tooLong == nullptr && binding.maxChars != NO_LIMIT && text.size() > binding.maxChars) {
      tooLong = &binding;
    }
  }
  if (tooLong == nullptr) {
    return true;
  }
  m_messageBox(this, tr("Please enter no more than %1 characters.").arg(tooLong->maxChars));
  SelectField(tooLong->id);
  return false;
}

bool SetupForm::CheckNumberFields() {
  for (const FieldBinding& binding : BINDINGS) {
    if (binding.number && !IsByteNumberText(this->*binding.member)) {
      m_messageBox(this, tr("Please enter a number from 0 to 255."));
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

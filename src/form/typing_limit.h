// Limits what the user can type or paste into an edit field to a number of characters, without
// cutting text that the program puts there (a value read from the reader may be longer).
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace cardsetup {

class TypingLimit : public QValidator {
  Q_OBJECT

 public:
  // Installs itself as the edit field's validator; the field owns it.
  TypingLimit(QLineEdit* edit, int maxChars);

  int MaxChars() const { return m_maxChars; }

  // Typing that would make the text longer than the limit keeps only what fits of the new
  // characters and is refused when none fit. Deleting is always allowed, also from a text that
  // is already longer than the limit.
  State validate(QString& input, int& pos) const override;

  // Puts text into the field as the program: never cut, whatever the field's limit.
  static void SetTextUncut(QLineEdit* edit, const QString& text);

 private:
  int m_maxChars;
  QString m_last;  // the field's text before the change being validated
  bool m_programWrite = false;
};

}  // namespace cardsetup

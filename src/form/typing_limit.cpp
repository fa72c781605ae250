#include "form/typing_limit.h"

#include <algorithm>

#include <QLineEdit>

namespace cardsetup {

TypingLimit::TypingLimit(QLineEdit* edit, int maxChars) : QValidator(edit), m_maxChars(maxChars), m_last(edit->text()) {
  connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_last = text; });
  edit->setValidator(this);
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const {
  if (m_programWrite || input.size() <= m_maxChars) {
    return Acceptable;
  }
  if (input == m_last || input.size() < m_last.size()) {
    return Intermediate;  // an over-long text set by the program, as it is or shortened
  }
  // The text grew beyond the limit: find what was inserted (and what it replaced) by the
  // unchanged start and end, and keep as many inserted characters as there is room for.
  const qsizetype shorter = std::min(input.size(), m_last.size());
  qsizetype prefix = 0;
  while (prefix < shorter && input[prefix] == m_last[prefix]) {
    ++prefix;
  }
  qsizetype suffix = 0;
  while (suffix < shorter - prefix && input[input.size() - 1 - suffix] == m_last[m_last.size() - 1 - suffix]) {
    ++suffix;
  }
  const qsizetype room = m_maxChars - (prefix + suffix);
  const qsizetype inserted = input.size() - prefix - suffix;
  qsizetype kept = std::min(room, inserted);
  // A character outside the basic plane takes two places: keep it whole or not at all.
  if (kept > 0 && kept < inserted && input[prefix + kept - 1].isHighSurrogate()) {
    --kept;
  }
  if (kept <= 0) {
    return Invalid;
  }
  input = input.left(prefix) + input.mid(prefix, kept) + input.right(suffix);
  pos = static_cast<int>(prefix + kept);
  return Acceptable;
}

void TypingLimit::SetTextUncut(QLineEdit* edit, const QString& text) {
  // const_cast: the validator is owned by the field and was created non-const by us.
  auto* limit = const_cast<TypingLimit*>(qobject_cast<const TypingLimit*>(edit->validator()));
  if (limit != nullptr) {
    limit->m_programWrite = true;
  }
  edit->setText(text);
  if (limit != nullptr) {
    limit->m_programWrite = false;
  }
}

}  // namespace cardsetup

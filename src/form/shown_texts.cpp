#include "form/shown_texts.h"

#include <algorithm>

namespace cardsetup {

QString CardQString(const SecretText& text) { return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())); }

void WipeQString(QString& text) {
  // Writing into a shared string would copy it first and overwrite only the copy.
  if (text.isDetached()) std::fill(text.data(), text.data() + text.size(), QChar(u'\0'));
  text.clear();
}

QString ShownTexts::Keep(QString text) {
  kept_.append(text);
  return text;
}

void ShownTexts::Wipe() {
  for (QString& text : kept_) WipeQString(text);
  kept_.clear();
}

}  // namespace cardsetup

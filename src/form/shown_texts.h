// Texts from a card as widgets show them. The window keeps its own reference to each text it gives
// a widget; once the widgets have let go of them (cleared or given other texts), the characters
// are overwritten before their memory goes back.
#pragma once

#include <QString>
#include <QStringList>

#include "typing/secret_text.h"

namespace cardsetup {

// A card's text for a widget.
QString CardQString(const SecretText& text);

// Overwrites the characters when nothing else shares them any more, then empties the string.
void WipeQString(QString& text);

class ShownTexts {
 public:
  ShownTexts() = default;
  ShownTexts(const ShownTexts&) = delete;
  ShownTexts& operator=(const ShownTexts&) = delete;
  ~ShownTexts() { Wipe(); }

  // `text`, kept for wiping later.
  QString Keep(QString text);
  // Call after the widgets have let go of the texts kept.
  void Wipe();

 private:
  QStringList kept_;
};

}  // namespace cardsetup

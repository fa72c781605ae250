/*
 * Builds the dialog font from the template's face and point size, listing fallback families that
 * Qt tries in order when the named face is absent.
 */
#include "form/dialog_font.h"

#include <QString>
#include <QStringList>

namespace cardsetup {

QFont MakeDialogFont(const DialogFont& font) {
  QFont result;
  result.setFamilies({QString::fromUtf8(font.face), QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("sans-serif")});
  result.setPointSize(font.pointSize);
  return result;
}

}  // namespace cardsetup

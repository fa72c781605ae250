// Dialog units to pixels, computed the way Windows lays out dialog templates: a horizontal unit
// is a quarter of the font's average character width, a vertical unit an eighth of its height.
#pragma once

#include <QRect>

#include "form/dialog_template.h"

class QFont;

namespace cardsetup {

struct DialogBaseUnits {
  int x = 0;  // average character width in pixels
  int y = 0;  // character height in pixels
};

// a * b / c rounded half away from zero, with a 64-bit intermediate; -1 when c is 0.
int MulDiv(int a, int b, int c);

// Average width of the 52 Latin letters (rounded) and the full character height of the font.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Position and size in pixels, each coordinate converted on its own as dialog templates are.
QRect MapDialogRect(const DialogRect& rect, DialogBaseUnits units);

}  // namespace cardsetup

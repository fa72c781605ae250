/*
 * Converts template dialog units to pixels from font-derived base units, rounding each coordinate
 * separately.
 */
#include "form/dialog_units.h"

#include <cstdint>
#include <cstdlib>

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace cardsetup {

int MulDiv(int a, int b, int c) {
  if (c == 0) {
    return -1;
  }
  const std::int64_t product = std::int64_t{a} * b;
  const std::int64_t divisor = std::llabs(c);
  // Rounds the magnitude half up and then reapplies the sign: MulDiv(7, 6, 4) gives 42 / 4 = 10.5,
  // rounded to 11, and MulDiv(-7, 6, 4) gives -11.
  const std::int64_t magnitude = (std::llabs(product) + divisor / 2) / divisor;
  return static_cast<int>(((product < 0) != (c < 0)) ? -magnitude : magnitude);
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters =
      metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // A 52-letter string 364 pixels wide gives 364 / 26 = 14, then (14 + 1) / 2 = 7, the average
  // width per letter rounded.
  return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect MapDialogRect(const DialogRect& rect, DialogBaseUnits units) {
  return {MulDiv(rect.x, units.x, 4), MulDiv(rect.y, units.y, 8), MulDiv(rect.cx, units.x, 4),
          MulDiv(rect.cy, units.y, 8)};
}

}  // namespace cardsetup

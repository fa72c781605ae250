/*
 * Checks how dialog units become pixels, from the rounding helper up to the finished form. MulDiv
 * computes a*b/c with halves rounded away from zero and a product wider than 32 bits, and
 * MapDialogRect applies it to each coordinate with the x and y base units. BaseUnitsOf derives
 * those units from a font's letter widths and height, and MakeDialogFont supplies the font. The
 * last test ties them together: the form's size and its controls' rectangles must equal their
 * template rectangles mapped with the form's own base units.
 */
#include "form/dialog_units.h"

#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "form/dialog_font.h"
#include "form/settings_form_template.h"
#include "form/setup_form.h"

namespace cardsetup {
namespace {

// Worked example: 567*6/4 is 850.5, which rounds away from zero to 851; -10*7/4 is -17.5, which
// becomes -18.
TEST(DialogUnits, MulDivRoundsHalfAwayFromZeroWithoutOverflow) {
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {567, 6, 4, 851},         // 850.5 rounds up
      {299, 12, 8, 449},        // 448.5 rounds up
      {266, 15, 8, 499},        // 498.75
      {10, 7, 4, 18},           // 17.5
      {9, 7, 4, 16},            // 15.75
      {5, 1, 4, 1},             // 1.25 rounds down
      {0, 9, 4, 0},
      {-10, 7, 4, -18},         // away from zero on the negative side too
      {2000000000, 4, 8, 1000000000},  // the product does not fit in 32 bits
      {1, 2, 0, -1},            // division by zero gives -1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(DialogUnits, RectanglesConvertEachCoordinateOnItsOwn) {
  // x coordinates use units.x/4 and y coordinates use units.y/8.
  const DialogBaseUnits units{7, 15};
  // x*7/4, y*15/8, width*7/4, height*15/8, each rounded.
  EXPECT_EQ(MapDialogRect({282, 266, 50, 26}, units), QRect(494, 499, 88, 49));
  // 451*7/4=789.25 gives 789, 117*15/8=219.375 gives 219, 17*7/4=29.75 gives 30, and 14*15/8=26.25
  // gives 26.
  EXPECT_EQ(MapDialogRect({451, 117, 17, 14}, units), QRect(789, 219, 30, 26));
  // 567*7/4=992.25 gives 992, and 299*15/8=560.625 gives 561.
  EXPECT_EQ(MapDialogRect({0, 0, 567, 299}, units).size(), QSize(992, 561));
}

TEST(DialogUnits, BaseUnitsComeFromTheAverageLetterWidthAndTheFontHeight) {
  const QFont font = MakeDialogFont({9, "宋体"});
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const DialogBaseUnits units = BaseUnitsOf(font);
  // The advance of 52 letters divided by 26 is twice the average letter width; adding 1 and
  // halving rounds it. For example, 364/26=14 gives (14+1)/2=7.
  EXPECT_EQ(units.x, (letters / 26 + 1) / 2);
  EXPECT_EQ(units.y, metrics.height());
  EXPECT_GT(units.x, 0);
  EXPECT_GT(units.y, 0);
}

TEST(DialogUnits, FontNamesSongTiFirstWithChineseCapableFallbacks) {
  const QFont font = MakeDialogFont({9, "宋体"});
  EXPECT_EQ(font.pointSize(), 9);
  const QStringList families = font.families();
  ASSERT_FALSE(families.isEmpty());
  EXPECT_EQ(families.first(), QStringLiteral("宋体"));
  EXPECT_TRUE(families.contains(QStringLiteral("WenQuanYi Micro Hei")));
  // Whatever face is picked can show the form's Chinese text.
  EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x786E)));  // 确
}

TEST(DialogUnits, FormAndControlsArePlacedByTheirDialogUnits) {
  SetupForm form;
  const DialogBaseUnits units = form.Controls().BaseUnits();
  // Only the x unit is compared with BaseUnitsOf.
  EXPECT_EQ(units.x, BaseUnitsOf(form.font()).x);
  EXPECT_EQ(form.size(), MapDialogRect({0, 0, 567, 299}, units).size());
  EXPECT_EQ(form.GetDlgItem(1)->geometry(), MapDialogRect({282, 266, 50, 26}, units));
  EXPECT_EQ(form.GetDlgItem(1028)->geometry(), MapDialogRect({81, 238, 356, 14}, units));
}

}  // namespace
}  // namespace cardsetup

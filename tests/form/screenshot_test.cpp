// Renders the form as it opens; with CARD_SETUP_SCREENSHOT set, saves the picture to that path.
#include <QImage>
#include <QPixmap>

#include "form_test_support.h"

namespace cardsetup::test {
namespace {

TEST(FormScreenshot, TheFormRendersAtItsFullSize) {
  SetupForm form;
  form.show();
  QApplication::processEvents();
  const QImage image = form.grab().toImage();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size() / image.devicePixelRatio(), form.size());
  // The EXIT button's face is drawn: its centre differs from the form's bare corner.
  const QPoint exitCentre = form.GetDlgItem(1)->geometry().center();
  const QPoint labelCentre = form.GetDlgItem(1028)->geometry().topLeft() + QPoint(8, 8);
  EXPECT_NE(image.pixel(exitCentre), image.pixel(2, 2));
  EXPECT_NE(image.pixel(labelCentre), image.pixel(2, 2));  // the information field's white face

  const QString path = qEnvironmentVariable("CARD_SETUP_SCREENSHOT");
  if (!path.isEmpty()) {
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
  }
}

}  // namespace
}  // namespace cardsetup::test

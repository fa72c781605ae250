// Runs the application tests inside the application object itself, on the offscreen platform
// unless another is chosen.
#include <gtest/gtest.h>

#include "app/setup_app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();  // test discovery needs no window system
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // The tests expect the texts as written, whatever the locale they are started under; a test
  // that starts this program under a chosen locale says so.
  if (qEnvironmentVariableIsEmpty("CARD_SETUP_TEST_KEEP_LOCALE")) {
    qputenv("LC_ALL", "C.UTF-8");
  }
  cardsetup::SetupApp app(argc, argv);
  return RUN_ALL_TESTS();
}

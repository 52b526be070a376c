// The main of every test binary: an isolated home folder, then the Qt
// application object (offscreen), then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/TestEnvironment.h"

#if CARDOLINO_TEST_GUI
#include <QApplication>
using TestApp = QApplication;
#else
#include <QGuiApplication>
using TestApp = QGuiApplication;
#endif

int main(int argc, char** argv) {
  testenv::isolateHome();
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    TestApp app(argc, argv);
    TestApp::setApplicationName("Cardolino");
    TestApp::setOrganizationName("Vantorel");
    result = RUN_ALL_TESTS();
  }
  testenv::cleanupHome();
  return result;
}

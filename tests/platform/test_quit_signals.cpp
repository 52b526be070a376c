#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <csignal>

#include "platform/QuitSignals.h"

namespace {

// One test: the handlers stay for the life of the process.
TEST(QuitSignals, NoSignalIsLostBeforeTheHandlerNorUnderANestedLoop) {
  platform::installQuitSignals();
  EXPECT_FALSE(platform::quitSignalReceived());
  // Before any handler: kept, not fatal.
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_TRUE(platform::quitSignalReceived());
  int calls = 0;
  platform::onQuitSignal([&calls] { ++calls; });
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);

  // Under a loop of its own (as a modal alert runs one): handled there.
  QEventLoop loop;
  platform::onQuitSignal([&] {
    ++calls;
    loop.quit();
  });
  QTimer::singleShot(10, [] { std::raise(SIGHUP); });
  QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
  EXPECT_EQ(loop.exec(), 0);
  EXPECT_EQ(calls, 2);

  // Two at once reach the handler, and nothing blocks.
  std::raise(SIGINT);
  std::raise(SIGTERM);
  QCoreApplication::processEvents();
  EXPECT_GE(calls, 3);

  // A write past the file size limit fails instead of ending the program.
  EXPECT_EQ(std::raise(SIGXFSZ), 0);
}

}  // namespace

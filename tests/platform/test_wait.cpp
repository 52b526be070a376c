#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "platform/Wait.h"

namespace {

struct ScaleGuard {
  ~ScaleGuard() { platform::setTimeScale(1.0); }
};

TEST(Wait, ScaleAppliesToDurations) {
  ScaleGuard guard;
  platform::setTimeScale(0.5);
  EXPECT_DOUBLE_EQ(platform::scaled(0.15), 0.075);
  EXPECT_EQ(platform::scaledMs(0.15), 75);
  platform::setTimeScale(0);
  EXPECT_EQ(platform::scaledMs(0.15), 0);
}

TEST(Wait, TimersRunDuringAWait) {
  ScaleGuard guard;
  bool fired = false;
  QTimer::singleShot(10, [&] { fired = true; });
  platform::runEventLoopFor(0.1);
  EXPECT_TRUE(fired);
}

}  // namespace

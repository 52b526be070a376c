#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "platform/Wait.h"

namespace {

struct ScaleGuard {
  ~ScaleGuard() {
    platform::setTimeScale(1.0);
    platform::setHurry(false);
    platform::setWaitHook(nullptr);
  }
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

// A close held back by a running operation hurries it: its waits return at
// once, having served what is queued (but no input), and say so.
TEST(Wait, AHurriedWaitServesWhatIsQueuedAndReturnsAtOnce) {
  ScaleGuard guard;
  platform::setHurry(true);
  EXPECT_TRUE(platform::hurrying());
  bool fired = false;
  QTimer::singleShot(0, [&] { fired = true; });
  EXPECT_FALSE(platform::runEventLoopFor(3600)) << "an hour's wait, cut short";
  EXPECT_TRUE(fired);
  platform::setHurry(false);
  EXPECT_TRUE(platform::runEventLoopFor(0.001));
  platform::setTimeScale(0);
  EXPECT_TRUE(platform::runEventLoopFor(0.15)) << "a wait of no time is not cut short";
}

TEST(Wait, TheTestHookRunsAtTheStartOfEachWaitNeverInsideItself) {
  ScaleGuard guard;
  platform::setTimeScale(0);
  int calls = 0;
  platform::setWaitHook([&] {
    ++calls;
    platform::runEventLoopFor(0.1);  // a wait of the hook's own
  });
  platform::runEventLoopFor(0.1);
  platform::setTimeScale(0.01);
  platform::runEventLoopFor(0.1);
  EXPECT_EQ(calls, 2);
  // A hook may take itself away.
  platform::setWaitHook([&] {
    ++calls;
    platform::setWaitHook(nullptr);
  });
  platform::runEventLoopFor(0.1);
  platform::runEventLoopFor(0.1);
  EXPECT_EQ(calls, 3);
}

}  // namespace

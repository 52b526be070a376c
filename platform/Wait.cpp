#include "platform/Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace platform {
namespace {
double g_timeScale = 1.0;
bool g_hurry = false;
// The application's loop has been told to end: a nested loop returns at
// once from then on, without serving anything.
bool g_loopEnding = false;
std::function<void()> g_waitHook;
bool g_inWaitHook = false;
}

void setTimeScale(double scale) { g_timeScale = scale < 0 ? 0 : scale; }
double timeScale() { return g_timeScale; }
double scaled(double seconds) { return seconds * g_timeScale; }
int scaledMs(double seconds) {
  double ms = scaled(seconds) * 1000.0;
  return ms <= 0 ? 0 : static_cast<int>(std::lround(ms));
}

void setHurry(bool on) { g_hurry = on; }
bool hurrying() { return g_hurry || g_loopEnding; }

void setWaitHook(std::function<void()> hook) { g_waitHook = std::move(hook); }

bool runEventLoopFor(double seconds) {
  if (!QCoreApplication::instance()) return false;
  if (g_waitHook && !g_inWaitHook) {
    // Not re-entered: what the hook does may wait in turn. A copy, since
    // the hook may replace itself.
    std::function<void()> hook = g_waitHook;
    g_inWaitHook = true;
    hook();
    g_inWaitHook = false;
  }
  int ms = scaledMs(seconds);
  QEventLoop loop;
  if (ms <= 0 || hurrying()) {
    loop.processEvents(QEventLoop::ExcludeUserInputEvents);
    return ms <= 0 && !hurrying();
  }
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, &loop, [&loop] { loop.exit(0); });
  timer.start(ms);
  // A loop that cannot run (the program's loop was told to end) answers -1
  // at once.
  if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0) {
    g_loopEnding = true;
    return false;
  }
  return !g_hurry;
}

}  // namespace platform

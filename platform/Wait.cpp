#include "platform/Wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

namespace platform {
namespace {
double g_timeScale = 1.0;
}

void setTimeScale(double scale) { g_timeScale = scale < 0 ? 0 : scale; }
double timeScale() { return g_timeScale; }
double scaled(double seconds) { return seconds * g_timeScale; }
int scaledMs(double seconds) {
  double ms = scaled(seconds) * 1000.0;
  return ms <= 0 ? 0 : static_cast<int>(std::lround(ms));
}

void runEventLoopFor(double seconds) {
  if (!QCoreApplication::instance()) return;
  int ms = scaledMs(seconds);
  QEventLoop loop;
  if (ms <= 0) {
    loop.processEvents(QEventLoop::ExcludeUserInputEvents);
    return;
  }
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace platform

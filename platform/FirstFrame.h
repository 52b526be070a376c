#pragma once
// Work that waits for a window's first frame: what the first sight of a
// window does not need (a sound system to start, a panel to build, a
// settings file to write) runs once the window has been drawn and handed to
// the display, so the player sees it sooner.
#include <functional>

class QObject;
class QWindow;

namespace platform {

// Runs the work once, from the event loop, after the window's first frame
// has been drawn: at once (from the event loop) when it already has been;
// after a second at the latest when it is never drawn (a window that opens
// minimised, say); at once when there is no window. Work whose context has
// been destroyed meanwhile is dropped.
void afterFirstFrame(QWindow* window, QObject* context, std::function<void()> work);

}  // namespace platform

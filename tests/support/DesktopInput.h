#pragma once
// Input that comes the desktop's way: mouse and key events put into Qt's own
// queue of window-system events, as the windowing system hands them over.
// Like real input they wait there while a wait of the program excludes user
// input (a flight, a deal), and the desktop's rules apply when they are
// delivered: the widget under the pointer takes a press, the pressed widget
// takes the motion and the release, a second press soon after the first is a
// double click, a window that a modal window blocks takes nothing.
//
// They are stamped with the time at which they are queued. Delivered by the
// next turn of an event loop that takes input (QCoreApplication::
// processEvents()).
#include <QCoreApplication>
#include <QEvent>
#include <QPointF>
#include <QPointingDevice>
#include <QString>
#include <QWidget>
#include <QWindow>

// Qt's window-system queue (declared here as Qt exports it).
class QWindowSystemInterface {
 public:
  class AsynchronousDelivery;
  template <typename Delivery>
  static bool handleMouseEvent(QWindow* window, const QPointingDevice* device, const QPointF& local,
                               const QPointF& global, Qt::MouseButtons state, Qt::MouseButton button,
                               QEvent::Type type, Qt::KeyboardModifiers mods, Qt::MouseEventSource source);
  template <typename Delivery>
  static bool handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers mods,
                             const QString& text, bool autorep, ushort count);
  static int windowSystemEventsQueued();
};

namespace desktop {

// Turns of the event loop until the desktop's queue is empty: every queued
// event has been delivered (and whatever it started has ended, unless it
// waits for more input).
inline void deliverQueued() {
  for (int guard = 0; guard < 100 && QWindowSystemInterface::windowSystemEventsQueued() > 0; ++guard)
    QCoreApplication::processEvents();
}

// A mouse event of the left button at `point` of `widget` (Qt coordinates of
// the widget), queued for the widget's window.
inline void queueMouse(QWidget* widget, QPointF point, QEvent::Type type, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers mods = {}) {
  QWidget* top = widget->window();
  QWindow* window = top->windowHandle();
  if (!window) return;
  const QPointF local = widget->mapTo(top, point);
  QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
      window, QPointingDevice::primaryPointingDevice(), local, window->mapToGlobal(local), buttons, Qt::LeftButton,
      type, mods, Qt::MouseEventNotSynthesized);
}

inline void queueClick(QWidget* widget, QPointF point) {
  queueMouse(widget, point, QEvent::MouseButtonPress, Qt::LeftButton);
  queueMouse(widget, point, QEvent::MouseButtonRelease, Qt::NoButton);
}

// A press at `from`, the pointer over `to` with the button down, the release
// there.
inline void queueDrag(QWidget* widget, QPointF from, QPointF to) {
  queueMouse(widget, from, QEvent::MouseButtonPress, Qt::LeftButton);
  queueMouse(widget, (from + to) / 2, QEvent::MouseMove, Qt::LeftButton);
  queueMouse(widget, to, QEvent::MouseMove, Qt::LeftButton);
  queueMouse(widget, to, QEvent::MouseButtonRelease, Qt::NoButton);
}

// A key going down, or coming up, in the window (a modifier key alone has
// no text).
inline void queueKeyEvent(QWidget* widget, QEvent::Type type, int key, const QString& text,
                          Qt::KeyboardModifiers mods = {}) {
  QWindow* window = widget->window()->windowHandle();
  if (!window) return;
  QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, type, key, mods, text,
                                                                                       false, 1);
}
inline void queueKeyPress(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers mods = {}) {
  queueKeyEvent(widget, QEvent::KeyPress, key, text, mods);
}
inline void queueKeyRelease(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers mods = {}) {
  queueKeyEvent(widget, QEvent::KeyRelease, key, text, mods);
}

// A key typed into the window: its press and its release.
inline void queueKey(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers mods = {}) {
  queueKeyPress(widget, key, text, mods);
  queueKeyRelease(widget, key, text, mods);
}

}  // namespace desktop

#pragma once
// A window's remembered place and size, kept in the platform's preference
// store (QSettings) under a name.
//
// What is kept is what the window system shows: the window's own area on the
// screen (its client rectangle, which a window manager never moves when it
// puts a window back at a place the program asks for) and the frame the
// window manager drew around it, title bar and borders, when it was kept.
// Restoring puts the window's own area back where it was, so a window quit
// and reopened comes back to the same place under a window manager that adds
// a frame as well as under one that adds none; a frame that would reach past
// the screen's available area (a panel that grew, another screen) is moved
// back inside it.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace platform {

// The settings key of a remembered frame.
QString windowFrameKey(const QString& name);

// Keeps the window's place and size under the name (its normal place and
// size while it is maximised, and that it is). extraWidth is a part of the
// window's width that is not its own (a drawer open beside it): left out.
void saveWindowFrame(const QWidget* window, const QString& name, int extraWidth = 0);

// Puts the window back at the place and size kept under the name, fitted
// inside the available area of the screen it lies on, before or after the
// window is shown. False, and nothing changed, when nothing usable is kept
// or the kept frame lies on no screen any more.
bool restoreWindowFrame(QWidget* window, const QString& name);

// The top left corner that puts a frame of that size inside `available`,
// moved as little as it can be; on an axis where the frame is larger than
// the area, at the area's start.
QPoint fitFrameOrigin(const QPoint& origin, const QSize& frame, const QRect& available);

// The client rectangle that puts a frame of that decoration around it wholly
// inside `available`: moved, and where the frame is larger than the area
// made smaller (not below `minimum`; a window that still does not fit keeps
// its frame's top left corner inside the area).
QRect fitClientInside(const QRect& client, const QMargins& decoration, const QRect& available, const QSize& minimum);

}  // namespace platform

#pragma once
// What the files of the game window controller share among themselves.
#include <QString>

namespace gamewindow {

// The settings key under which a window's frame is remembered.
inline QString frameKey(const QString& name) { return QStringLiteral("WindowFrames/") + name; }

}  // namespace gamewindow

#pragma once
// What the files of the game window controller share among themselves.
#include <QString>

#include "settings/Preferences.h"
#include "settings/SoundManager.h"

namespace gamewindow {

inline Preferences* prefs() { return Preferences::sharedPreferences(); }
inline SoundManager* sounds() { return SoundManager::sharedManager(); }
// The settings key under which a window's frame is remembered.
inline QString frameKey(const QString& name) { return QStringLiteral("WindowFrames/") + name; }

}  // namespace gamewindow

#pragma once
// The program's bundle: the resources/ folder beside the executable, holding
// images, sounds, window layouts, help and tip pages by name.
#include <QImage>
#include <QString>

namespace platform {

// The bundle folder (absolute path, no trailing slash).
QString bundlePath();
// Points the bundle somewhere else (tests and tools only).
void setBundlePath(const QString& path);
// The file "name.type" in the bundle (type may be empty), or an empty string
// when it does not exist.
QString pathForResource(const QString& name, const QString& type);
// The same inside a sub-folder of the bundle ("Tips", "Cardolino! Help").
QString pathForResource(const QString& name, const QString& type, const QString& folder);
// The bundle image of that name ("Border", "LargeBack1") read afresh, not
// kept; a null image when there is none.
QImage readImageNamed(const QString& name);
// The bundle image of that name ("Border", "LargeBack1"), loaded once and kept;
// a null image when there is none.
QImage imageNamed(const QString& name);
// Forgets the loaded images (after the bundle path changed).
void clearImageCache();

}  // namespace platform

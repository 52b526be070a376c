#include "platform/Bundle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "platform/ImageFiles.h"

namespace platform {
namespace {
QString& overridePath() {
  static QString path;
  return path;
}
QHash<QString, QImage>& imageCache() {
  static QHash<QString, QImage> cache;
  return cache;
}
}  // namespace

QString bundlePath() {
  if (!overridePath().isEmpty()) return overridePath();
  // Without an application object Qt cannot tell the executable's folder, so the current folder
  // stands in.
  QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  QString beside = QDir(exeDir).filePath("resources");
  if (QFileInfo(beside).isDir()) return beside;
  // An installed program keeps its bundle in share/cardolino beside bin/.
  QString installed = QDir::cleanPath(exeDir + "/../share/cardolino/resources");
  if (QFileInfo(installed).isDir()) return installed;
  // Neither folder exists: the answer is still a path, and lookups in it then come back empty.
  return beside;
}

void setBundlePath(const QString& path) {
  overridePath() = path;
  clearImageCache();
}

QString pathForResource(const QString& name, const QString& type) {
  return pathForResource(name, type, QString());
}

QString pathForResource(const QString& name, const QString& type, const QString& folder) {
  if (name.isEmpty()) return {};
  QString file = type.isEmpty() ? name : name + "." + type;
  QDir dir(bundlePath());
  QString path = folder.isEmpty() ? dir.filePath(file) : dir.filePath(folder + "/" + file);
  return QFileInfo::exists(path) ? path : QString();
}

QImage readImageNamed(const QString& name) {
  // The ready form where the art generator wrote one (it holds the PNG's
  // very pixels), else the PNG; a ready file that cannot be read leaves the
  // PNG to stand in.
  const QString ready = pathForResource(name, QString::fromLatin1(kReadyImageType));
  if (!ready.isEmpty()) {
    QImage image = readReadyImage(ready);
    if (!image.isNull()) return image;
  }
  const QString png = pathForResource(name, QStringLiteral("png"));
  return png.isEmpty() ? QImage() : readPngImage(png);
}

QImage imageNamed(const QString& name) {
  auto& cache = imageCache();
  auto it = cache.find(name);
  if (it != cache.end()) return *it;
  QImage image = readImageNamed(name);
  cache.insert(name, image);
  return image;
}

void clearImageCache() { imageCache().clear(); }

}  // namespace platform

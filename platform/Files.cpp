#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cstdio>

namespace platform {

bool replaceFile(const QString& path, const QByteArray& data, QString* error) {
  auto fail = [&](const QString& why) {
    QString message = QStringLiteral("Cardolino: could not write %1: %2").arg(path, why);
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (error) *error = why;
    return false;
  };
  if (path.isEmpty()) return fail(QStringLiteral("empty path"));
  QSaveFile file(path);
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  if (file.write(data) != data.size()) {
    QString why = file.errorString();
    file.cancelWriting();
    return fail(why);
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

ReadResult readFile(const QString& path, QByteArray* data) {
  if (path.isEmpty()) return ReadResult::Missing;
  QFileInfo info(path);
  if (!info.exists()) return ReadResult::Missing;
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return ReadResult::Failed;
  QByteArray content = file.readAll();
  if (file.error() != QFileDevice::NoError) return ReadResult::Failed;
  if (data) *data = std::move(content);
  return ReadResult::Ok;
}

QString preferencesFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString applicationSupportFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

}  // namespace platform

#include "platform/SettingsFormat.h"

#include <QByteArray>
#include <QDataStream>
#include <QFileDevice>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/Files.h"

namespace platform {
namespace {

// Files whose last read failed: they are never replaced.
QSet<QString>& unreadableFiles() {
  static QSet<QString> files;
  return files;
}

QString deviceName(QIODevice& device) {
  auto* file = qobject_cast<QFileDevice*>(&device);
  return file ? file->fileName() : QString();
}

void report(const QString& message) {
  std::fprintf(stderr, "Cardolino: %s\n", message.toLocal8Bit().constData());
}

// A key as Qt's INI reader takes it: "/" as "\", letters, digits and "-._"
// as they are, everything else %XX or %UXXXX.
void appendKey(QByteArray& out, const QString& key) {
  static const char hex[] = "0123456789ABCDEF";
  for (QChar qc : key) {
    ushort c = qc.unicode();
    if (c == '/') {
      out += '\\';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_') {
      out += char(c);
    } else if (c <= 0xFF) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += "%U";
      for (int shift = 12; shift >= 0; shift -= 4) out += hex[(c >> shift) & 15];
    }
  }
}

// Every character as a "\x" escape: no separator, quote or hex digit of the
// text can then be misread, and the reader ends each escape at the next "\".
void appendEscaped(QByteArray& out, const QString& text) {
  for (QChar c : text) out += "\\x" + QByteArray::number(c.unicode(), 16);
}

// The value's text the way Qt's INI format spells each kind of value.
QString valueText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::UnknownType:
      return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
      QByteArray bytes = v.toByteArray();
      return QStringLiteral("@ByteArray(") + QString::fromLatin1(bytes.constData(), bytes.size()) + QLatin1Char(')');
    }
    case QMetaType::QString: {
      QString s = v.toString();
      return s.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + s : s;
    }
    case QMetaType::QRect: {
      QRect r = v.toRect();
      return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize:
      return QStringLiteral("@Size(%1 %2)").arg(v.toSize().width()).arg(v.toSize().height());
    case QMetaType::QPoint:
      return QStringLiteral("@Point(%1 %2)").arg(v.toPoint().x()).arg(v.toPoint().y());
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
      return v.toString();
    default: {
      QByteArray a;
      {
        QDataStream s(&a, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_4_0);
        s << v;
      }
      return QStringLiteral("@Variant(") + QString::fromLatin1(a.constData(), a.size()) + QLatin1Char(')');
    }
  }
}

bool readSettings(QIODevice& device, QSettings::SettingsMap& map) {
  const QString name = deviceName(device);
  auto unreadable = [&](const QString& why) {
    unreadableFiles().insert(name);
    report(QStringLiteral("could not read %1 (%2); it will not be overwritten").arg(name, why));
    return false;
  };
  unreadableFiles().remove(name);
  if (device.size() > kMaxReadSize) return unreadable(QStringLiteral("%1 bytes").arg(device.size()));
  QByteArray data;
  try {
    data = device.readAll();
  } catch (const std::bad_alloc&) {
    return unreadable(QStringLiteral("not enough memory"));
  }
  // Qt's own INI reader parses the text, from a file in memory.
  int fd = ::memfd_create("cardolino-settings", MFD_CLOEXEC);
  if (fd < 0) return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
  qsizetype written = 0;
  while (written < data.size()) {
    ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
    if (n <= 0) {
      ::close(fd);
      return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
    }
    written += n;
  }
  bool ok;
  {
    QSettings ini(QStringLiteral("/proc/self/fd/%1").arg(fd), QSettings::IniFormat);
    for (const QString& key : ini.allKeys()) map.insert(key, ini.value(key));
    ok = ini.status() == QSettings::NoError;
  }
  ::close(fd);
  if (!ok) return unreadable(QStringLiteral("not a settings file"));
  return true;
}

bool writeSettings(QIODevice& device, const QSettings::SettingsMap& map) {
  const QString name = deviceName(device);
  auto fail = [&](const QString& why) {
    report(QStringLiteral("could not write %1: %2; the old file is left as it was").arg(name, why));
    return false;
  };
  // A file gone since its failed read (the user removed it) may be made anew.
  if (unreadableFiles().contains(name) && !QFileInfo::exists(name)) unreadableFiles().remove(name);
  if (unreadableFiles().contains(name)) return fail(QStringLiteral("it could not be read"));
  QByteArray text;
  try {
    text = settingsIniText(map);
  } catch (const std::bad_alloc&) {
    return fail(QStringLiteral("not enough memory"));
  }
  if (device.write(text) != text.size()) return fail(device.errorString());
  // The whole text on the disk before the rename, which only follows a true
  // answer here.
  if (auto* file = qobject_cast<QFileDevice*>(&device)) {
    if (!file->flush()) return fail(file->errorString());
    if (file->handle() >= 0 && ::fsync(file->handle()) != 0 && errno != EINVAL)
      return fail(QString::fromLocal8Bit(std::strerror(errno)));
  }
  return true;
}

}  // namespace

QByteArray settingsIniText(const QSettings::SettingsMap& map) {
  QByteArray out = "[General]\n";
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    appendKey(out, it.key());
    out += '=';
    appendEscaped(out, valueText(it.value()));
    out += '\n';
  }
  return out;
}

QSettings::Format installSafeSettingsFormat() {
  static const QSettings::Format format = [] {
    QSettings::Format f = QSettings::registerFormat(QStringLiteral("conf"), readSettings, writeSettings);
    QString folder = preferencesFolder();
    if (!folder.isEmpty()) QSettings::setPath(f, QSettings::UserScope, folder);
    QSettings::setDefaultFormat(f);
    return f;
  }();
  return format;
}

}  // namespace platform

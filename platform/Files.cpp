#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The mark of this program's temporary files: "<name>.cardolino-tmp.XXXXXX".
constexpr char kTemporaryMark[] = ".cardolino-tmp.";

void report(const QString& message) {
  std::fprintf(stderr, "Cardolino: %s\n", message.toLocal8Bit().constData());
}

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The array size less one leaves out the closing null byte, so 62 characters can be drawn. The
// patterns in removeStrayTemporaryFiles expect this length and alphabet and must change with them.
QString randomSuffix() {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString suffix;
  for (int i = 0; i < 6; ++i)
    suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
  return suffix;
}

// Loops because a write may take fewer bytes than asked: if 60 of 100 go out, data moves on by 60
// and size falls to 40.
bool writeAll(int fd, const char* data, qint64 size, int* error) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size_t(size));
    if (n < 0) {
      // A signal broke in before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      *error = errno;
      return false;
    }
    // No progress and no error could repeat for ever, so it is treated as a full disk.
    if (n == 0) {
      *error = ENOSPC;
      return false;
    }
    data += n;
    size -= n;
  }
  return true;
}

// An XDG folder variable: used only when it holds an absolute path.
QString xdgFolder(const char* variable, const char* underHome) {
  QString value = QFile::decodeName(qgetenv(variable));
  if (!value.isEmpty() && QDir::isAbsolutePath(value)) return QDir::cleanPath(value);
  if (!homeIsSet()) {
    // Each request for a folder comes through here, so the complaint is printed once per process.
    static bool said = false;
    if (!said) {
      said = true;
      report(QStringLiteral("HOME is not set to an absolute folder: settings, statistics and saved games cannot "
                            "be kept"));
    }
    return QString();
  }
  return QDir::cleanPath(QFile::decodeName(qgetenv("HOME")) + QLatin1Char('/') + QLatin1String(underHome));
}

}  // namespace

bool homeIsSet() {
  QString home = QFile::decodeName(qgetenv("HOME"));
  return !home.isEmpty() && QDir::isAbsolutePath(home);
}

bool replaceFile(const QString& path, const QByteArray& data, QString* error) {
  auto fail = [&](const QString& why) {
    report(QStringLiteral("could not write %1: %2; the old file is left as it was")
               .arg(path.isEmpty() ? QStringLiteral("a file") : path, why));
    if (error) *error = why;
    return false;
  };
  if (path.isEmpty())
    return fail(homeIsSet() ? QStringLiteral("it has no path")
                            : QStringLiteral("it has no path, because HOME is not set"));
  QString target = path;
  QFileInfo info(path);
  // A rename over the link would replace the link itself. Working on its target also puts the
  // temporary in the target's folder, as rename cannot cross file systems.
  if (info.isSymLink()) {
    QString linked = info.symLinkTarget();
    if (!linked.isEmpty()) target = linked;
    info = QFileInfo(target);
  }
  // A missing target passes and is created; a folder or device is refused before a temporary is
  // made.
  if (info.exists() && !info.isFile()) return fail(QStringLiteral("it is not a plain file"));
  const QByteArray finalName = QFile::encodeName(target);

  QByteArray temporary;
  int fd = -1;
  // O_EXCL makes open fail with EEXIST on a taken name, which leads to another suffix; any other
  // error ends the attempts at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = QFile::encodeName(target + QLatin1String(kTemporaryMark) + randomSuffix());
    fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return fail(errnoText(errno));
  }
  if (fd < 0) return fail(QStringLiteral("no free name for a temporary file"));
  // The new file keeps the old one's permissions.
  struct stat old {};
  // The mask drops the file type and keeps the mode bits. With no old file, the mode given by open
  // stays.
  if (::stat(finalName.constData(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);

  int err = 0;
  bool ok = writeAll(fd, data.constData(), data.size(), &err);
  // The data must be on the disk before the rename: a file system that only
  // finds out at the flush that it is full (or over a quota) says so here.
  if (ok && ::fsync(fd) != 0 && errno != EINVAL) {
    err = errno;
    ok = false;
  }
  // The descriptor is closed after a failed write too, but a close error counts only if nothing
  // failed before, so err keeps the first cause.
  if (::close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && ::rename(temporary.constData(), finalName.constData()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.constData());
    return fail(errnoText(err));
  }
  // The rename itself lasts once the folder is flushed (errors do not matter:
  // the new file is in place either way).
  int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
  return true;
}

ReadResult readFile(const QString& path, QByteArray* data, qint64 maxSize) {
  if (path.isEmpty()) return ReadResult::Missing;
  QFileInfo info(path);
  if (!info.exists()) return ReadResult::Missing;
  if (!info.isFile()) {
    report(QStringLiteral("could not read %1: it is not a plain file").arg(path));
    return ReadResult::Failed;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return ReadResult::Failed;
  const qint64 size = file.size();
  if (size > maxSize) {
    report(QStringLiteral("%1 holds %2 bytes, more than any file of the program (%3): it is not read")
               .arg(path)
               .arg(size)
               .arg(maxSize));
    return ReadResult::Failed;
  }
  QByteArray content;
  try {
    // One byte more than the file holds (a buffer of its size, not of the
    // limit); a file that has grown meanwhile is read on up to one byte past
    // the limit, so growing past it is noticed.
    content = file.read(size + 1);
    // With maxSize 10 and a size of 4, the first read asks for 5 bytes. If 5 come, the file has
    // grown and up to 6 more are read: 11 in all, which the check below refuses.
    if (content.size() > size) content += file.read(maxSize + 1 - content.size());
  } catch (const std::bad_alloc&) {
    report(QStringLiteral("could not read %1: not enough memory").arg(path));
    return ReadResult::Failed;
  }
  if (file.error() != QFileDevice::NoError) return ReadResult::Failed;
  if (content.size() > maxSize) {
    report(QStringLiteral("%1 grew past %2 bytes while it was read: it is not used").arg(path).arg(maxSize));
    return ReadResult::Failed;
  }
  // The caller's buffer is touched only on success, so it keeps its old content after Missing or
  // Failed.
  if (data) *data = std::move(content);
  return ReadResult::Ok;
}

namespace {

// name ends in a dot and six letters or digits (the random part of a
// temporary's name) after at least one character.
bool endsInRandomPart(QStringView name) {
  if (name.size() < 8 || name[name.size() - 7] != u'.') return false;
  for (QChar c : name.last(6))
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
  return true;
}

}  // namespace

int removeStrayTemporaryFiles(const QString& folder, const QStringList& finalNames) {
  if (folder.isEmpty()) return 0;
  QDir dir(folder);
  // Plain string tests rather than regular expressions: this runs at every
  // start, where compiling a pattern costs more than the folder's listing.
  const QLatin1String ours(".cardolino-tmp");
  int removed = 0;
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!endsInRandomPart(name)) continue;
    // "<name>.cardolino-tmp.XXXXXX" (with a name before it), or
    // "<final name>.XXXXXX".
    const QStringView stem = QStringView(name).chopped(7);
    const bool stray = (stem.size() > ours.size() && stem.endsWith(ours)) || finalNames.contains(stem);
    if (stray && QFile::remove(dir.filePath(name))) ++removed;
  }
  return removed;
}

QString preferencesFolder() { return xdgFolder("XDG_CONFIG_HOME", ".config"); }

QString applicationSupportFolder() { return xdgFolder("XDG_DATA_HOME", ".local/share"); }

}  // namespace platform

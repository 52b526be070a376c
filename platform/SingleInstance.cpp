/*
 * Takes a non-blocking exclusive flock on the given file and keeps its descriptor open in a
 * function static, since closing it would drop the lock.
 */
#include "platform/SingleInstance.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

InstanceLock lockSingleInstance(const QString& path) {
  static int held = -1;
  if (held >= 0) return InstanceLock::Acquired;
  if (path.isEmpty()) return InstanceLock::Unavailable;
  int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return InstanceLock::Unavailable;
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    // Saved first, because close may change errno before the answer is chosen.
    int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? InstanceLock::HeldByOther : InstanceLock::Unavailable;
  }
  held = fd;
  return InstanceLock::Acquired;
}

}  // namespace platform

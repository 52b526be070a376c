#pragma once
// A small real file system for tests of full disks: a tmpfs mounted on a
// folder in a private mount namespace of the test's main thread, so nothing
// outside the test sees it. Needs the right to mount (root, or CAP_SYS_ADMIN);
// where that is missing, available() is false and why() says so, and the
// test skips with that message.
//
//   SmallDisk disk(folder, 64 * 1024);
//   if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
//   disk.fill();           // no byte left
//   disk.leaveFree(8192);  // about that much left (page-sized steps)
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace testdisk {

class SmallDisk {
 public:
  SmallDisk(const QString& folder, long bytes) : folder_(folder) {
    QDir().mkpath(folder);
    static bool ownNamespace = false;
    if (!ownNamespace) {
      if (::unshare(CLONE_NEWNS) != 0) {
        why_ = QStringLiteral("cannot make a private mount namespace (%1): the full-disk test needs root")
                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
      }
      if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why_ = QStringLiteral("cannot make the mounts private (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
      }
      ownNamespace = true;
    }
    QByteArray options = "size=" + QByteArray::number(qlonglong(bytes)) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) !=
        0) {
      why_ = QStringLiteral("cannot mount a small tmpfs (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (filler_ >= 0) ::close(filler_);
    if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool available() const { return mounted_; }
  QString why() const { return why_; }

  // Fills every free byte, with a file that no listing of the folder shows.
  void fill() {
    if (filler_ < 0) {
      QByteArray path = QFile::encodeName(folder_ + QStringLiteral("/.filler"));
      filler_ = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (filler_ < 0) std::abort();
      ::unlink(path.constData());  // the space stays held while it is open
    }
    char block[4096];
    std::memset(block, 'f', sizeof block);
    while (::write(filler_, block, sizeof block) > 0) {
    }
    while (::write(filler_, block, 1) > 0) {
    }
    fillerSize_ = ::lseek(filler_, 0, SEEK_END);
  }
  // Leaves about bytes free (the file system counts in pages).
  void leaveFree(long bytes) {
    fill();
    fillerSize_ = fillerSize_ > bytes ? fillerSize_ - bytes : 0;
    if (::ftruncate(filler_, fillerSize_) != 0) std::abort();
  }
  long freeBytes() const {
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(folder_).constData(), &s) != 0) return -1;
    return long(s.f_bavail) * long(s.f_frsize);
  }
  // Makes the file system read-only.
  bool makeReadOnly() {
    return ::mount(nullptr, QFile::encodeName(folder_).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  QString folder_;
  QString why_;
  bool mounted_ = false;
  int filler_ = -1;
  long fillerSize_ = 0;
};

}  // namespace testdisk

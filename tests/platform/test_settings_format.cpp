// The platform's preference store (window frames) through the safe format:
// the same INI text both ways with Qt's own format, and on a full disk the
// old file kept byte for byte.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QSettings>

#include "platform/SettingsFormat.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnvironment.h"

namespace {

// A file that cannot be opened gives a marker text, so a missing file cannot pass for an empty
// one.
QByteArray contents(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll();
}

// The 256 byte values are followed by 9 awkward characters, 265 bytes in all: a literal backslash
// with hex digits after it, which must not come back as an escape, then the characters INI text
// uses for lists, comments, assignments and quotes.
QByteArray everyByte() {
  QByteArray bytes;
  for (int i = 0; i < 256; ++i) bytes += char(i);
  return bytes + "\\x41B,;=\"";
}

// The keys hold spaces, brackets and a group slash; the values cover an empty array, negative
// coordinates, a leading @ (Qt's own mark for typed values), a trailing space and text outside
// Latin-1.
const std::vector<std::pair<QString, QVariant>>& values() {
  static const std::vector<std::pair<QString, QVariant>> v = {
      {"WindowFrames/Klondike (1920 x 1080)", everyByte()},
      {"WindowFrames/Large Klondike (1366 x 768)", QByteArray()},
      {"WindowFrames/GameSelectWindow", QRect(-10, 20, 300, 400)},
      {"Help/Frame", QString("@odd, \"quoted\"; =x \\ ü€😀 ")},
      {"Plain", QString("Klondike")},
  };
  return v;
}

class SafeSettings : public ::testing::Test {
 protected:
  // The format is installed before the first QSettings is made, since the path is asked of a
  // default one. Removing the file keeps one test's values out of the next.
  void SetUp() override {
    platform::installSafeSettingsFormat();
    path = QSettings().fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
  }
  QString path;
};

TEST_F(SafeSettings, WritesTheIniTextQtReadsAndReadsWhatQtWrote) {
  EXPECT_TRUE(path.startsWith(testenv::homeFolder() + "/.config/Vantorel/")) << path.toStdString();
  {
    QSettings s;
    for (const auto& [key, value] : values()) s.setValue(key, value);
    // Without the sync, status() would tell nothing about the write, which could wait until the
    // destructor.
    s.sync();
    EXPECT_EQ(s.status(), QSettings::NoError);
  }
  {
    QSettings qt(path, QSettings::IniFormat);
    for (const auto& [key, value] : values()) EXPECT_EQ(qt.value(key), value) << key.toStdString();
  }
  // A file Qt's own format wrote reads the same.
  QString qtPath = testenv::homeFolder() + "/qt.conf";
  {
    QSettings qt(qtPath, QSettings::IniFormat);
    for (const auto& [key, value] : values()) qt.setValue(key, value);
  }
  // QFile::copy does not overwrite, so the file from the first half has to go first.
  QFile::remove(path);
  ASSERT_TRUE(QFile::copy(qtPath, path));
  QSettings s;
  for (const auto& [key, value] : values()) EXPECT_EQ(s.value(key), value) << key.toStdString();
}

TEST_F(SafeSettings, ADamagedOrHugeFileIsNeverOverwritten) {
  // The text itself is well formed and would give the key WindowFrames/X, so its absence below
  // shows that the file as a whole was refused.
  const QByteArray damaged = "[General]\nWindowFrames\\X=@Rect(1 2 3 4)\n";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(damaged);
    ASSERT_TRUE(f.resize(40LL * 1024 * 1024));  // sparse, above any real file
  }
  testing::internal::CaptureStderr();
  {
    QSettings s;
    EXPECT_FALSE(s.contains("WindowFrames/X"));
    // The pending value makes the destructor try to write, which is why the block closes before
    // the captured stderr is read.
    s.setValue("WindowFrames/Y", QRect(5, 6, 7, 8));
  }
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(QFileInfo(path).size(), 40LL * 1024 * 1024);
  EXPECT_TRUE(contents(path).startsWith(damaged));
  EXPECT_NE(said.find("could not read " + path.toStdString()), std::string::npos) << said;
}

struct DiskCase {
  const char* what;
  long freeBytes;  // 0: full
};

void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.what; }

class SafeSettingsOnAFullDisk : public SafeSettings, public ::testing::WithParamInterface<DiskCase> {};

TEST_P(SafeSettingsOnAFullDisk, KeepsTheOldFramesByteForByte) {
  const DiskCase& c = GetParam();
  // This comes before the first write, so that the file to be kept is written with the small disk
  // in place.
  testdisk::SmallDisk disk(QFileInfo(path).absolutePath(), 64 * 1024);
  if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
  {
    QSettings s;
    for (const auto& [key, value] : values()) s.setValue(key, value);
  }
  const QByteArray old = contents(path);
  ASSERT_FALSE(old.isEmpty());
  if (c.freeBytes == 0)
    disk.fill();
  else
    disk.leaveFree(c.freeBytes);
  testing::internal::CaptureStderr();
  QSettings::Status status;
  {
    QSettings s;
    // 40 values of 265 bytes are 10,600 bytes even before escaping, more than the 8,192 left free
    // in the second case.
    for (int i = 0; i < 40; ++i) s.setValue(QStringLiteral("WindowFrames/Game %1").arg(i), everyByte());
    s.sync();
    status = s.status();
  }
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(status, QSettings::NoError);
  EXPECT_TRUE(contents(path) == old);
  // With room for Qt's lock file the write itself fails, and says so.
  if (c.freeBytes > 0) {
    EXPECT_NE(said.find("could not write " + path.toStdString()), std::string::npos) << said;
  }
  // Hidden and system files are listed too, so a temporary file left behind under a dot name would
  // show.
  QStringList left = QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  left.removeAll("Cardolino.conf.lock");
  EXPECT_EQ(left, QStringList{"Cardolino.conf"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeSettingsOnAFullDisk,
                         ::testing::Values(DiskCase{"the disk is full before the write", 0},
                                           DiskCase{"the disk fills during the write", 8 * 1024}));

}  // namespace

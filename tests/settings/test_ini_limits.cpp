// The settings file on a full disk, and one far too large to read.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "settings/IniStore.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnvironment.h"

namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll();
}

// A settings file of real shape: some eighty sections of statistics, 12 KB.
QByteArray statisticsFile() {
  QByteArray text = "[Preferences]\nLastGame=16\n";
  for (int i = 0; text.size() < 12 * 1024; ++i)
    text += "[Game " + QByteArray::number(i) + "]\nWon=" + QByteArray::number(i * 3) +
            "\nLost=" + QByteArray::number(i * 5) + "\nStreak=" + QByteArray::number(i % 7) +
            "\nBestTime=1.2345678900E+02\nMoves=" + QByteArray::number(i * 11) + "\n";
  return text;
}

struct DiskCase {
  const char* what;
  long freeBytes;  // left free before the write; 0: the disk is full
};

void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.what; }

class SettingsOnAFullDisk : public ::testing::TestWithParam<DiskCase> {
 protected:
  void TearDown() override { CloseIniFile(); }
};

TEST_P(SettingsOnAFullDisk, KeepsTheOldFileByteForByte) {
  const DiskCase& c = GetParam();
  QString folder = testenv::homeFolder() + "/fullconfig";
  testdisk::SmallDisk disk(folder, 64 * 1024);
  if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
  const QString path = folder + "/com.vantorel.cardolino.ini";
  const std::string cpath = path.toStdString();
  const QByteArray old = statisticsFile();
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(old), old.size());
  }
  if (c.freeBytes == 0)
    disk.fill();
  else
    disk.leaveFree(c.freeBytes);

  ASSERT_TRUE(OpenIniFile(cpath.c_str()));
  EXPECT_EQ(ReadInt("Preferences", "LastGame", -1), 16);
  // The quit: a lost deal counted in many sections makes the file grow.
  for (int i = 0; i < 100; ++i) WriteInt(("Game " + std::to_string(i)).c_str(), "Lost", 1000 + i);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteIniFile(cpath.c_str()));
  std::string said = testing::internal::GetCapturedStderr();
  CloseIniFile();
  EXPECT_NE(said.find("could not write " + cpath), std::string::npos) << said;
  EXPECT_TRUE(contents(path) == old);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"com.vantorel.cardolino.ini"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsOnAFullDisk,
                         ::testing::Values(DiskCase{"the disk is full before the write", 0},
                                           DiskCase{"the disk fills during the write", 8 * 1024}));

class HugeSettings : public ::testing::Test {
 protected:
  void TearDown() override { CloseIniFile(); }
};

// A sparse settings file of several gigabytes counts as unreadable: it is
// not read into memory, every read gives its default, and it is never
// overwritten.
TEST_F(HugeSettings, IsNotReadAndNeverOverwritten) {
  const QString path = testenv::homeFolder() + "/huge.ini";
  const std::string cpath = path.toStdString();
  const long long size = 6LL * 1024 * 1024 * 1024;
  int fd = ::open(cpath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "[Preferences]\nLastGame=16\n", 26), 26);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(OpenIniFile(cpath.c_str()));
  EXPECT_EQ(ReadInt("Preferences", "LastGame", -1), -1);
  WriteInt("Preferences", "LastGame", 3);
  EXPECT_FALSE(WriteIniFile(cpath.c_str()));
  CloseIniFile();
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("could not read the settings file " + cpath), std::string::npos) << said;
  EXPECT_NE(said.find("not replacing the settings file " + cpath), std::string::npos) << said;
  EXPECT_EQ(QFileInfo(path).size(), size);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(26), QByteArray("[Preferences]\nLastGame=16\n"));
}

}  // namespace

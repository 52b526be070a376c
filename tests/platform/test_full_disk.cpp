// Replacing files on a real small file system (full before the write, filling
// during it, read-only), reads of files far too large to take in, stray
// temporaries, and the folders the environment names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/Files.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Gives a marker text for a file that won't open, so a comparison against it fails visibly instead
// of passing for an empty file.
QByteArray contents(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll();
}

// Makes letters only, so a failing comparison stays readable. With seed 1 the data begins "bip"
// (1, 8, 15), with seed 2 "cjq"; seeds less than 26 apart differ at every position, so even a
// partly overwritten old file is noticed.
QByteArray pattern(int size, char seed) {
  QByteArray data(size, '\0');
  for (int i = 0; i < size; ++i) data[i] = char('a' + (i * 7 + seed) % 26);
  return data;
}

enum class Disk { FullBefore, FillsDuring, ReadOnly };

// The disk state is brought about between two writes to the same path; newSize is the length in
// bytes of the second one.
struct FullCase {
  const char* what;
  Disk disk;
  int newSize;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its text rather
// than by a dump of its bytes.
void PrintTo(const FullCase& c, std::ostream* os) { *os << c.what; }

class FullDisk : public ::testing::TestWithParam<FullCase> {};

TEST_P(FullDisk, OldFileStaysByteForByteAndTheFailureIsSaid) {
  const FullCase& c = GetParam();
  QString folder = testenv::homeFolder() + "/small";
  testdisk::SmallDisk disk(folder, 64 * 1024);
  if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
  QString path = folder + "/settings.ini";
  const QByteArray old = pattern(12 * 1024, 1);
  ASSERT_TRUE(platform::replaceFile(path, old));
  // The disk is squeezed only now, because the first write has to succeed for there to be an old
  // file to keep.
  switch (c.disk) {
    case Disk::FullBefore:
      disk.fill();
      ASSERT_EQ(disk.freeBytes(), 0);
      break;
    case Disk::FillsDuring:
      // With 8 KiB free and 12 KiB to write, the new data can begin to go out but cannot all fit.
      // The two checks below hold the case to that, as the file system may round the free space.
      disk.leaveFree(8 * 1024);
      ASSERT_GT(disk.freeBytes(), 0);
      ASSERT_LT(disk.freeBytes(), c.newSize);
      break;
    case Disk::ReadOnly:
      ASSERT_TRUE(disk.makeReadOnly());
      break;
  }
  // Capturing starts after the setup, so the text holds only what the failing call says. It is
  // fetched before the first check, which ends the capture.
  testing::internal::CaptureStderr();
  QString error;
  bool ok = platform::replaceFile(path, pattern(c.newSize, 2), &error);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_NE(said.find("could not write " + path.toStdString()), std::string::npos) << said;
  EXPECT_NE(said.find("the old file is left as it was"), std::string::npos) << said;
  // Compared inside EXPECT_TRUE so that a failure does not print 12 KiB twice.
  EXPECT_TRUE(contents(path) == old);
  // Hidden and system entries are listed too, so a half-written temporary left beside the old file
  // would show up whatever its name.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"settings.ini"});
}

// The 100-byte cases are far smaller than the 12 KiB file they would replace and must fail all the
// same: the old file's own space may not be given up to make room.
INSTANTIATE_TEST_SUITE_P(Cases, FullDisk,
                         ::testing::Values(FullCase{"full before a small write", Disk::FullBefore, 100},
                                           FullCase{"full before a large write", Disk::FullBefore, 20 * 1024},
                                           FullCase{"fills during the write", Disk::FillsDuring, 12 * 1024},
                                           FullCase{"a read-only file system", Disk::ReadOnly, 100}));

// The counterpart of the failing cases: 12 KiB go into 16 KiB of free space while the old 4 KiB
// still lie on the disk.
TEST(FullDiskFits, AWriteThatFitsStillLandsWhole) {
  QString folder = testenv::homeFolder() + "/fits";
  testdisk::SmallDisk disk(folder, 64 * 1024);
  if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
  QString path = folder + "/game";
  ASSERT_TRUE(platform::replaceFile(path, pattern(4096, 3)));
  disk.leaveFree(16 * 1024);
  const QByteArray next = pattern(12 * 1024, 4);
  EXPECT_TRUE(platform::replaceFile(path, next));
  EXPECT_TRUE(contents(path) == next);
}

// Were the link itself replaced by a new file, it would stop being a link and the real file would
// still hold "one". The mode is narrowed before the second write, so a replacement made with
// default permissions would be noticed.
TEST(FilesReplace, KeepsThePermissionsAndWritesThroughALink) {
  QString dir = testenv::homeFolder() + "/perm";
  QDir().mkpath(dir);
  QString path = dir + "/real";
  ASSERT_TRUE(platform::replaceFile(path, "one"));
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  ASSERT_TRUE(QFile::link(path, dir + "/link"));
  ASSERT_TRUE(platform::replaceFile(dir + "/link", "two"));
  EXPECT_TRUE(QFileInfo(dir + "/link").isSymLink());
  EXPECT_EQ(contents(path), "two");
  // The mask drops the file type bits from the mode and leaves the permissions, here read and
  // write for the owner alone.
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(FilesReplace, StrayTemporariesOfAnInterruptedSaveGo) {
  QString dir = testenv::homeFolder() + "/stray";
  QDir().mkpath(dir);
  for (const char* name : {"Klondike", "Klondike.cardolino-tmp.Ab12Cd", "Klondike.q9XzT1", "notes.txt1",
                           "photo.abcdef", "Klondike.bak", "Spider.cardolino-tmp.000000", ".cardolino-tmp.Ab12Cd",
                           "Klondike.Ab12C", "Klondike.Ab_2Cd", "FreeCell.Zz9901"})
    ASSERT_TRUE(platform::replaceFile(dir + "/" + name, "x"));
  // This program's own temporaries (of any name, but a name there must be),
  // and the earlier "<name>.XXXXXX" ones of a known name only: six letters or
  // digits, no fewer, no others.
  EXPECT_EQ(platform::removeStrayTemporaryFiles(dir, {"Klondike"}), 3);
  // Eleven files less three leave eight. Among those kept, "Klondike.Ab12C" has five characters
  // after the dot, "Klondike.Ab_2Cd" has an underscore, and "FreeCell.Zz9901" has the right form
  // but a name that was not passed in. Without the Hidden flag the entry that starts with a dot
  // would be missing from the list.
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden),
            (QStringList{".cardolino-tmp.Ab12Cd", "FreeCell.Zz9901", "Klondike", "Klondike.Ab12C", "Klondike.Ab_2Cd",
                         "Klondike.bak", "notes.txt1", "photo.abcdef"}));
}

// A sparse file of several gigabytes is not read into memory: the read
// fails at once and says so.
TEST(FilesRead, AHugeFileIsNotRead) {
  QString path = testenv::homeFolder() + "/huge";
  int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "[Preferences]\n", 14), 14);
  // Stretching the file leaves a hole after the 14 bytes, so it takes almost no disk space. The
  // size is 2 to the 32nd, which a 32-bit number would cut to 0; the LL suffix keeps the product
  // itself from overflowing an int.
  ASSERT_EQ(::ftruncate(fd, 4LL * 1024 * 1024 * 1024), 0);
  ::close(fd);
  testing::internal::CaptureStderr();
  QByteArray data = "untouched";
  EXPECT_EQ(platform::readFile(path, &data), platform::ReadResult::Failed);
  std::string said = testing::internal::GetCapturedStderr();
  // A failed read leaves the caller's data as it was.
  EXPECT_EQ(data, "untouched");
  EXPECT_NE(said.find("4294967296 bytes"), std::string::npos) << said;
  // Just at the limit it is read; one byte over, not.
  ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 1000), 0);
  EXPECT_EQ(platform::readFile(path, &data, 1000), platform::ReadResult::Ok);
  EXPECT_EQ(data.size(), 1000);
  EXPECT_EQ(platform::readFile(path, &data, 999), platform::ReadResult::Failed);
}

// Environment variables belong to the whole process, so each test's changes are taken back for the
// tests that run after it.
class Environment : public ::testing::Test {
 protected:
  static constexpr const char* kNames[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
  void SetUp() override {
    // Saved in the order of kNames; TearDown pairs the two lists by index.
    for (const char* name : kNames) saved_.push_back(qgetenv(name));
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) qputenv(kNames[i], saved_[i]);
  }
  std::vector<QByteArray> saved_;
};

// A relative folder counts as not set, and the default below HOME is used in its place. An
// absolute one is taken, without its trailing slash. The second call sees the changed variable, so
// the answer may not be remembered from the first.
TEST_F(Environment, RelativeXdgFoldersAreIgnored) {
  qputenv("HOME", "/home/player");
  qputenv("XDG_CONFIG_HOME", "relative/config");
  qputenv("XDG_DATA_HOME", "./data");
  EXPECT_EQ(platform::preferencesFolder(), "/home/player/.config");
  EXPECT_EQ(platform::applicationSupportFolder(), "/home/player/.local/share");
  qputenv("XDG_CONFIG_HOME", "/elsewhere/config/");
  EXPECT_EQ(platform::preferencesFolder(), "/elsewhere/config");
}

// With nothing to build a folder from, the result is an empty path, and a write to that path has
// to explain the cause both on stderr and in the error text.
TEST_F(Environment, MissingHomeIsNamedPlainly) {
  qunsetenv("HOME");
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_DATA_HOME");
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::preferencesFolder(), QString());
  EXPECT_EQ(platform::applicationSupportFolder(), QString());
  QString error;
  EXPECT_FALSE(platform::replaceFile(QString(), "x", &error));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("HOME is not set"), std::string::npos) << said;
  EXPECT_TRUE(error.contains("HOME is not set")) << error.toStdString();
  // A relative HOME is no better than a missing one.
  qputenv("HOME", "not/absolute");
  EXPECT_EQ(platform::preferencesFolder(), QString());
}

}  // namespace

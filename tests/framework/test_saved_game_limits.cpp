// Saved games on a full disk, and one far too large to read.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "framework/SavedGameFile.h"
#include "settings/SupportFolder.h"
#include "tests/support/SmallDisk.h"

namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  // A failed open yields a marker instead of empty bytes, so a missing file cannot pass for an
  // empty one in a comparison.
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll();
}

// Pads in whole six-byte lines, so the text may overshoot the size: for 532 and number 11, a
// 7-byte head and 88 lines make 535 bytes.
std::string gameText(int size, int number) {
  std::string text = "1\n" + std::to_string(number) + "\n0\n";
  while (static_cast<int>(text.size()) < size) text += "0 1 0\n";
  return text;
}

struct DiskCase {
  const char* what;
  long freeBytes;  // 0: full
  int newSize;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's words in place of its
// raw bytes.
void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.what; }

class SavedGameOnAFullDisk : public ::testing::TestWithParam<DiskCase> {};

TEST_P(SavedGameOnAFullDisk, KeepsTheLastGoodGame) {
  const DiskCase& c = GetParam();
  SupportFolder::sharedController()->createSupportFolder();
  const QString folder = SupportFolder::sharedController()->supportFolder();
  testdisk::SmallDisk disk(folder, 64 * 1024);
  if (!disk.available()) GTEST_SKIP() << disk.why().toStdString();
  const std::string old = gameText(532, 11);
  // The old game must be saved while there is still room; it is what the failed save has to leave
  // intact.
  ASSERT_TRUE(SavedGameFile::save("Klondike", old));
  if (c.freeBytes == 0)
    disk.fill();
  else
    disk.leaveFree(c.freeBytes);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SavedGameFile::save("Klondike", gameText(c.newSize, 12)));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("could not write " + SavedGameFile::pathFor("Klondike").toStdString()), std::string::npos)
      << said;
  EXPECT_NE(said.find("Unable to save game Klondike"), std::string::npos) << said;
  EXPECT_EQ(contents(SavedGameFile::pathFor("Klondike")).toStdString(), old);
  // Hidden files are listed too, so a leftover partial file fails the test even if its name starts
  // with a dot.
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Klondike"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedGameOnAFullDisk,
                         ::testing::Values(DiskCase{"the disk is full before the write", 0, 600},
                                           DiskCase{"the disk fills during the write", 4096, 12 * 1024}));

TEST(SavedGameLimits, AHugeSavedGameIsNotReadAndCountsAsDamaged) {
  SupportFolder::sharedController()->createSupportFolder();
  const QString path = SavedGameFile::pathFor("Yukon");
  int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "1\n11\n0\n", 7), 7);
  // Extends the file without writing its data. The LL suffix keeps the product, 3221225472, from
  // overflowing a 32-bit int.
  ASSERT_EQ(::ftruncate(fd, 3LL * 1024 * 1024 * 1024), 0);
  ::close(fd);
  testing::internal::CaptureStderr();
  QByteArray text;
  EXPECT_FALSE(SavedGameFile::load("Yukon", &text));
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(text.isEmpty());
  EXPECT_NE(said.find("it is not read"), std::string::npos) << said;
  SavedGameFile::remove("Yukon");
}

}  // namespace

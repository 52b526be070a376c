/*
 * Runs platform::replaceFile and platform::readFile against real files below
 * testenv::homeFolder(). Outcomes are checked by reading back through a plain QFile and, where
 * leftovers matter, by listing the whole folder. Those listings expect exactly one name, so each
 * such test works in a subfolder of its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <csignal>
#include <sys/resource.h>

#include "platform/Files.h"
#include "tests/support/TestEnvironment.h"

namespace {

QByteArray contents(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

TEST(Files, ReplaceWritesWholeFileAndLeavesNoTemporary) {
  QString dir = testenv::homeFolder() + "/w";
  QDir().mkpath(dir);
  QString path = dir + "/file.txt";
  ASSERT_TRUE(platform::replaceFile(path, "first\n"));
  ASSERT_TRUE(platform::replaceFile(path, "second\n"));
  EXPECT_EQ(contents(path), "second\n");
  EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"file.txt"});
}

TEST(Files, FailedReplaceLeavesOldFile) {
  QString dir = testenv::homeFolder() + "/full";
  QDir().mkpath(dir);
  QString path = dir + "/file.txt";
  ASSERT_TRUE(platform::replaceFile(path, "keep me\n"));
  // Files may not grow beyond 4 KiB: the new content cannot be written.
  std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
  // process.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Lowering just the soft limit leaves the hard one alone, so the old value can be set again
  // without privileges.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  QString error;
  bool ok = platform::replaceFile(path, QByteArray(64 * 1024, 'x'), &error);
  // The limit holds for the whole process, so it is lifted before any expectation can report or
  // read files.
  setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(contents(path), "keep me\n");
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"file.txt"});
}

TEST(Files, ReplaceIntoMissingFolderFails) {
  EXPECT_FALSE(platform::replaceFile(testenv::homeFolder() + "/no/such/folder/f", "x"));
}

TEST(Files, ReadTellsMissingFromFailed) {
  QByteArray data;
  EXPECT_EQ(platform::readFile(testenv::homeFolder() + "/absent", &data), platform::ReadResult::Missing);
  // A folder exists but cannot be read as a file, hence Failed and not Missing.
  EXPECT_EQ(platform::readFile(testenv::homeFolder(), &data), platform::ReadResult::Failed);
  QString path = testenv::homeFolder() + "/ünïcode-été.txt";
  ASSERT_TRUE(platform::replaceFile(path, "àé"));
  EXPECT_EQ(platform::readFile(path, &data), platform::ReadResult::Ok);
  EXPECT_EQ(data, QByteArray("àé"));
}

TEST(Files, FoldersLieInTheIsolatedHome) {
  EXPECT_TRUE(platform::preferencesFolder().startsWith(testenv::homeFolder()));
  EXPECT_TRUE(platform::applicationSupportFolder().startsWith(testenv::homeFolder()));
}

}  // namespace

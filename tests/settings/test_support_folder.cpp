/*
 * Exercises the shared SupportFolder object against real directories below the test home folder:
 * the path it reports, repeated creation, missing parents, and a failure that must reach stderr.
 * The tests work on the same object and the same paths on disk, so those that create the folder
 * first delete whatever would hide the result.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/Files.h"
#include "settings/SupportFolder.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(SupportFolder, IsTheApplicationSupportFolderPlusTheBundleName) {
  SupportFolder* shared = SupportFolder::sharedController();
  EXPECT_EQ(SupportFolder::sharedController(), shared);
  EXPECT_EQ(shared->supportFolder(), platform::applicationSupportFolder() + "/Cardolino");
  EXPECT_TRUE(shared->supportFolder().startsWith(testenv::homeFolder() + "/"));
}

TEST(SupportFolder, CreatingTwiceMakesTheFolderOnceAndLogsNothing) {
  SupportFolder* folder = SupportFolder::sharedController();
  QDir(folder->supportFolder()).removeRecursively();
  EXPECT_FALSE(folder->isSupportFolderCreated());
  ::testing::internal::CaptureStderr();
  folder->createSupportFolder();
  ASSERT_TRUE(QFileInfo(folder->supportFolder()).isDir());
  // A file placed between the two calls shows that the second one leaves existing contents alone;
  // a folder made afresh would no longer list Klondike.
  QFile saved(folder->supportFolder() + "/Klondike");
  ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
  saved.write("game");
  saved.close();
  folder->createSupportFolder();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(folder->isSupportFolderCreated());
  EXPECT_EQ(QDir(folder->supportFolder()).entryList(QDir::Files), QStringList{"Klondike"});
}

TEST(SupportFolder, MissingParentFoldersAreMade) {
  QString data = platform::applicationSupportFolder();
  // The parent goes too, so creating just the last path component would fail here.
  ASSERT_TRUE(QDir(data).removeRecursively());
  SupportFolder::sharedController()->createSupportFolder();
  EXPECT_TRUE(QFileInfo(SupportFolder::sharedController()->supportFolder()).isDir());
}

TEST(SupportFolder, FailedCreationIsLogged) {
  QString data = platform::applicationSupportFolder();
  ASSERT_TRUE(QDir(data).removeRecursively());
  // A plain file where the Application Support folder belongs.
  QFile blocker(data);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ::testing::internal::CaptureStderr();
  SupportFolder::sharedController()->createSupportFolder();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error creating app-support folder"), std::string::npos) << err;
  EXPECT_FALSE(SupportFolder::sharedController()->isSupportFolderCreated());
  // The plain file has to go before mkpath can make a directory of the same name for whatever runs
  // next.
  QFile::remove(data);
  QDir().mkpath(data);
}

}  // namespace

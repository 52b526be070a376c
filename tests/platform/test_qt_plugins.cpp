#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>

namespace {

// The programs of the test build see this machine's Qt with one change: its
// plugins come from the build's folder of the named packages' plugins alone
// (the qt.conf beside them), so another program's theme, style or image
// format cannot change what a test paints.
TEST(TestBuildQt, SeesOnlyTheBuildsPluginsAndTheMachinesOtherFolders) {
  const QString folder = QStringLiteral(CARDOLINO_TEST_QT);
  if (folder.isEmpty()) GTEST_SKIP() << "the programs of this build use the machine's Qt plugins";
  const QString plugins = folder + "/plugins";
  EXPECT_EQ(QLibraryInfo::path(QLibraryInfo::PluginsPath), plugins);
  for (const QString& path : QCoreApplication::libraryPaths())
    EXPECT_TRUE(path == plugins || path == QCoreApplication::applicationDirPath()) << path.toStdString();

  // Qt's own qtpaths, with no qt.conf beside it, tells the machine's folders.
  QProcess qtpaths;
  qtpaths.start(QStringLiteral(CARDOLINO_QTPATHS), {QStringLiteral("--query")});
  ASSERT_TRUE(qtpaths.waitForFinished(60000));
  ASSERT_EQ(qtpaths.exitCode(), 0);
  QMap<QString, QString> machine;
  for (const QString& line : QString::fromLocal8Bit(qtpaths.readAllStandardOutput()).split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) machine[line.left(colon)] = line.mid(colon + 1);
  }
  const struct {
    const char* key;
    QLibraryInfo::LibraryPath location;
  } folders[] = {
      {"QT_INSTALL_PREFIX", QLibraryInfo::PrefixPath},
      {"QT_INSTALL_DOCS", QLibraryInfo::DocumentationPath},
      {"QT_INSTALL_HEADERS", QLibraryInfo::HeadersPath},
      {"QT_INSTALL_LIBS", QLibraryInfo::LibrariesPath},
      {"QT_INSTALL_LIBEXECS", QLibraryInfo::LibraryExecutablesPath},
      {"QT_INSTALL_BINS", QLibraryInfo::BinariesPath},
      {"QT_INSTALL_QML", QLibraryInfo::QmlImportsPath},
      {"QT_INSTALL_ARCHDATA", QLibraryInfo::ArchDataPath},
      {"QT_INSTALL_DATA", QLibraryInfo::DataPath},
      {"QT_INSTALL_TRANSLATIONS", QLibraryInfo::TranslationsPath},
      {"QT_INSTALL_EXAMPLES", QLibraryInfo::ExamplesPath},
      {"QT_INSTALL_TESTS", QLibraryInfo::TestsPath},
  };
  for (const auto& f : folders) {
    ASSERT_TRUE(machine.contains(f.key)) << f.key;
    EXPECT_EQ(QLibraryInfo::path(f.location), machine[f.key]) << f.key;
  }
}

}  // namespace

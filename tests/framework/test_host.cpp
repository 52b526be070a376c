// The application controller as the host of the one open game: its paths,
// opening and switching games, and the quit that waits for the game.
#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "app/SolitaireWindow.h"
#include "framework/GameRegistry.h"
#include "app/shell/GameListWindow.h"
#include "app/shell/StatsDrawer.h"
#include "app/shell/TipoftheDay.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

constexpr int kTestRow = 16;
constexpr int kOtherRow = 5;

class RecordingApp : public SolitaireWindow {
 public:
  int quits = 0;

 protected:
  void quitNow() override { ++quits; }
};

class HostTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    GameRegistry::clearRegistrationsForTesting();
    GameRegistry::registerGameClass<TestGame>(GameRegistry::row(kTestRow)->className);
    GameRegistry::registerGameClass<WideTestGame>(GameRegistry::row(kOtherRow)->className);
    app = std::make_unique<RecordingApp>();
    app->awakeFromNib();
  }
  void TearDown() override {
    app.reset();
    GameRegistry::clearRegistrationsForTesting();
    FrameworkTest::TearDown();
  }
  TestGame* game() const { return dynamic_cast<TestGame*>(app->gameWindow.data()); }
  std::string lastGame() const {
    OpenIniFile(app->iniFile());
    std::string value = ReadString(Preferences::kSection, "LastGame", "<none>");
    CloseIniFile();
    return value;
  }

  std::unique_ptr<RecordingApp> app;
};

}  // namespace

TEST_F(HostTest, PathsAreFixedAtStartUp) {
  const char* ini = app->iniFile();
  EXPECT_EQ(app->iniFile(), ini) << "the very same text on every call";
  app->gameSelectClick(kTestRow);
  ASSERT_NE(game(), nullptr);
  EXPECT_STREQ(game()->iniFile(), ini) << "the game reads the host's file";
  EXPECT_EQ(QString::fromStdString(ini), prefs->iniFilePath()) << "the settings object reads the same file";
  EXPECT_TRUE(QString::fromStdString(ini).endsWith("/com.vantorel.cardolino.ini"));
  EXPECT_TRUE(app->browserHelpPath().endsWith("/Cardolino! Help/"));
  EXPECT_EQ(app->numGames, 30);
  EXPECT_TRUE(app->mainWindow()->isVisible());
}

TEST_F(HostTest, OpensTheRowsGameAndForgetsItWhenItsWindowCloses) {
  app->gameSelectClick(kTestRow);
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(app->currentGame, kTestRow);
  EXPECT_EQ(game()->gameSelectWindow, app.get());
  EXPECT_TRUE(game()->window()->isVisible());

  // The same row brings the game forward without dealing again.
  TestGame* open = game();
  app->gameSelectClick(kTestRow);
  EXPECT_EQ(game(), open);
  EXPECT_EQ(open->deals, 1);

  // The game's statistics command shows the drawer on the open game's entry.
  auto* list = dynamic_cast<GameListWindow*>(app->mainWindow());
  ASSERT_NE(list, nullptr);
  game()->statsClick(nullptr);
  EXPECT_TRUE(list->statsDrawer()->isOpen());
  EXPECT_EQ(list->statsDrawer()->currentStats(), GameRegistry::row(kTestRow)->statsIndex);

  game()->window()->close();
  EXPECT_EQ(app->gameWindow, nullptr);
  EXPECT_EQ(lastGame(), "<none>");
  flushDeletes();

  // A row without a game opens nothing.
  app->gameSelectClick(-1);
  EXPECT_EQ(app->gameWindow, nullptr);
  EXPECT_EQ(app->lastSelectedRow, -1);
}

TEST_F(HostTest, AnotherRowSavesAndClosesTheOpenGameFirst) {
  app->gameSelectClick(kTestRow);
  QPointer<GameWindowController> first = app->gameWindow;
  ASSERT_NE(first, nullptr);
  app->gameSelectClick(kOtherRow);
  EXPECT_TRUE(SavedGameFile::exists("Test Game"));
  ASSERT_NE(app->gameWindow, nullptr);
  EXPECT_NE(app->gameWindow, first);
  EXPECT_EQ(app->currentGame, kOtherRow);
  flushDeletes();
  EXPECT_TRUE(first.isNull());
}

TEST_F(HostTest, QuitWithNoGameEndsAtOnceAndLeavesLastGame) {
  EXPECT_EQ(app->applicationShouldTerminate(), SolitaireWindow::TerminateNow);
  app->terminate(nullptr);
  EXPECT_EQ(app->quits, 1);
  EXPECT_EQ(lastGame(), "<none>");
}

TEST_F(HostTest, QuitWithAGameSavesItAndTheNextLaunchReopensIt) {
  app->gameSelectClick(kTestRow);
  ASSERT_NE(game(), nullptr);
  game()->drawFromStock();
  game()->drawFromStock();
  const QStringList table = game()->describeTable();
  app->terminate(nullptr);
  EXPECT_EQ(app->quits, 1) << "ended once the game had closed";
  EXPECT_EQ(app->gameWindow, nullptr);
  EXPECT_EQ(lastGame(), std::to_string(kTestRow));
  app.reset();
  flushDeletes();

  app = std::make_unique<RecordingApp>();
  app->awakeFromNib();
  app->applicationDidFinishLaunching();
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->describeTable(), table);
  EXPECT_EQ(game()->moveCount, 2);
}

TEST_F(HostTest, ClosingTheGameThenQuittingOpensNothingNextTime) {
  app->gameSelectClick(kTestRow);
  ASSERT_NE(game(), nullptr);
  game()->window()->close();
  app->terminate(nullptr);
  EXPECT_EQ(app->quits, 1);
  app.reset();
  flushDeletes();
  app = std::make_unique<RecordingApp>();
  app->awakeFromNib();
  app->applicationDidFinishLaunching();
  EXPECT_EQ(app->gameWindow, nullptr);
}

TEST_F(HostTest, PlatformQuitDuringAFlightWaitsForTheGameToFinishAndSave) {
  app->gameSelectClick(kTestRow);
  TestGame* open = game();
  ASSERT_NE(open, nullptr);
  int flightsAtClose = -1;
  // The session's end or a signal handler: the platform's quit request.
  open->duringNextFlight = [&] {
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    flightsAtClose = open->flightsEnded;
  };
  open->newGame(nullptr);
  EXPECT_EQ(flightsAtClose, 0) << "the quit arrived inside the first flight";
  EXPECT_EQ(app->quits, 0);
  EXPECT_NE(app->gameWindow, nullptr) << "the game stays open while its deal runs";
  EXPECT_EQ(lastGame(), std::to_string(kTestRow));

  ASSERT_TRUE(waitFor([&] { return app->quits == 1; }));
  EXPECT_EQ(app->gameWindow, nullptr);
  EXPECT_EQ(lastGame(), std::to_string(kTestRow)) << "a quit keeps LastGame";
  EXPECT_TRUE(SavedGameFile::exists("Test Game"));
}

TEST_F(HostTest, ClosingTheListWindowIsQuitting) {
  app->gameSelectClick(kTestRow);
  ASSERT_NE(game(), nullptr);
  app->mainWindow()->close();
  EXPECT_EQ(app->quits, 1);
  EXPECT_EQ(app->gameWindow, nullptr);
  EXPECT_EQ(lastGame(), std::to_string(kTestRow));
}

TEST_F(HostTest, OnlyTheListItselfSwitchesGames) {
  auto* list = dynamic_cast<GameListWindow*>(app->mainWindow());
  ASSERT_NE(list, nullptr);
  list->selectRow(kTestRow);
  app->gameSelectClick(static_cast<QObject*>(list->gameTableView()));
  QPointer<TestGame> open = game();
  ASSERT_NE(open, nullptr);

  // The Play button with another row selected only brings the open game
  // forward and puts its row back in the list.
  list->selectRow(kOtherRow);
  app->gameSelectClick(static_cast<QObject*>(list->playButton()));
  EXPECT_EQ(game(), open);
  EXPECT_EQ(list->selectedRow(), kTestRow);
  EXPECT_EQ(app->currentGame, kTestRow);

  // The list itself switches.
  list->selectRow(kOtherRow);
  app->gameSelectClick(static_cast<QObject*>(list->gameTableView()));
  ASSERT_NE(app->gameWindow, nullptr);
  // The first game is gone (a new one may well reuse its address).
  flushDeletes();
  EXPECT_TRUE(open.isNull());
  EXPECT_NE(dynamic_cast<WideTestGame*>(app->gameWindow.data()), nullptr);
  EXPECT_EQ(app->currentGame, kOtherRow);
}

TEST_F(HostTest, AGameNotBuiltYetLeavesTheOpenGameAlone) {
  auto* list = dynamic_cast<GameListWindow*>(app->mainWindow());
  ASSERT_NE(list, nullptr);
  app->gameSelectClick(kTestRow);
  TestGame* open = game();
  ASSERT_NE(open, nullptr);
  constexpr int kUnbuiltRow = 0;
  ASSERT_FALSE(GameRegistry::isAvailable(kUnbuiltRow));
  // The "not available yet" box is closed as soon as it shows.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->accept();
  });
  app->gameSelectClick(kUnbuiltRow);
  EXPECT_EQ(game(), open);
  EXPECT_EQ(app->currentGame, kTestRow);
  EXPECT_EQ(list->selectedRow(), kTestRow);  // the open game's row again
}

TEST_F(HostTest, AGameNotBuiltYetChosenWithNoGameOpenSelectsNoOtherRow) {
  auto* list = dynamic_cast<GameListWindow*>(app->mainWindow());
  ASSERT_NE(list, nullptr);
  constexpr int kUnbuiltRow = 3;
  ASSERT_FALSE(GameRegistry::isAvailable(kUnbuiltRow));
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->accept();
  });
  list->selectRow(kUnbuiltRow);
  app->gameSelectClick(kUnbuiltRow);
  EXPECT_EQ(game(), nullptr);
  EXPECT_EQ(list->selectedRow(), -1);  // not row 0, which the player never chose
}

TEST_F(HostTest, TheStartupSoundAndTheTipComeOnceTheFirstFrameIsDrawn) {
  // The launch as the program makes it, with a game to restore: until the
  // window's first frame nothing of the tip is there and nothing is written
  // to the settings file; then the startup sound plays, once, and the tip
  // shows (with its step written).
  for (bool restored : {false, true}) {
    SCOPED_TRACE(restored ? "a game restored" : "the list only");
    if (restored) {
      app->gameSelectClick(kTestRow);
      app->terminate(nullptr);
    }
    app = std::make_unique<RecordingApp>();
    app->awakeFromNib();
    Preferences::sharedPreferences()->setDoSound(true);
    SoundManager::resetSharedForTesting();
    TipoftheDay::resetSharedForTesting();
    const QString path = QString::fromUtf8(app->iniFile());
    auto settingsFile = [&path] {
      QFile file(path);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    const QByteArray settings = settingsFile();
    app->applicationDidFinishLaunching();
    ASSERT_EQ(game() != nullptr, restored);
    QWidget* front = restored ? game()->window() : app->mainWindow();
    EXPECT_EQ(TipoftheDay::shared()->tipsPanel(), nullptr);
    EXPECT_EQ(settingsFile(), settings) << "nothing written before the first frame";

    ASSERT_TRUE(waitFor([] { return TipoftheDay::shared()->isShowing(); }));
    EXPECT_TRUE(front->windowHandle()->isExposed());
    runPending();
    EXPECT_EQ(SoundManager::sharedManager()->playLogForTesting(), QStringList{"Open"});
    EXPECT_EQ(TipoftheDay::shared()->currentTip(), restored ? 2 : 1);
    EXPECT_TRUE(settingsFile().contains("CurrentTip=" + QByteArray::number(TipoftheDay::shared()->currentTip())));
    TipoftheDay::shared()->closeTips();
  }
  TipoftheDay::resetSharedForTesting();
}

TEST_F(HostTest, AGameWindowOpensWithoutQtQuick) {
  // The layouts are Qt's widgets and our own: the widget plugins of Qt
  // Designer, which bring in the whole of Qt Quick, stay unloaded.
  const QStringList libraryPaths = QCoreApplication::libraryPaths();
  app->gameSelectClick(kTestRow);
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(QCoreApplication::libraryPaths(), libraryPaths);
  QFile maps(QStringLiteral("/proc/self/maps"));
  ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
  EXPECT_FALSE(maps.readAll().contains("libQt6Quick")) << "Qt Quick was loaded with the game window";
}

// The game registry and the game list window: the thirty rows in list order
// with their pictures, classes, statistics entries and help pages; games
// made through registered creators; a row with no game says so; the list's
// keys and commands.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <string>

#include "app/shell/GameListWindow.h"
#include "framework/GameRegistry.h"
#include "app/shell/HelpViewer.h"
#include "app/shell/StatsDrawer.h"
#include "framework/GameWindowController.h"
#include "framework/Statistics.h"
#include "platform/Bundle.h"
#include "tests/app/AppFixture.h"

namespace {

using apptest::FakeHost;
using apptest::ShellTest;

// The index in this array is the row number the rest of the tests use: "Giza" is row 13, "Golf" 14
// and "Klondike" 16. Inserting a game shifts every later number, here and in the tests below.
TEST(GameRegistryTest, ThirtyRowsInListOrder) {
  const char* expected[] = {"Aces Up",         "Australian Patience", "Baker's Dozen",     "Baker's Game",
                            "Beleaguered Castle", "Canfield",          "Double Klondike",   "Double Scorpion",
                            "Double Yukon",    "Eight Off",           "Flower Garden",     "Forty Thieves",
                            "FreeCell",        "Giza",                "Golf",              "Indian Patience",
                            "Klondike",        "La Belle Lucie",      "Montana",           "Nestor",
                            "Pyramid",         "Pyramid Golf",        "Queen of Italy",    "Russian Solitaire",
                            "Scorpion",        "Scorpion II",         "Sea Towers",        "Simple Simon",
                            "Spider",          "Yukon"};
  // Asserted rather than expected, because the loop dereferences row(i) for 0 to 29 and a shorter
  // table would hand it a null pointer.
  ASSERT_EQ(GameRegistry::rows().size(), 30u);
  for (int i = 0; i < 30; ++i) {
    EXPECT_STREQ(GameRegistry::row(i)->name, expected[i]) << i;
    EXPECT_EQ(GameRegistry::rowOfName(expected[i]), i);
  }
  // The two numbers just outside 0 to 29 give null, so a caller can test the pointer instead of
  // the range.
  EXPECT_EQ(GameRegistry::row(-1), nullptr);
  EXPECT_EQ(GameRegistry::row(30), nullptr);
  EXPECT_EQ(GameRegistry::rowOfName("Freecell"), -1);  // names match exactly
}

// Ties two separate tables together: the section a row's statsIndex points to must carry exactly
// the row's name.
TEST(GameRegistryTest, EachRowsStatisticsEntryIsItsOwnSection) {
  for (const GameRegistryRow& row : GameRegistry::rows()) {
    // Both bounds are asserted before the subscript below; cast to size_t, a negative index would
    // become a huge one.
    ASSERT_GE(row.statsIndex, 0);
    ASSERT_LT(row.statsIndex, StatsSectionCount);
    EXPECT_STREQ(StatsSectionList[static_cast<size_t>(row.statsIndex)].name, row.name);
  }
  // The section number cannot be worked out from the row number. Row 6 is two sections ahead (8)
  // and row 29 nine ahead (38), because variants of a game take sections of their own but no row.
  EXPECT_EQ(GameRegistry::row(6)->statsIndex, 8);    // Double Klondike skips Canfield's variants
  EXPECT_EQ(GameRegistry::row(29)->statsIndex, 38);  // Yukon after Spider's variants
}

// Picture, class and page are spelled independently of each other and of the displayed name. Row
// 22, "Queen of Italy", has "Queen", "QueenofItaly" and "queenitaly.html", so none of them can be
// derived from another.
TEST(GameRegistryTest, PicturesClassesAndPagesAsTheGamesNameThem) {
  struct Expect {
    int row;
    const char* picture;
    const char* className;
    const char* page;
  };
  const Expect expect[] = {{1, "Australian", "AustralianPatience", "au_patience.html"},
                           {4, "Castle", "BeleagueredCastle", "castle.html"},
                           {12, "FreeCell", "FreeCell", "free_cell.html"},
                           {17, "Lucie", "LaBelleLucie", "la_belle_lucie.html"},
                           {22, "Queen", "QueenofItaly", "queenitaly.html"},
                           {25, "Scorpion2", "Scorpion2", "scorpion2.html"},
                           {26, "SeaTowers", "SeaTowers", "seatowers.html"}};
  for (const Expect& e : expect) {
    const GameRegistryRow* r = GameRegistry::row(e.row);
    EXPECT_STREQ(r->picture, e.picture);
    EXPECT_STREQ(r->className, e.className);
    EXPECT_STREQ(r->helpPage, e.page);
    // The way back from class to row matters because games are registered by class name and opened
    // by row number.
    EXPECT_EQ(GameRegistry::rowOfClass(e.className), e.row);
  }
}

TEST(GameRegistryTest, EveryRowHasItsPictureInTheBundle) {
  // The check needs no registered game: a row shows its picture even while its game cannot be
  // opened.
  for (const GameRegistryRow& row : GameRegistry::rows())
    EXPECT_FALSE(platform::imageNamed(row.picture).isNull()) << row.picture;
}

// A game controller whose window set-up succeeds or fails on demand.
class FakeGame : public GameWindowController {
 public:
  // Static, because the registry makes the objects itself and a test may never get a pointer to
  // one. The values outlast a test, so the fixture sets them again before each.
  static inline bool opens = true;
  static inline int made = 0;
  static inline int destroyed = 0;
  FakeGame() { ++made; }
  ~FakeGame() override { ++destroyed; }
  // The return value is the verdict: this means the game opened, null that it did not, and then
  // makeGame has to dispose of the object. Host and name are set in both cases.
  GameWindowController* initFrom(GameHost* host) override {
    gameSelectWindow = host;
    gameName = "Golf";
    return opens ? this : nullptr;
  }
};

// Registrations belong to the whole process. They are cleared before and after each test, so none
// sees a game left by another and FakeGame does not remain registered as Golf.
class GameRegistryCreatorTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Comes after the base SetUp, which makes the folder and sets the path this writes to.
    settings("");
    GameRegistry::clearRegistrationsForTesting();
    FakeGame::opens = true;
    FakeGame::made = FakeGame::destroyed = 0;
  }
  void TearDown() override {
    GameRegistry::clearRegistrationsForTesting();
    ShellTest::TearDown();
  }
};

TEST_F(GameRegistryCreatorTest, OnlyClassesOfTheListCanBeRegistered) {
  // Neither refusal may leave a trace: "Hearts" is no class of the list, and an empty creator is
  // turned down even for the valid class "Golf". Row 14 therefore still has no game two lines
  // further on.
  EXPECT_FALSE(GameRegistry::registerGameClass<FakeGame>("Hearts"));
  EXPECT_FALSE(GameRegistry::registerGame("Golf", GameRegistry::Creator()));
  EXPECT_FALSE(GameRegistry::isAvailable(14));
  EXPECT_TRUE(GameRegistry::registerGameClass<FakeGame>("Golf"));
  EXPECT_TRUE(GameRegistry::isAvailable(14));
  // Registering Golf opens up row 14 alone. Its neighbour 13 stays unavailable, and 30, which is
  // no row, answers false as well.
  EXPECT_FALSE(GameRegistry::isAvailable(13));
  EXPECT_FALSE(GameRegistry::isAvailable(30));
}

TEST_F(GameRegistryCreatorTest, AGameIsMadeAndSetUpWithItsHost) {
  FakeHost host(path);
  GameRegistry::registerGameClass<FakeGame>("Golf");
  // One call runs the registered creator and then initFrom with the host. The finished game
  // belongs to the caller, which deletes it here.
  GameWindowController* game = GameRegistry::makeGame(14, &host);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->gameSelectWindow, &host);
  EXPECT_EQ(game->gameName, "Golf");
  EXPECT_EQ(FakeGame::made, 1);
  delete game;
}

TEST_F(GameRegistryCreatorTest, AGameThatCannotOpenIsDiscarded) {
  FakeHost host(path);
  GameRegistry::registerGameClass<FakeGame>("Golf");
  FakeGame::opens = false;
  EXPECT_EQ(GameRegistry::makeGame(14, &host), nullptr);
  // No event loop runs in this test, so an object waiting for deleteLater would still be alive.
  // Delivering the deferred deletions by hand lets the count below see the discarded game go.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FakeGame::destroyed, 1);
}

TEST_F(GameRegistryCreatorTest, ARowWithoutItsGameSaysSoPlainly) {
  FakeHost host(path);
  GameListWindow list;
  list.show();
  // The call returns while the message is still on screen, so the box can be looked up by its
  // object name as a child of the list and examined.
  EXPECT_EQ(list.openGame(13, &host), nullptr);  // Giza, not registered
  auto* box = list.findChild<QMessageBox*>("notAvailableMessage");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(box->text(), "Giza is not available yet.");
  EXPECT_EQ(FakeGame::made, 0);
  // A null pixmap has the cache key 0, so a different key means the label holds a real picture.
  EXPECT_NE(list.gameImage()->pixmap().cacheKey(), QPixmap().cacheKey());  // its picture is shown
  box->close();

  // A row outside the list opens nothing and says nothing.
  EXPECT_EQ(list.openGame(30, &host), nullptr);
  // Gives the closed Giza box the chance to be deleted; if it lingered, the search by name would
  // find it and say nothing about row 30.
  QApplication::processEvents();
  EXPECT_EQ(list.findChild<QMessageBox*>("notAvailableMessage"), nullptr);
}

TEST_F(GameRegistryCreatorTest, ARegisteredRowOpensItsGame) {
  FakeHost host(path);
  GameRegistry::registerGameClass<FakeGame>("Golf");
  GameListWindow list;
  GameWindowController* game = list.openGame(14, &host);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(list.findChild<QMessageBox*>("notAvailableMessage"), nullptr);
  delete game;
}

// ---- The list window ----

class GameListWindowTest : public ShellTest {
 protected:
  // Sends only the first character, without modifiers, so text must not be empty.
  void key(QWidget* to, const char* text) { QTest::keyClick(to, text[0]); }
};

TEST_F(GameListWindowTest, TheListShowsTheLocalizedNamesInRegistryOrder) {
  settings("");
  GameListWindow list;
  ASSERT_EQ(list.gameTableView()->count(), 30);
  EXPECT_EQ(list.numberOfRows(), 30);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(list.gameTableView()->item(i)->text(), QString(GameRegistry::row(i)->name));
  // The text of a row outside the list is an empty string, so no caller has to check the range
  // first.
  EXPECT_EQ(GameListWindow::objectValueForRow(-1), QString());
  EXPECT_EQ(GameListWindow::objectValueForRow(30), QString());
}

TEST_F(GameListWindowTest, SelectingRowsAndClearingTheSelection) {
  settings("");
  GameListWindow list;
  EXPECT_EQ(list.selectedRow(), -1);
  list.selectRow(16);
  EXPECT_EQ(list.selectedRow(), 16);
  // -1 stands for no row in both directions: selectRow takes it to clear the selection and
  // selectedRow answers it when there is none.
  list.selectRow(-1);
  EXPECT_EQ(list.selectedRow(), -1);
  list.selectRow(45);  // no such row: nothing is selected
  EXPECT_EQ(list.selectedRow(), -1);
}

TEST_F(GameListWindowTest, AClickInTheListAndThePlayButtonAskToOpenAGame) {
  settings("");
  GameListWindow list;
  list.show();
  QSignalSpy select(&list, &GameListWindow::gameSelectRequested);
  QListWidget* table = list.gameTableView();
  // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
  // the list widget around it.
  const QRect cell = table->visualItemRect(table->item(2));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  ASSERT_EQ(select.count(), 1);
  // The signal carries the widget that asked: the list for a click on a row, the button for the
  // button. The spy keeps earlier entries, so the counts run on from 1 to 3.
  EXPECT_EQ(select.at(0).at(0).value<QObject*>(), table);
  EXPECT_EQ(list.selectedRow(), 2);

  list.playButton()->click();
  ASSERT_EQ(select.count(), 2);
  EXPECT_EQ(select.at(1).at(0).value<QObject*>(), list.playButton());

  QTest::keyClick(table, Qt::Key_Return);
  EXPECT_EQ(select.count(), 3);
}

TEST_F(GameListWindowTest, SingleKeysWorkOnlyWhileTheCtrlKeySettingIsOff) {
  settings("[Preferences]\nCtrlKey=0\n");
  GameListWindow list;
  list.show();
  QSignalSpy options(&list, &GameListWindow::optionsRequested);
  key(list.gameTableView(), "P");
  EXPECT_EQ(options.count(), 1);
  key(list.gameTableView(), "S");
  EXPECT_TRUE(list.statsDrawer()->isOpen());
  key(list.gameTableView(), "?");
  EXPECT_TRUE(HelpViewer::shared()->isVisible());
  EXPECT_EQ(HelpViewer::shared()->currentPage(), "index.html");
  // The help window is shared and would stay open after this test; the next one expects it not to
  // be visible.
  HelpViewer::resetSharedForTesting();

  // Any other typed character does nothing, not even the list's type-ahead.
  list.selectRow(0);
  // The list's own type-ahead would jump to Klondike, row 16, the one name beginning with K.
  // Staying on row 0 shows that the key was swallowed.
  key(list.gameTableView(), "k");
  EXPECT_EQ(list.selectedRow(), 0);
}

TEST_F(GameListWindowTest, WithTheCtrlKeySettingOnTheSingleKeysDoNothing) {
  settings("[Preferences]\nCtrlKey=1\n");
  GameListWindow list;
  list.show();
  QSignalSpy options(&list, &GameListWindow::optionsRequested);
  // The same three keys as in the test before, each with its own effect to look for: the options
  // signal, the statistics drawer and the help window.
  for (const char* k : {"p", "s", "?"}) key(list.gameTableView(), k);
  EXPECT_EQ(options.count(), 0);
  EXPECT_FALSE(list.statsDrawer()->isOpen());
  EXPECT_FALSE(HelpViewer::shared()->isVisible());
}

TEST_F(GameListWindowTest, TheCloseBoxAsksToQuitInsteadOfClosing) {
  settings("");
  GameListWindow list;
  list.show();
  QSignalSpy quit(&list, &GameListWindow::quitRequested);
  // close() answers false because the window refuses the close event. It stays open, and whoever
  // receives quitRequested decides what happens next.
  EXPECT_FALSE(list.close());
  EXPECT_EQ(quit.count(), 1);
  EXPECT_TRUE(list.isVisible());
}

TEST_F(GameListWindowTest, TheFrameIsRememberedPerScreenSize) {
  settings("");
  EXPECT_EQ(GameListWindow::frameAutosaveNameForScreen(QSizeF(1440, 900)), "GameSelectWindow (1440 x 900)");
  // Fractions are cut off, not rounded: 1280.7 gives 1280, where rounding would give 1281.
  EXPECT_EQ(GameListWindow::frameAutosaveNameForScreen(QSizeF(1280.7, 800.2)), "GameSelectWindow (1280 x 800)");
  const QString name = GameListWindow::frameAutosaveNameForScreen(QSizeF(1440, 900));
  QRect frame;
  {
    // The inner block destroys the first window, so the second one can get the frame only from
    // what was saved under the name.
    GameListWindow list;
    list.setFrameAutosaveName(name);
    list.show();
    list.setGeometry(60, 70, 500, 540);
    list.showStatsPanel();  // the open drawer does not widen the remembered frame
    QApplication::processEvents();
    list.saveFrame();
    frame = list.geometry();
    // The open drawer may make the window wider than the 500 set above, so the expected width is
    // put back to 500. Position and height are taken as the window system really left them.
    frame.setWidth(500);
  }
  GameListWindow again;
  again.setFrameAutosaveName(name);
  EXPECT_EQ(again.geometry(), frame);

  GameListWindow other;
  const QRect before = other.geometry();
  // Nothing was saved under the 800 x 600 name, so setting it must leave the window where it is.
  other.setFrameAutosaveName(GameListWindow::frameAutosaveNameForScreen(QSizeF(800, 600)));
  EXPECT_EQ(other.geometry(), before);
}

}  // namespace

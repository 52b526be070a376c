// Opening a game window: the layout by name, the quiet first deal, fitting to
// the screen, the remembered frame's name, menu validation and the keys.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include "platform/Strings.h"
#include "platform/WindowFrames.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Finds the action by its object name, at any depth below the window, and returns null if there is
// none. The tests therefore rely on each action's object name being its English title.
QAction* menuItem(GameWindowController* game, const char* title) {
  return game->window()->findChild<QAction*>(QString::fromLatin1(title));
}

// Answers the next application-modal alert, keeping its texts.
struct AlertCatcher {
  QString title;
  QString details;
  int shown = 0;
  QTimer timer;
  // A modal alert runs its own event loop and holds up the test's code until it is closed, but
  // timers still fire in that loop. The catcher must exist before the window opens; its timer
  // stops with it at the end of the test.
  AlertCatcher() {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] {
      // The cast gives null when no modal widget is open or when it isn't a message box, and the
      // timer just tries again 5 ms later.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        ++shown;
        // The texts are copied before the click, which ends the alert and may take the box with
        // it.
        title = box->text();
        details = box->informativeText();
        box->buttons().first()->click();
      }
    });
    timer.start();
  }
};

}  // namespace

TEST_F(FrameworkTest, OpeningDealsQuietlyIntoTheLayoutsPiles) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->window()->isVisible());
  EXPECT_EQ(game->window()->windowTitle(), "Test Game");
  EXPECT_EQ(game->numT, 4);
  EXPECT_EQ(game->numF, 4);
  EXPECT_EQ(game->numFC, 0);
  EXPECT_EQ(game->tableau[0]->pileType(), CardPileTypeTableau);
  EXPECT_EQ(game->foundation[3]->pileType(), CardPileTypeFoundation);
  EXPECT_EQ(game->stockPile->pileType(), CardPileTypeStock);
  // Four columns of two cards leave 52 - 8 = 44 in the stock.
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 44);
  for (CardPileView* pile : game->tableau) {
    ASSERT_EQ(pile->cardPile()->cardCount(), 2);
    // In each column the lower card lies face down and only the top one is turned up.
    EXPECT_FALSE(pile->cardPile()->bottomCard()->faceUp());
    EXPECT_TRUE(pile->cardPile()->topCard()->faceUp());
  }
  EXPECT_TRUE(game->flights.empty()) << "the first deal flies nothing";
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_GE(game->gameNumber, SavedGameMinGameNumber);
  EXPECT_LE(game->gameNumber, SavedGameMaxGameNumber);
  // The redeal pile keeps the full deck although its cards are dealt out, so the same game can be
  // dealt again.
  EXPECT_EQ(game->redealPile->cardCount(), 52);
  EXPECT_EQ(game->gameNumberField->text(), QString("Game #%1").arg(game->gameNumber));
  EXPECT_EQ(game->scoreField->text(), "Score: 0");
  EXPECT_FALSE(game->selectGameButton->isEnabled());
  EXPECT_TRUE(game->redealButton->isEnabled());
  EXPECT_FALSE(game->undoButton->isEnabled());
  EXPECT_EQ(game->undoButton->toolTip(), "Undo");
  EXPECT_EQ(game->rulesButton->toolTip(), "Help/Rules...");
  // Every pile view reports to the game.
  for (CardPileView* pile : game->backgroundView->pileViews()) {
    ASSERT_NE(pile->delegate(), nullptr);
    EXPECT_EQ(pile->delegate()->getDragView(), game->dragView);
    EXPECT_EQ(pile->delegateFlags(), game->delegateCapabilities());
  }
  EXPECT_EQ(game->backgroundView->getDragImageView()->parentWidget(), game->backgroundView);
}

// Only the layout's name differs from the normal test game, so the null result comes from the
// failed lookup.
TEST_F(FrameworkTest, MissingLayoutOpensNothing) {
  struct NoLayout : TestGame {
    QString layoutName() const override { return "NoSuchLayout"; }
  };
  EXPECT_EQ(openGame<NoLayout>(), nullptr);
}

TEST_F(FrameworkTest, WindowThatFitsKeepsItsSize) {
  // Set up even though no alert is expected: an unexpected one would be answered and counted,
  // where it would otherwise block the test.
  AlertCatcher alert;
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->window()->size(), QSize(720, 560));
  EXPECT_EQ(alert.shown, 0);
  QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(visible.contains(game->window()->geometry().center()));
}

TEST_F(FrameworkTest, WideWindowIsNarrowedToTheScreenWithoutAlert) {
  AlertCatcher alert;
  WideTestGame* game = openGame<WideTestGame>();
  ASSERT_NE(game, nullptr);
  QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
  // Only the width gives way, down to the free area of the screen; the height stays that of the
  // layout.
  EXPECT_EQ(game->window()->width(), visible.width());
  EXPECT_EQ(game->window()->height(), 560);
  EXPECT_EQ(alert.shown, 0);
}

TEST_F(FrameworkTest, WindowLargerThanTheScreenAtItsMinimumAlertsOnce) {
  AlertCatcher alert;
  TallTestGame* game = openGame<TallTestGame>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->window()->height(), 4000) << "clamped to the minimum height";
  EXPECT_EQ(alert.shown, 1);
  EXPECT_EQ(alert.title, "Screen is too small");
  // This comparison alone would also pass if the lookup handed back the key, so the next line
  // rules that out.
  EXPECT_EQ(alert.details, platform::L("Screen too small details"));
  EXPECT_NE(alert.details, "Screen too small details") << "its English text, not the key";
  // The game goes on in the clamped window.
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 44);
}

TEST_F(FrameworkTest, LargeCardsLoadTheLargeLayoutUnderTheirOwnFrameName) {
  TestGame* small = openGame();
  ASSERT_NE(small, nullptr);
  QRect screen = QGuiApplication::primaryScreen()->geometry();
  // The name uses the size of the whole screen, not of its free area: on a screen of 1920 by 1080
  // it is "Test Game (1920 x 1080)". Frames are thus remembered separately for each screen size.
  QString expected = QString("Test Game (%1 x %2)").arg(screen.width()).arg(screen.height());
  EXPECT_EQ(small->frameAutosaveName(), expected);
  EXPECT_EQ(small->window()->objectName(), "TestGame");

  // The card size counts when a window opens, so the small window already open keeps its names.
  prefs->setCardSize(CardSizeLarge);
  TestGame* large = openGame();
  // Put back before the assertion, which would leave the test at once if it failed.
  prefs->setCardSize(CardSizeSmall);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->window()->objectName(), "LargeTestGame");
  EXPECT_EQ(large->frameAutosaveName(), "Large " + expected);
}

TEST_F(FrameworkTest, ClosedWindowReopensWithItsRememberedFrameInsideTheScreen) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  game->window()->resize(650, 470);
  game->window()->move(40, 30);
  const QRect kept = game->window()->geometry();
  // The key and the geometry bytes are taken while the window still exists; after the close below,
  // game must not be used.
  const QString key = platform::windowFrameKey(game->frameAutosaveName());
  const QByteArray qtBytes = game->window()->saveGeometry();
  game->window()->close();
  // Completes pending deletions, so the next window doesn't open beside the old one.
  flushDeletes();
  TestGame* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->window()->geometry(), kept);
  again->window()->close();
  flushDeletes();

  // The place a window opens at with nothing kept.
  QSettings().remove(key);
  TestGame* fresh = openGame();
  ASSERT_NE(fresh, nullptr);
  // Serves below as the expected place whenever a kept value can't be used.
  const QRect centred = fresh->window()->geometry();
  fresh->window()->close();
  flushDeletes();

  // Frames kept under a window manager that draws a title bar of 20 and
  // borders of 1 (5 at the bottom) around the window's own area.
  const QMargins decoration(1, 20, 1, 5);
  // Builds a kept value from the window's own area, the same area with its decoration, and a flag.
  // A client area at (100, 100) gets a frame that starts at (99, 80).
  auto keptUnder = [&decoration](const QRect& client) {
    return QVariantList{client, client.marginsAdded(decoration), false};
  };
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QSize size = centred.size();
  struct Case {
    const char* what;
    QVariant value;
    QRect expected;
  };
  // The whole frame, not just the client area, must end up inside the free area. QRect's right()
  // is the last column inside, hence the + 1. With a free area 800 wide from 0 and a window 720
  // wide, the left edge lands at 800 - 720 - 1 = 79, leaving one column for the border. At the top
  // the window moves down by 20 to show its title bar, and its horizontal place is kept.
  const Case cases[] = {
      {"past the bottom right of the free area", keptUnder(QRect(QPoint(area.right() - 100, area.bottom() - 50), size)),
       QRect(QPoint(area.right() + 1 - size.width() - 1, area.bottom() + 1 - size.height() - 5), size)},
      {"above the top left of the free area", keptUnder(QRect(QPoint(area.left() + 30, area.top() - 60), size)),
       QRect(QPoint(area.left() + 30, area.top() + 20), size)},
      {"on no screen", keptUnder(QRect(QPoint(area.right() + 4000, area.top()), size)), centred},
      {"an older kind of value", qtBytes, centred},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case, because the window of the case before leaves its own frame under
    // this key.
    QSettings().setValue(key, c.value);
    TestGame* reopened = openGame();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->window()->geometry(), c.expected);
    reopened->window()->close();
    flushDeletes();
  }
}

TEST_F(FrameworkTest, MenuItemsFollowTheDealsState) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  // Asks the game itself about the item, so the answer reflects the state at the moment of the
  // call.
  auto enabled = [&](const char* title) { return game->validateMenuItem(menuItem(game, title)); };
  EXPECT_TRUE(enabled("Restart Game"));
  EXPECT_FALSE(enabled("Undo")) << "nothing to undo yet";
  EXPECT_FALSE(enabled("Redo"));
  EXPECT_FALSE(enabled("Select Game..."));
  EXPECT_FALSE(enabled("Shuffle Remaining"));
  EXPECT_TRUE(enabled("New Game"));
  EXPECT_TRUE(enabled("Options..."));

  // One stock turn gives Undo something to take back.
  game->drawFromStock();
  EXPECT_TRUE(enabled("Undo"));
  game->allowShuffleRemaining = true;
  EXPECT_TRUE(enabled("Shuffle Remaining"));

  game->arrangeNearWin(5);
  game->doubleClickedCard(game->discardPile->cardPile()->topCard(), game->discardPile);
  // The checks after this only mean something in a won game, where restarting and undoing are
  // closed but a new game is not.
  ASSERT_TRUE(game->isWon);
  EXPECT_FALSE(enabled("Restart Game"));
  EXPECT_FALSE(enabled("Undo"));
  EXPECT_TRUE(enabled("New Game"));

  // A menu item used by its shortcut is checked first: Undo with nothing to
  // undo does nothing.
  int moves = game->moveCount;
  menuItem(game, "Undo")->trigger();
  EXPECT_EQ(game->moveCount, moves);
}

TEST_F(FrameworkTest, SharedKeysSendTheirActionsToTheGame) {
  int optionsShown = 0;
  // The runner and the viewer stand in for the real dialog and help window, so a key can be
  // counted without anything opening or waiting for the user.
  Preferences::setModalRunner([&](Preferences&) { ++optionsShown; });
  QStringList helpPages;
  GameWindowController::setHelpViewer([&](const QString& book, const QString& page) { helpPages << book + "/" + page; });

  struct Case {
    const char* key;
    int deals;         // deals after the key
    bool newDeal;      // of the last deal
    int moves;         // move count after the key
    int options;
    int help;
    int stats;
    int selects;
  };
  // Before each key the game has made one stock turn (one move to undo).
  const Case cases[] = {
      {"z", 1, true, 0, 0, 0, 0, 0}, {"Z", 1, true, 0, 0, 0, 0, 0}, {"r", 1, true, 1, 0, 0, 0, 0},
      {"R", 1, true, 1, 0, 0, 0, 0}, {"n", 2, true, 0, 0, 0, 0, 0}, {"N", 2, true, 0, 0, 0, 0, 0},
      {"y", 2, false, 0, 0, 0, 0, 0}, {"Y", 2, false, 0, 0, 0, 0, 0}, {"p", 1, true, 1, 1, 0, 0, 0},
      {"P", 1, true, 1, 1, 0, 0, 0}, {"s", 1, true, 1, 0, 0, 1, 0}, {"S", 1, true, 1, 0, 0, 1, 0},
      {"?", 1, true, 1, 0, 1, 0, 0}, {"g", 1, true, 1, 0, 0, 0, 1}, {"G", 1, true, 1, 0, 0, 0, 1},
      {"x", 1, true, 1, 0, 0, 0, 0}, {"zz", 1, true, 1, 0, 0, 0, 0}, {"", 1, true, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TestGame* game = openGame();
    ASSERT_NE(game, nullptr);
    game->drawFromStock();
    // Cleared after the window is open and the stock is turned, so that only the key's own effect
    // is counted.
    optionsShown = 0;
    helpPages.clear();
    host->statsSections.clear();
    press(game, QString::fromLatin1(c.key));
    EXPECT_EQ(game->deals, c.deals);
    EXPECT_EQ(game->lastDealWasNew, c.newDeal);
    EXPECT_EQ(game->moveCount, c.moves);
    EXPECT_EQ(optionsShown, c.options);
    EXPECT_EQ(helpPages.size(), c.help);
    EXPECT_EQ(host->statsSections.size(), c.stats);
    EXPECT_EQ(game->selectGameCalls, c.selects);
    // Redo is never possible here, so "r" must not reach it.
    EXPECT_EQ(game->redoCalls, 0);
    EXPECT_FALSE(game->undoList->canRedo());
    if (c.help) {
      EXPECT_EQ(helpPages.first(), "Cardolino! Help/testgame.html");
    }
    if (c.stats) {
      EXPECT_EQ(host->statsSections.first(), "Test Game Plain");
    }
    // Each case starts from a new window, so counts can't carry over from one key to the next.
    delete game;
  }
  // Both hooks are static and capture local variables by reference, so they must be reset before
  // the test returns.
  Preferences::setModalRunner(nullptr);
  GameWindowController::setHelpViewer(nullptr);
}

TEST_F(FrameworkTest, GameKeysSpaceClicksTheStockAndATogglesAutoplay) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  press(game, " ");
  EXPECT_EQ(game->stockTurns, 1);
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 1);

  ASSERT_FALSE(game->autoPlay);
  press(game, "a");
  EXPECT_TRUE(game->autoPlay);
  EXPECT_TRUE(game->autoplayButton->isChecked());
  // The file is read while the window is still open, so a value written only on closing would
  // fail.
  OpenIniFile(host->iniFile());
  EXPECT_TRUE(ReadBool("Test Game", "Autoplay", false)) << "the option is written at once";
  CloseIniFile();
  press(game, "A");
  EXPECT_FALSE(game->autoPlay);

  // The option is read when the next window opens.
  press(game, "a");
  // The first window goes away before the second opens, so the setting can only reach the new one
  // through what was stored.
  delete game;
  TestGame* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->autoPlay);
  EXPECT_TRUE(again->autoplayButton->isChecked());
}

TEST_F(FrameworkTest, WithCommandKeysOnOnlyHelpAndTheSpaceBarWork) {
  QStringList helpPages;
  GameWindowController::setHelpViewer([&](const QString&, const QString& page) { helpPages << page; });
  prefs->setCommandKey(true);
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  press(game, " ");
  EXPECT_EQ(game->moveCount, 1) << "space still clicks the stock";
  // After the space bar there is one move to undo, so a count that stays at 1 shows that the key
  // was ignored and not that it had nothing to do.
  press(game, "z");
  EXPECT_EQ(game->moveCount, 1);
  press(game, "n");
  EXPECT_EQ(game->deals, 1);
  press(game, "a");
  EXPECT_FALSE(game->autoPlay);
  press(game, "?");
  EXPECT_EQ(helpPages, QStringList{"testgame.html"});
  // The viewer captures the local page list and would outlive it.
  GameWindowController::setHelpViewer(nullptr);
}

// Commands of the game window given in the middle of a gesture: while a drag
// is held or a press waits for its drag decision, and while a release still
// holds the cards.
#include <QAction>
#include <QKeyEvent>
#include <functional>
#include <set>
#include <string>

#include "tests/framework/FrameworkFixture.h"
#include "tests/support/DesktopInput.h"

namespace {

// Every card of the deck lies on exactly one pile of the table.
bool eachCardOnce(GameWindowController* game) {
  std::set<int> tags;
  int cards = 0;
  for (CardPileView* view : game->backgroundView->pileViews()) {
    for (const CardPtr& card : view->cardPile()->cards()) {
      tags.insert(card->tag());
      ++cards;
    }
  }
  return cards == 52 && tags.size() == 52u;
}

// The table in words, bottom card first, pile by pile.
std::string tableOf(const TestGame* game) { return game->describeTable().join(" | ").toStdString(); }

QAction* menuItem(GameWindowController* game, const char* title) {
  return game->window()->findChild<QAction*>(QString::fromLatin1(title));
}

// A game whose first column's top card has just been pressed.
class GestureTest : public FrameworkTest {
 protected:
  // Opens the game (with one stock turn made, when asked) and presses the
  // card; with `drag`, the pointer moves on over the second column, the
  // card in the hand.
  void pressTheCard(bool stockTurn, bool drag) {
    game = openGame();
    ASSERT_NE(game, nullptr);
    if (stockTurn) game->drawFromStock();
    moving = game->clearForDrag();
    source = game->tableau[0];
    beforePress = tableOf(game);
    mouse.press(source, gametest::cardPoint(source, moving));
    if (drag) {
      mouse.move(source, overTarget());
      ASSERT_TRUE(InputState::isDragging());
      ASSERT_EQ(source->cardPile()->indexOfCard(moving), -1) << "the card is in the hand";
    }
  }
  QPointF overTarget() const { return gametest::pointOver(game->tableau[1]); }

  TestGame* game = nullptr;
  CardPtr moving;
  CardPileView* source = nullptr;
  std::string beforePress;
  gametest::TableMouse mouse;
};

}  // namespace

// The game has made one stock turn; a card of the first column is dragged
// (its smart-drag target, the second column, marked) and held while the
// command comes. The cards go home first, the command runs on the whole
// table, and the release that follows drops nothing.
TEST_F(GestureTest, ACommandDuringAHeldDragSendsTheCardsHomeFirst) {
  struct Case {
    const char* what;
    std::function<void(TestGame*)> command;
    int moves;       // after the command
    int deals;       // deals after the command (the window's opening is one)
    bool cardHome;   // the held card lies on its column again
  };
  const Case cases[] = {
      {"Undo by its key", [](TestGame* g) { gametest::pressKey(g, "z"); }, 0, 1, true},
      {"Undo by its menu item", [](TestGame* g) { menuItem(g, "Undo")->trigger(); }, 0, 1, true},
      {"Undo by the toolbar", [](TestGame* g) { g->undoButton->trigger(); }, 0, 1, true},
      {"Restart by its key", [](TestGame* g) { gametest::pressKey(g, "y"); }, 0, 2, false},
      {"Restart by its menu item", [](TestGame* g) { menuItem(g, "Restart Game")->trigger(); }, 0, 2, false},
      {"New Game by its key", [](TestGame* g) { gametest::pressKey(g, "n"); }, 0, 2, false},
      {"New Game by the toolbar", [](TestGame* g) { g->newGameButton->trigger(); }, 0, 2, false},
      {"the space bar", [](TestGame* g) { gametest::pressKey(g, " "); }, 2, 1, true},
      {"the game's own control", [](TestGame* g) { g->autoplayButton->click(); }, 1, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(pressTheCard(true, true));
    c.command(game);
    EXPECT_FALSE(InputState::isDragging());
    EXPECT_FALSE(game->backgroundView->getDragImageView()->isVisible());
    EXPECT_TRUE(eachCardOnce(game));
    EXPECT_EQ(game->moveCount, c.moves);
    EXPECT_EQ(game->deals, c.deals);
    if (c.cardHome) {
      EXPECT_EQ(source->cardPile()->topCard(), moving);
    }

    const std::string table = tableOf(game);
    mouse.move(source, overTarget());
    mouse.release(source, overTarget());
    runPending();
    EXPECT_EQ(tableOf(game), table) << "the release dropped something";
    EXPECT_EQ(game->moveCount, c.moves);
    delete game;
  }
}

// What is no command leaves the drag alone: a modifier key going down on
// its own (Ctrl on the way to Ctrl+Z), and a menu item that is refused
// (nothing to undo). The drag then drops as usual.
TEST_F(GestureTest, WhatIsNoCommandLeavesAHeldDragAlone) {
  ASSERT_NO_FATAL_FAILURE(pressTheCard(false, true));
  QKeyEvent control(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  QCoreApplication::sendEvent(game->window(), &control);
  menuItem(game, "Undo")->trigger();
  EXPECT_TRUE(InputState::isDragging());
  mouse.release(source, overTarget());
  EXPECT_EQ(game->tableau[1]->cardPile()->topCard(), moving);
  EXPECT_EQ(game->moveCount, 1);
}

// A press that waits for its drag decision (smart dragging off) ends at a
// command: the motion after it lifts nothing.
TEST_F(GestureTest, ACommandEndsAPressWaitingForItsDragDecision) {
  prefs->setSmartDragging(false);
  ASSERT_NO_FATAL_FAILURE(pressTheCard(true, false));
  ASSERT_FALSE(InputState::isDragging());
  press(game, "z");
  EXPECT_EQ(game->moveCount, 0);
  mouse.move(source, overTarget());
  EXPECT_FALSE(InputState::isDragging()) << "the press ended with the command";
  mouse.release(source, overTarget());
  EXPECT_EQ(source->cardPile()->topCard(), moving);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_TRUE(eachCardOnce(game));
  prefs->setSmartDragging(true);
}

// A command that reaches the window while a release still holds the cards
// (the drop flight in the air; a command that comes other than by the
// desktop's queue) runs once the drop has landed, on the table it left.
TEST_F(GestureTest, ACommandDuringADropFlightRunsOnceTheCardsHaveLanded) {
  ASSERT_NO_FATAL_FAILURE(pressTheCard(true, false));
  ASSERT_EQ(source->targetView(), game->tableau[1]);
  int movesAtUndo = -1;
  platform::setTimeScale(0.05);
  platform::setWaitHook([&] {
    platform::setWaitHook(nullptr);
    ASSERT_TRUE(InputState::isAnimating());
    game->undoButton->trigger();
    movesAtUndo = game->moveCount;
  });
  mouse.release(source, gametest::cardPoint(source, moving));
  platform::setTimeScale(0);
  EXPECT_EQ(movesAtUndo, 1) << "the Undo waited";
  EXPECT_EQ(game->tableau[1]->cardPile()->topCard(), moving) << "the drop landed";
  runPending();
  EXPECT_EQ(game->moveCount, 1) << "then the Undo took it back";
  EXPECT_EQ(tableOf(game), beforePress);
}

// While a sheet is open, the window it blocks takes neither keys nor the
// mouse (its shortcuts do not fire); its close puts the sheet away
// unanswered, and the game is saved as it stands.
TEST_F(GestureTest, ASheetTakesTheInputOfItsWindowAndGoesWithItsClose) {
  ASSERT_NO_FATAL_FAILURE(pressTheCard(true, false));
  mouse.release(source, gametest::cardPoint(source, moving));
  game->moveCount = game->COUNTS_FOR_CONFIRM + 1;
  press(game, "y");
  ASSERT_NE(game->currentSheet(), nullptr);
  const std::string table = tableOf(game);
  QWidget* window = game->window();
  desktop::queueKey(window, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier);
  desktop::queueKey(window, Qt::Key_Z, QStringLiteral("z"));
  desktop::queueClick(game->stockPile, QPointF(20, 20));
  desktop::deliverQueued();
  runPending();
  EXPECT_EQ(tableOf(game), table);
  EXPECT_EQ(game->moveCount, game->COUNTS_FOR_CONFIRM + 1);
  EXPECT_EQ(game->deals, 1);

  window->close();
  runPending();
  EXPECT_EQ(host->closed, 1);
  flushDeletes();
  TestGame* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(tableOf(again), table) << "saved as it stood, not restarted";
  EXPECT_EQ(again->currentSheet(), nullptr);
}

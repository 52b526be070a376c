// Closing and quitting: the saved game, LastGame, the host's news, the
// restore on reopening, and closes that arrive while an operation runs.
#include <QFile>
#include <map>
#include <string>

#include "tests/framework/FrameworkFixture.h"

namespace {

QList<int> tagsOf(const CardPile& pile) {
  QList<int> tags;
  for (const CardPtr& card : pile.cards()) tags << card->tag();
  return tags;
}

}  // namespace

TEST_F(FrameworkTest, ClosingTheWindowSavesTellsTheHostAndForgetsLastGame) {
  writePreference("LastGame", "16");
  QPointer<TestGame> game = openGame();
  ASSERT_NE(game, nullptr);
  game->window()->close();
  EXPECT_EQ(host->closed, 1);
  EXPECT_EQ(host->terminated, 0);
  EXPECT_TRUE(SavedGameFile::exists("Test Game")) << "an unwon deal is saved even without moves";
  EXPECT_EQ(readPreference("LastGame"), "<none>");
  EXPECT_FALSE(game.isNull()) << "destroyed only once back in the event loop";
  EXPECT_FALSE(game->window()->isVisible());
  flushDeletes();
  EXPECT_TRUE(game.isNull());
}

TEST_F(FrameworkTest, QuittingKeepsLastGameAndAsksTheProgramToEnd) {
  writePreference("LastGame", "16");
  QPointer<TestGame> game = openGame();
  ASSERT_NE(game, nullptr);
  game->closeGame(true);
  EXPECT_EQ(host->closed, 1);
  EXPECT_EQ(host->terminated, 1);
  EXPECT_TRUE(SavedGameFile::exists("Test Game"));
  EXPECT_EQ(readPreference("LastGame"), "16");
  flushDeletes();
  EXPECT_TRUE(game.isNull());
}

TEST_F(FrameworkTest, ClosingAWonGameLeavesNoSavedGame) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  game->arrangeNearWin(5);
  game->doubleClickedCard(game->discardPile->cardPile()->topCard(), game->discardPile);
  ASSERT_TRUE(game->isWon);
  game->window()->close();
  EXPECT_FALSE(SavedGameFile::exists("Test Game"));
  // A closed game never records statistics.
  EXPECT_EQ(stats("Test Game").gamesAttempted, 1);
}

TEST_F(FrameworkTest, ReopeningRestoresTheTableHistoryAndExtraState) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  game->newGame(nullptr);
  const QList<int> dealtOrder = tagsOf(*game->redealPile);
  QStringList dealtTableau;
  for (CardPileView* view : game->tableau) dealtTableau << TestGame::describe(view).join(' ');
  for (int i = 0; i < 3; ++i) game->drawFromStock();
  // A drop onto an emptied pile, which turns a card up (the pile's cards
  // are put on the waste, so every card stays on the table).
  for (const CardPtr& card : std::vector<CardPtr>(game->tableau[1]->cardPile()->cards())) {
    game->tableau[1]->cardPile()->removeCard(card);
    game->discardPile->cardPile()->addCard(card);
  }
  CardPile drag;
  CardPtr moving = game->tableau[0]->cardPile()->topCard();
  drag.addCard(moving);
  game->tableau[0]->cardPile()->removeCard(moving);
  game->dragView = game->tableau[0];
  game->tableau[0]->setTargetView(game->tableau[1]);
  game->acceptPile(&drag, game->tableau[1]);
  game->undoMove(nullptr);  // an undone entry stays in the saved history
  game->drawFromStock();
  const QStringList table = game->describeTable();
  const int number = game->gameNumber;
  const int moves = game->moveCount;
  const int entries = game->undoList->entryCount();
  const int index = game->undoList->undoIndex();
  ASSERT_EQ(game->stockTurns, 4);
  game->window()->close();
  flushDeletes();

  TestGame* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->deals, 0) << "restored, not dealt";
  EXPECT_EQ(again->describeTable(), table);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, moves);
  EXPECT_EQ(again->stockTurns, 4);
  EXPECT_EQ(again->undoList->entryCount(), entries);
  EXPECT_EQ(again->undoList->undoIndex(), index);
  EXPECT_TRUE(again->undoButton->isEnabled());
  EXPECT_TRUE(again->redealButton->isEnabled());
  EXPECT_EQ(again->scoreField->text(), "Score: 0");
  EXPECT_EQ(tagsOf(*again->redealPile), dealtOrder) << "the restore rebuilds the dealt order";

  // The restored history undoes: the last stock turn goes back face down.
  CardPtr drawn = again->discardPile->cardPile()->topCard();
  again->undoMove(nullptr);
  EXPECT_EQ(again->stockPile->cardPile()->topCard(), drawn);
  EXPECT_FALSE(drawn->faceUp());
  EXPECT_EQ(again->stockTurns, 3);

  // Restart deals the layout the number first gave.
  again->restartGame(nullptr);
  ASSERT_EQ(again->currentSheet(), nullptr);
  QStringList redealt;
  for (CardPileView* view : again->tableau) redealt << TestGame::describe(view).join(' ');
  EXPECT_EQ(redealt, dealtTableau);
}

TEST_F(FrameworkTest, UnreadableSavedGameIsDiscardedForANewDeal) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  game->window()->close();
  flushDeletes();
  QString path = SavedGameFile::pathFor("Test Game");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("1\n1000001\n0\n");  // a game number no deal has
  file.close();

  TestGame* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->deals, 1);
  EXPECT_EQ(again->moveCount, 0);
  EXPECT_EQ(again->stockPile->cardPile()->cardCount(), 44);
  int onTable = 0;
  for (CardPileView* view : again->backgroundView->pileViews()) onTable += view->cardPile()->cardCount();
  EXPECT_EQ(onTable, 52);
  EXPECT_FALSE(QFile::exists(path)) << "the unreadable file is gone";
}

TEST_F(FrameworkTest, CloseDuringADealWaitsUntilTheDealHasEnded) {
  QPointer<TestGame> game = openGame();
  ASSERT_NE(game, nullptr);
  int flightsAtClose = -1;
  host->onClosed = [&] { flightsAtClose = game->flightsEnded; };
  game->duringNextFlight = [&] { game->window()->close(); };
  game->newGame(nullptr);
  EXPECT_EQ(game->flightsEnded, 8);
  EXPECT_EQ(host->closed, 0) << "held back while the deal ran";
  EXPECT_TRUE(game->isClosePending());
  EXPECT_TRUE(game->window()->isVisible());

  ASSERT_TRUE(waitFor([&] { return host->closed == 1; }));
  EXPECT_EQ(flightsAtClose, 8) << "closed only after the last flight";
  EXPECT_EQ(host->terminated, 0);
  flushDeletes();
  EXPECT_TRUE(game.isNull());

  // What was saved is the whole deal.
  TestGame* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->deals, 0);
  int onTable = 0;
  for (CardPileView* view : again->backgroundView->pileViews()) onTable += view->cardPile()->cardCount();
  EXPECT_EQ(onTable, 52);
  EXPECT_EQ(again->stockPile->cardPile()->cardCount(), 44);
}

TEST_F(FrameworkTest, QuitDuringAnAutomaticMoveChainWaitsForTheChain) {
  QPointer<TestGame> game = openGame();
  ASSERT_NE(game, nullptr);
  writePreference("LastGame", "16");
  // Two Aces on the waste: turning Autoplay on plays both, one flight each.
  CardPile* waste = game->discardPile->cardPile();
  for (CardPileView* view : game->backgroundView->pileViews()) {
    for (const CardPtr& card : std::vector<CardPtr>(view->cardPile()->cards())) {
      if (card->value() == CardValueAce && waste->cardCount() < 2 && view != game->discardPile) {
        view->cardPile()->removeCard(card);
        card->setFaceUp(true);
        waste->addCard(card);
      }
    }
  }
  ASSERT_EQ(waste->cardCount(), 2);
  // Nothing else may go up.
  for (CardPileView* view : game->tableau) {
    if (CardPtr top = view->cardPile()->topCard()) top->setFaceUp(false);
  }
  int flightsAtClose = -1;
  host->onClosed = [&] { flightsAtClose = game->flightsEnded; };
  game->duringNextFlight = [&] { game->closeGame(true); };
  game->autoPlayClick(nullptr);
  EXPECT_EQ(game->flightsEnded, 2);
  EXPECT_EQ(host->closed, 0);

  ASSERT_TRUE(waitFor([&] { return host->closed == 1; }));
  EXPECT_EQ(flightsAtClose, 2);
  EXPECT_EQ(host->terminated, 1);
  EXPECT_EQ(readPreference("LastGame"), "16");
  flushDeletes();
  EXPECT_TRUE(game.isNull());
}

TEST_F(FrameworkTest, SecondCloseWhileClosingChangesNothing) {
  QPointer<TestGame> game = openGame();
  ASSERT_NE(game, nullptr);
  int closesSeen = 0;
  host->onClosed = [&] { ++closesSeen; };
  // A quit arriving during the close's own wait turns the close into a quit.
  platform::setTimeScale(0.01);
  QTimer::singleShot(0, [&] {
    if (game) game->closeGame(true);
  });
  game->window()->close();
  platform::setTimeScale(0);
  EXPECT_EQ(closesSeen, 1);
  EXPECT_EQ(host->terminated, 1);
  runPending();
  EXPECT_EQ(closesSeen, 1);
  flushDeletes();
  EXPECT_TRUE(game.isNull());
}

TEST_F(FrameworkTest, CloseDuringTheDropFlightOfADragWaitsForTheDrop) {
  QPointer<TestGame> game = openGame();
  ASSERT_NE(game, nullptr);
  CardPtr moving = game->clearForDrag();
  CardPileView* source = game->tableau[0];
  gametest::TableMouse mouse;
  const QPointF press = gametest::cardPoint(source, moving);
  bool animatingAtClose = false;
  host->onClosed = [&] { animatingAtClose = InputState::isAnimating() || InputState::isDragging(); };

  platform::setTimeScale(0.05);  // a drop flight long enough to close in
  mouse.press(source, press);
  ASSERT_EQ(source->targetView(), game->tableau[1]);
  QTimer::singleShot(0, game->window(), [&] { game->window()->close(); });
  mouse.release(source, press);
  platform::setTimeScale(0);
  ASSERT_FALSE(game.isNull()) << "the game outlives the drag it is part of";
  EXPECT_EQ(game->moveCount, 1) << "the drop went through";
  EXPECT_TRUE(game->isClosePending());

  ASSERT_TRUE(waitFor([&] { return host->closed == 1; }));
  EXPECT_FALSE(animatingAtClose);
  flushDeletes();
  EXPECT_TRUE(game.isNull());
  TestGame* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->moveCount, 1) << "the saved deal holds the drop";
  EXPECT_EQ(again->tableau[1]->cardPile()->cardCount(), 1);
}

namespace {

// Every card of the deck once on the table of a game: its pile per tag.
std::map<int, std::string> placesOfCards(GameWindowController* game, std::string* twice) {
  std::map<int, std::string> places;
  for (CardPileView* view : game->backgroundView->pileViews()) {
    for (const CardPtr& card : view->cardPile()->cards()) {
      if (!places.emplace(card->tag(), view->objectName().toStdString()).second && twice)
        *twice += std::to_string(card->tag()) + " on " + places[card->tag()] + " and " +
                  view->objectName().toStdString() + "; ";
    }
  }
  return places;
}

}  // namespace

// What a press left behind when its release never came (a modal window
// took it, or the player holds the button still): a close or a quit goes
// through at once all the same, and a drag under way goes back to its pile
// first, so the saved deal holds every card where it lies.
TEST_F(FrameworkTest, CloseAndQuitGoThroughWhateverThePressLeftBehind) {
  enum Left { refusedDrag, heldDrag, pendingPress };
  struct Case {
    const char* what;
    bool quitting;
    Left left;
  } cases[] = {
      {"a refused drag whose release was lost, then Close", false, refusedDrag},
      {"a refused drag whose release was lost, then Quit", true, refusedDrag},
      {"a drag with the button held, then Close", false, heldDrag},
      {"a drag with the button held, then Quit", true, heldDrag},
      {"a press waiting for its drag decision, then Quit", true, pendingPress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gametest::forgetSavedState(host->iniPath, {"Test Game"});
    host->closed = host->terminated = 0;
    QPointer<TestGame> game = openGame();
    ASSERT_NE(game, nullptr);
    CardPtr moving = game->clearForDrag();
    CardPileView* source = game->tableau[0];
    // A face-down card on the waste: a smart drag starts there, but the game
    // lifts nothing.
    CardPtr top = game->discardPile->cardPile()->topCard();
    top->setFaceUp(false);
    game->discardPile->display();
    const QStringList table = game->describeTable();
    gametest::TableMouse mouse;
    prefs->setSmartDragging(c.left != pendingPress);
    if (c.left == heldDrag) {
      mouse.press(source, gametest::cardPoint(source, moving));
      mouse.move(source, gametest::pointOver(game->tableau[2]));
      ASSERT_EQ(source->cardPile()->indexOfCard(moving), -1) << "the card is in the air";
    } else if (c.left == refusedDrag) {
      mouse.press(game->discardPile, gametest::cardPoint(game->discardPile, top));
    } else {
      mouse.press(source, gametest::cardPoint(source, moving));
    }
    ASSERT_EQ(InputState::isDragging(), c.left != pendingPress);
    game->closeGame(c.quitting);
    prefs->setSmartDragging(true);
    runPending();
    EXPECT_EQ(host->closed, 1);
    EXPECT_EQ(host->terminated, c.quitting ? 1 : 0);
    EXPECT_FALSE(InputState::isDragging());
    flushDeletes();
    ASSERT_TRUE(game.isNull());

    TestGame* again = openGame();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->deals, 0) << "the saved deal comes back";
    EXPECT_EQ(again->describeTable(), table);
    // The piles answer the mouse again.
    gametest::TableMouse next;
    next.click(again->stockPile, gametest::pointOver(again->stockPile));
    EXPECT_EQ(again->stockTurns, 1);
    again->window()->close();
    flushDeletes();
  }
}

// A close that comes during the return flight of a refused drag waits for
// the flight to land, and leaves the cards of an earlier drop where they
// landed (the earlier drag's source keeps them in its drag pile).
TEST_F(FrameworkTest, CloseDuringAReturnFlightLeavesAnEarlierDropWhereItLanded) {
  QPointer<TestGame> game = openGame();
  ASSERT_NE(game, nullptr);
  CardPtr moving = game->clearForDrag();
  CardPileView* source = game->tableau[0];
  gametest::TableMouse mouse;
  mouse.click(source, gametest::cardPoint(source, moving));  // a one-click move
  ASSERT_EQ(game->tableau[1]->cardPile()->topCard(), moving);
  ASSERT_EQ(game->moveCount, 1);
  CardPtr top = game->discardPile->cardPile()->topCard();
  top->setFaceUp(false);
  game->discardPile->display();

  // A return flight of three seconds; the close comes as it starts.
  std::string twice = "(not closed)";
  CardPtr landed;
  host->onClosed = [&] {
    twice.clear();
    placesOfCards(game, &twice);
    landed = game->tableau[1]->cardPile()->topCard();
  };
  platform::setTimeScale(20);
  platform::setWaitHook([&] {
    platform::setWaitHook(nullptr);
    game->window()->close();
  });
  mouse.click(game->discardPile, gametest::cardPoint(game->discardPile, top));
  platform::setWaitHook(nullptr);
  platform::setTimeScale(0);
  ASSERT_TRUE(waitFor([&] { return host->closed == 1; }));
  EXPECT_EQ(twice, "") << "cards on two piles";
  EXPECT_EQ(landed, moving);
  flushDeletes();
  TestGame* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->deals, 0) << "the saved deal is whole and comes back";
  EXPECT_EQ(again->moveCount, 1);
  EXPECT_EQ(placesOfCards(again, nullptr).size(), 52u);
  EXPECT_EQ(again->tableau[1]->cardPile()->topCard()->tag(), moving->tag());
}

// A key that opens a sheet while a drag is under way (Restart asks first):
// the drag goes back to its pile, and nothing holds a close back.
TEST_F(FrameworkTest, SheetOpenedDuringADragSendsTheDragHome) {
  QPointer<TestGame> game = openGame();
  ASSERT_NE(game, nullptr);
  CardPtr moving = game->clearForDrag();
  game->moveCount = game->COUNTS_FOR_CONFIRM + 1;
  CardPileView* source = game->tableau[0];
  gametest::TableMouse mouse;
  mouse.press(source, gametest::cardPoint(source, moving));
  mouse.move(source, gametest::pointOver(game->tableau[2]));
  ASSERT_TRUE(InputState::isDragging());
  press(game, "y");
  QMessageBox* sheet = game->currentSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_EQ(source->cardPile()->topCard(), moving) << "the lifted card is back on its pile";
  // Its release, had it come, found the window blocked.
  sheetButton(sheet, "Cancel")->click();
  runPending();
  game->window()->close();
  runPending();
  EXPECT_EQ(host->closed, 1);
}

// New Game and Restart with their confirmation sheets, the win and its
// statistics, drops, click moves and undo.
#include <QAction>
#include <QSet>

#include "tests/framework/FrameworkFixture.h"

namespace {

// Plays a game through deals, wins, drops, automatic moves and undo, and checks the move count,
// sheets and statistics that follow. For a deal not yet won, New Game and Restart ask first once
// moveCount has passed COUNTS_FOR_CONFIRM, and the new table then waits for the sheet's button.
// Results are read back by section, once for the game and once for its variant. The helpers turn
// piles into strings and tags, so a table from before an action can be compared with the one after
// it.
QStringList tableauOf(const TestGame* game) {
  QStringList piles;
  for (const CardPileView* view : game->tableau) piles << TestGame::describe(view).join(' ');
  return piles;
}

// Lists the tags in pile order, so two results are equal only if the same cards lie in the same
// order. The restart test uses this to show that the redeal pile is unchanged.
QList<int> tagsOf(const CardPile& pile) {
  QList<int> tags;
  for (const CardPtr& card : pile.cards()) tags << card->tag();
  return tags;
}

// Turns the stock once per move, and each turn adds one to moveCount. That lets the tests stop
// exactly on the confirmation threshold or one past it.
void makeMoves(TestGame* game, int moves) {
  for (int i = 0; i < moves; ++i) game->drawFromStock();
}

}  // namespace

TEST_F(FrameworkTest, NewGameAtTheThresholdDealsWithoutAskingOrRecording) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  // This is the last count that does not ask. One more move, as in the next test, brings up the
  // sheet.
  makeMoves(game, game->COUNTS_FOR_CONFIRM);
  // Forget the flights made so far, so that the 8 expected below belong to the new deal alone.
  game->flights.clear();
  game->newGame(game->newGameButton);
  EXPECT_EQ(game->currentSheet(), nullptr);
  EXPECT_EQ(game->deals, 2);
  EXPECT_TRUE(game->lastDealWasNew);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(stats("Test Game").gamesAttempted, 0);
  EXPECT_EQ(game->flights.size(), 8u) << "a new deal flies every dealt card";
}

TEST_F(FrameworkTest, NewGamePastTheThresholdAsksAndRecordsTheLossOnQuit) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  makeMoves(game, game->COUNTS_FOR_CONFIRM + 1);
  const int number = game->gameNumber;
  const QStringList table = game->describeTable();

  game->newGame(game->newGameButton);
  QMessageBox* sheet = game->currentSheet();
  ASSERT_NE(sheet, nullptr);
  // The sheet blocks only its own window and newGame returns while it is still open. The deal
  // therefore has to follow from the button's click, not from the call that opened the sheet.
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet->parentWidget(), game->window());
  EXPECT_EQ(sheet->text(), "Confirm");
  EXPECT_EQ(sheet->informativeText(), "Quit this game of Test Game?");
  ASSERT_NE(sheetButton(sheet, "Quit"), nullptr);
  ASSERT_NE(sheetButton(sheet, "Cancel"), nullptr);
  EXPECT_EQ(sheet->defaultButton(), sheetButton(sheet, "Quit"));
  EXPECT_EQ(game->deals, 1) << "nothing is dealt while the sheet is open";

  // Cancel leaves everything as it was.
  sheetButton(sheet, "Cancel")->click();
  EXPECT_EQ(game->currentSheet(), nullptr);
  EXPECT_EQ(game->deals, 1);
  EXPECT_EQ(game->gameNumber, number);
  EXPECT_EQ(game->describeTable(), table);
  EXPECT_EQ(game->moveCount, game->COUNTS_FOR_CONFIRM + 1);
  EXPECT_EQ(stats("Test Game").gamesAttempted, 0);

  // Quit records the loss in the game's and the variant's section, then deals.
  game->newGame(game->newGameButton);
  ASSERT_NE(game->currentSheet(), nullptr);
  // click() runs the button's handlers before it returns, so the loss is recorded and the new
  // table dealt by the next line.
  sheetButton(game->currentSheet(), "Quit")->click();
  EXPECT_EQ(game->deals, 2);
  EXPECT_TRUE(game->lastDealWasNew);
  EXPECT_EQ(game->moveCount, 0);
  StatsRecord record = stats("Test Game");
  EXPECT_EQ(record.gamesAttempted, 1);
  EXPECT_EQ(record.gamesWon, 0);
  EXPECT_EQ(stats("Test Game Plain").gamesAttempted, 1);
}

TEST_F(FrameworkTest, RestartPastTheThresholdAsksAndRedealsTheSameCards) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  // A new, animated deal to restart.
  game->newGame(nullptr);
  const QStringList dealt = tableauOf(game);
  // The redeal pile holds the order of the deal. Restart deals from it and has to leave it as it
  // was, or a second restart would give other cards.
  const QList<int> order = tagsOf(*game->redealPile);
  const int number = game->gameNumber;
  makeMoves(game, game->COUNTS_FOR_CONFIRM + 1);

  game->restartGame(game->redealButton);
  QMessageBox* sheet = game->currentSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->informativeText(), "Restart this game of Test Game?");
  ASSERT_NE(sheetButton(sheet, "OK"), nullptr);
  EXPECT_EQ(sheet->defaultButton(), sheetButton(sheet, "OK"));
  sheetButton(sheet, "Cancel")->click();
  EXPECT_EQ(game->moveCount, game->COUNTS_FOR_CONFIRM + 1);

  const std::size_t flightsBefore = game->flights.size();
  // The key takes the same path as the button, including the question.
  press(game, "y");
  ASSERT_NE(game->currentSheet(), nullptr);
  sheetButton(game->currentSheet(), "OK")->click();
  EXPECT_FALSE(game->lastDealWasNew);
  EXPECT_EQ(game->gameNumber, number);
  EXPECT_EQ(tableauOf(game), dealt);
  EXPECT_EQ(tagsOf(*game->redealPile), order);
  // 52 cards less the 8 on the tableau: the cards turned before the restart are back in the stock.
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 44);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(game->flights.size(), flightsBefore) << "a restart flies nothing";
  EXPECT_EQ(stats("Test Game").gamesAttempted, 0) << "a restart records nothing";
}

TEST_F(FrameworkTest, WinIsRecordedOnceAndNewGameThenDealsWithoutAsking) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  // A saved game has to exist first, or its absence after the win would prove nothing.
  game->saveGame();
  ASSERT_TRUE(game->hasSavedGame());
  // This leaves 51 cards played off and the last King on the discard pile. The double click then
  // wins with one more move, which puts the count past the threshold for the New Game further
  // down.
  game->arrangeNearWin(game->COUNTS_FOR_CONFIRM);
  CardPtr king = game->discardPile->cardPile()->topCard();
  game->doubleClickedCard(king, game->discardPile);

  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, 52);
  EXPECT_EQ(game->scoreField->text(), "Score: 52");
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->hasSavedGame()) << "the win deletes the saved game";
  StatsRecord record = stats("Test Game");
  EXPECT_EQ(record.gamesAttempted, 1);
  EXPECT_EQ(record.gamesWon, 1);
  EXPECT_EQ(record.currentStreak, 1);
  EXPECT_EQ(stats("Test Game Plain").gamesWon, 1);

  // A deal is recorded as won once.
  game->checkForWin();
  EXPECT_EQ(stats("Test Game").gamesWon, 1);

  // The Vegas total: one won deal nets four stakes.
  game->updateVegasScore(nullptr);
  // Each card played off earns 5 and each deal costs 52. One full win gives 5 x 52 - 52 = 208,
  // which is 4 x 52.
  EXPECT_EQ(game->vegasScore, 4 * 52);

  // After the win New Game neither asks nor records, and Restart works again.
  ASSERT_GT(game->moveCount, game->COUNTS_FOR_CONFIRM);
  game->newGame(game->newGameButton);
  EXPECT_EQ(game->currentSheet(), nullptr);
  EXPECT_FALSE(game->isWon);
  EXPECT_EQ(game->deals, 2);
  EXPECT_TRUE(game->redealButton->isEnabled());
  // Still the one attempt recorded by the win: leaving a won deal must not add a loss to it.
  EXPECT_EQ(stats("Test Game").gamesAttempted, 1);
}

TEST_F(FrameworkTest, VegasScoringShowsTheStakeAndEveryCardPlayedOff) {
  prefs->setVegasScoring(true);
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->scoreField->text(), "Score: $-52");
  game->arrangeNearWin(0);
  game->score(false);
  // With 51 cards played off the score is 5 x 51 - 52 = 203.
  EXPECT_EQ(game->scoreField->text(), QString("Score: $%1").arg(5 * 51 - 52));
}

TEST_F(FrameworkTest, DropRecordsTheMoveAndUndoTakesBackTheTurnUpWithIt) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  // Tableau 0: a face-down card under a face-up one; tableau 1 empty.
  CardPileView* source = game->tableau[0];
  CardPileView* target = game->tableau[1];
  // The target is emptied so that the drop does not depend on which card the shuffle put there.
  target->cardPile()->empty();
  CardPtr hidden = source->cardPile()->bottomCard();
  CardPtr moving = source->cardPile()->topCard();
  ASSERT_FALSE(hidden->faceUp());

  // What the pile view does on a drag: the game fills the drag pile, the
  // cards leave the source, a target is marked, then the drop.
  CardPile drag;
  game->dragView = source;
  game->tableauTest(&drag, target);  // an empty drag pile marks nothing
  EXPECT_EQ(source->targetView(), nullptr);
  drag.addCard(moving);
  source->cardPile()->removeCard(moving);
  // Besides answering, canAcceptPile marks the target on the source view. acceptPile needs that
  // mark, so the two calls have to come in this order.
  EXPECT_TRUE(game->canAcceptPile(&drag, source, target));
  EXPECT_EQ(source->targetView(), target);
  game->acceptPile(&drag, target);

  EXPECT_EQ(target->cardPile()->topCard(), moving);
  EXPECT_TRUE(hidden->faceUp()) << "the bared card is turned up";
  EXPECT_EQ(game->moveCount, 1);
  // The turned-up card has an undo entry of its own but is no move of its own: two entries, one
  // move. A single undoMove therefore has to take back both.
  EXPECT_EQ(game->undoList->entryCount(), 2) << "the move and the turn";

  game->undoMove(game->undoButton);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(hidden->faceUp());
  EXPECT_EQ(source->cardPile()->cardCount(), 2);
  EXPECT_EQ(source->cardPile()->topCard(), moving);
  EXPECT_EQ(target->cardPile()->cardCount(), 0);
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->undoButton->isEnabled());
}

TEST_F(FrameworkTest, DropWithoutAMarkedTargetChangesNothing) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  CardPileView* source = game->tableau[0];
  CardPile drag;
  drag.addCard(source->cardPile()->topCard());
  game->dragView = source;
  source->setTargetView(nullptr);
  // A foundation refuses anything but an Ace or the next card of its suit.
  if (drag.topCard()->value() != CardValueAce) {
    EXPECT_FALSE(game->canAcceptPile(&drag, source, game->foundation[0]));
  }
  // The drop goes by the target marked on the drag's source view. Naming a foundation here is not
  // enough to move the card.
  game->acceptPile(&drag, game->foundation[0]);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
}

TEST_F(FrameworkTest, AutoplayChainsClickMovesThroughTheWinTest) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  // Aces and Twos of Clubs and Diamonds face up on the waste, in the order
  // that lets one automatic move free the next.
  CardPile* waste = game->discardPile->cardPile();
  std::vector<CardPtr> wanted;
  // Values count from zero, so this adds the Twos before the Aces. The waste becomes Two of
  // Diamonds, Two of Clubs, Ace of Diamonds, Ace of Clubs from bottom to top, and each card played
  // off bares one that can go next.
  for (int value : {1, 0}) {
    for (int suit : {CardSuitDiamonds, CardSuitClubs}) {
      for (CardPileView* view : {game->stockPile, game->tableau[0], game->tableau[1], game->tableau[2], game->tableau[3]}) {
        for (const CardPtr& card : view->cardPile()->cards()) {
          if (card->suit() == suit && card->value() == value) wanted.push_back(card);
        }
      }
    }
  }
  ASSERT_EQ(wanted.size(), 4u);
  for (const CardPtr& card : wanted) {
    for (CardPileView* view : game->backgroundView->pileViews()) view->cardPile()->removeCard(card);
    card->setFaceUp(true);
    waste->addCard(card);
  }
  // No other card may be playable, or the counts of four below would vary with the shuffle.
  for (CardPileView* view : game->tableau) view->cardPile()->empty();
  game->autoplayButton->click();  // Autoplay on, which plays at once
  EXPECT_TRUE(game->autoPlay);
  EXPECT_EQ(waste->cardCount(), 0);
  EXPECT_EQ(game->scoreCount(), 4);
  EXPECT_EQ(game->moveCount, 4);
  EXPECT_EQ(game->flights.size(), 4u);
  for (const Flight& flight : game->flights) EXPECT_DOUBLE_EQ(flight.duration, prefs->getAutoplaySpeed());
  // Each automatic move is one undo step.
  game->undoMove(nullptr);
  // The last card played, the Two of Diamonds, comes back alone and the count goes from 4 to 3.
  EXPECT_EQ(waste->cardCount(), 1);
  EXPECT_EQ(game->moveCount, 3);
}

TEST_F(FrameworkTest, MouseDragReachesTheGameThroughItsPileViews) {
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  CardPtr moving = game->clearForDrag();
  CardPileView* source = game->tableau[0];
  CardPtr hidden = source->cardPile()->bottomCard();
  gametest::TableMouse mouse;
  const QPointF press = gametest::cardPoint(source, moving);

  mouse.press(source, press);
  EXPECT_EQ(game->dragView, source);
  EXPECT_EQ(source->targetView(), game->tableau[1]) << "the smart drag's target";
  mouse.release(source, press);

  EXPECT_EQ(game->tableau[1]->cardPile()->topCard(), moving);
  EXPECT_EQ(source->cardPile()->cardCount(), 1);
  EXPECT_TRUE(hidden->faceUp());
  EXPECT_EQ(game->moveCount, 1);
  EXPECT_TRUE(game->undoList->canUndo());
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_FALSE(InputState::isBusy());
}

TEST_F(FrameworkTest, ASheetAnsweredOutsideTheEventLoopOutlivesTheDealItAskedFor) {
  // The deal a confirmed New Game asks for flies its cards, and flights run
  // the event loop while the sheet's click is still being handled: the sheet
  // must not be deleted under that click (as it was when the click came from
  // outside any event loop, as a test's does), only after it.
  TestGame* game = openGame();
  ASSERT_NE(game, nullptr);
  makeMoves(game, game->COUNTS_FOR_CONFIRM + 1);
  game->newGame(game->newGameButton);
  QPointer<QMessageBox> sheet = game->currentSheet();
  ASSERT_NE(sheet, nullptr);
  const int flightsBefore = game->flightsEnded;
  platform::setTimeScale(0.02);
  sheetButton(sheet, "Quit")->click();
  platform::setTimeScale(0);
  EXPECT_EQ(game->moveCount, 0) << "dealt anew";
  EXPECT_GT(game->flightsEnded, flightsBefore) << "the deal flew its cards";
  EXPECT_FALSE(sheet.isNull()) << "the sheet went under its own click";
  // What the event loop does next: the deletions asked for meanwhile.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(sheet.isNull()) << "the sheet stays after its deal";
}

// A whole deal of Canfield won through real mouse events on the game's
// widgets: a small search finds a winnable deal and its moves, which are then
// played with clicks, double clicks and drags.
#include "cards/CardUndo.h"
#include "framework/SavedGameFile.h"
#include "tests/canfield/CanfieldTestSupport.h"
#include "views/BackgroundView.h"

using canfield::describe;
using canfield::SolverMove;

TEST_F(CanfieldTest, AWholeDealIsWonWithTheMouse) {
  // The solver assumes draw one, Superior off and no autoplay. Any other setting would shift the
  // cards under its list of moves.
  writeOption("Draw", "1");
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->numDraw, 1);
  ASSERT_FALSE(game->autoPlay);

  int number = 0;
  std::vector<SolverMove> moves;
  // Stops at the first deal solved, as number is then no longer 0. The limit of 20000 positions
  // keeps a hopeless deal from holding up the search.
  for (int n = 1; n <= 400 && !number; ++n) {
    dealNumber(game, n);
    bool solved = false;
    moves = canfield::solve(solverDealOf(game), 20000, &solved);
    if (solved) number = n;
  }
  ASSERT_NE(number, 0) << "no winnable deal found";
  // Starts again from the fresh deal; the moves fit only because the same number gives the same
  // cards.
  dealNumber(game, number);

  for (std::size_t i = 0; i < moves.size(); ++i) {
    const SolverMove& move = moves[i];
    SCOPED_TRACE(testing::Message() << "deal " << number << ", move " << i);
    CardPileView* from = move.from == 'R'   ? game->reservePile
                         : move.from == 'W' ? game->discardPile
                         : move.from == 'S' ? game->stockPile
                                            : game->tableau[static_cast<std::size_t>(move.fromIndex)];
    const int before = game->moveCount;
    switch (move.kind) {
      case SolverMove::Stock:
        clickPile(game, game->stockPile);
        break;
      case SolverMove::ToFoundation: {
        CardPtr card = from->cardPile()->topCard();
        ASSERT_NE(card, nullptr);
        doubleClickCard(game, from, card);
        // Compares the card, not the pile's size: a one-card tableau pile refilled from the
        // reserve still holds one card afterwards.
        ASSERT_NE(from->cardPile()->topCard(), card) << "the card went up";
        break;
      }
      case SolverMove::ToTableau: {
        // cardIndex is the lowest card of the run, so the cards above it travel along.
        CardPtr card = from->cardPile()->cardAtIndex(move.cardIndex);
        ASSERT_NE(card, nullptr);
        CardPileView* to = game->tableau[static_cast<std::size_t>(move.toIndex)];
        dragCard(game, from, card, to);
        ASSERT_TRUE(to->cardPile()->indexOfCard(card) >= 0) << "dropped on tableau " << move.toIndex + 1;
        break;
      }
    }
    // Each solver move is one counted move, also a stock click that recycles first. Stopping at
    // the first mismatch keeps later moves from acting on the wrong table.
    ASSERT_EQ(game->moveCount, before + 1);
  }

  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, 52);
  EXPECT_EQ(game->scoreField->text(), "Score: 52");
  for (CardPileView* view : game->foundation) EXPECT_EQ(view->cardPile()->cardCount(), 13);
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
  EXPECT_FALSE(SavedGameFile::exists("Canfield"));
  EXPECT_EQ(stats("Canfield").gamesWon, 1);
  EXPECT_EQ(stats("CanfieldDrawOne").gamesWon, 1);
  EXPECT_EQ(stats("CanfieldDrawThree").gamesAttempted, 0);
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_FALSE(game->undoList->canUndo());

  // Closing a won deal leaves no saved game.
  closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists("Canfield"));
}

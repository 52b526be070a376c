// A whole deal of Canfield won through real mouse events on the game's
// widgets: a small search finds a winnable deal and its moves, which are then
// played with clicks, double clicks and drags.
#include "cards/CardUndo.h"
#include "framework/SavedGameFile.h"
#include "tests/klondike/CanfieldFixture.h"
#include "views/BackgroundView.h"

using canfieldtest::describe;
using canfieldtest::SolverMove;

TEST_F(CanfieldTest, AWholeDealIsWonWithTheMouse) {
  writeOption("Draw", "1");
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->numDraw, 1);
  ASSERT_FALSE(game->autoPlay);

  std::vector<SolverMove> moves;
  const int number = findDeal(game, 1, 400, 20000, &moves, [](const std::vector<SolverMove>&) { return true; });
  ASSERT_NE(number, 0) << "no winnable deal found";

  for (std::size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "deal " << number << ", move " << i);
    const int before = game->moveCount;
    ASSERT_NO_FATAL_FAILURE(playMove(game, moves[i]));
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

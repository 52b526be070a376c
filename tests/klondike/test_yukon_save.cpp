// The saved game of each game of the Yukon family: a game closed in the
// middle comes back as it was, with its history, so that every move can be
// undone back to the deal; Restart after the restore deals the same cards.
#include <QAction>
#include <QMainWindow>
#include <climits>

#include "framework/SavedGameFile.h"
#include "tests/klondike/YukonTraits.h"
#include "views/CardPileView.h"

using namespace yukontest;

TYPED_TEST_SUITE(YukonFamily, YukonGames, GameNames);

TYPED_TEST(YukonFamily, SavedMidGameRestoresAndUndoesBackToTheDeal) {
  using T = typename TestFixture::Traits;
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  TestFixture::dealWithMoves(game, T::rule, T::decks, 7);
  const Layout dealt = TestFixture::describeTable(game);
  const int number = game->gameNumber;

  // Six moves by the mouse, laying bare (and so turning) cards where it can.
  const int flips = this->playSomeMoves(game, T::rule, T::decks, 6);
  ASSERT_EQ(game->moveCount, 6);
  const Layout middle = TestFixture::describeTable(game);
  ASSERT_NE(middle, dealt);
  EXPECT_EQ(game->undoList->undoIndex(), 6 + flips);

  this->closeGame(game);
  ASSERT_TRUE(SavedGameFile::exists(T::name));

  auto* again = this->openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(TestFixture::describeTable(again), middle);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, 6);
  EXPECT_EQ(again->redealPile->cardCount(), T::winningScore);
  EXPECT_TRUE(again->undoButton->isEnabled());
  EXPECT_TRUE(again->redealButton->isEnabled());
  EXPECT_EQ(again->foundation.front()->maxVisibleCards(), INT_MAX);

  // Each undo takes back one move and the turn it caused.
  int undos = 0;
  while (again->undoList->canUndo() && undos < 20) {
    again->undoButton->trigger();
    ++undos;
  }
  EXPECT_EQ(undos, 6);
  EXPECT_EQ(again->moveCount, 0);
  EXPECT_EQ(TestFixture::describeTable(again), dealt);

  // The restored game restarts into the deal it began with.
  this->playSomeMoves(again, T::rule, T::decks, 1);
  ASSERT_EQ(again->moveCount, 1);
  again->redealButton->trigger();
  EXPECT_EQ(TestFixture::describeTable(again), dealt);
  EXPECT_EQ(again->gameNumber, number);
}

TYPED_TEST(YukonFamily, ASavedGameOfAnotherShapeIsDiscarded) {
  // A Yukon file under the Double Yukon name (or the other way round) does
  // not fit the table: a fresh deal follows and the file is gone.
  using T = typename TestFixture::Traits;
  const bool twoDecks = T::decks == 2;
  {
    auto* other = twoDecks ? static_cast<GameWindowController*>(this->template open<Yukon>())
                           : static_cast<GameWindowController*>(this->template open<DoubleYukon>());
    ASSERT_NE(other, nullptr);
    other->gameName = T::name;
    other->saveGame();
    this->closeGame(other);
  }
  SavedGameFile::remove(twoDecks ? "Yukon" : "Double Yukon");
  ASSERT_TRUE(SavedGameFile::exists(T::name));
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(SavedGameFile::exists(T::name));
  EXPECT_EQ(game->moveCount, 0);
  int cards = 0;
  for (CardPileView* view : game->tableau) cards += view->cardPile()->cardCount();
  EXPECT_EQ(cards, T::winningScore);
}

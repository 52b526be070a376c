// A whole deal of each game of the Yukon family, won with real mouse events
// on the real pile views (drags between piles, double clicks to the
// foundations), and what the win leaves behind: statistics, no saved game,
// no history, Restart off, the win animation, no more moves.
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "tests/klondike/YukonTraits.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace yukontest;

TYPED_TEST_SUITE(YukonFamily, YukonGames, GameNames);

TYPED_TEST(YukonFamily, AWholeDealWonWithTheMouse) {
  using T = typename TestFixture::Traits;
  // Flights at full length would only slow the test; they are covered by
  // the deal tests.
  this->prefs->setDoAnimation(false);
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  unsigned seed = 0;
  const std::vector<SMove> moves = TestFixture::findWinnableDeal(game, T::rule, T::decks, T::firstSeed, &seed);
  ASSERT_FALSE(moves.empty()) << "no winnable deal found";
  SCOPED_TRACE(testing::Message() << "seed " << seed << ", game #" << game->gameNumber);

  STable model = TestFixture::tableOf(game);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_FALSE(game->isWon) << "won before move " << i;
    this->playMove(game, moves[i]);
    YukonRules::play(model, moves[i]);
    ASSERT_EQ(TestFixture::tableOf(game), model) << "the table differs after move " << i << " of " << moves.size();
    ASSERT_EQ(game->moveCount, static_cast<int>(i + 1));
  }

  // The last card home wins the deal.
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, T::winningScore);
  EXPECT_EQ(game->scoreField->text(), QString("Score: %1").arg(T::winningScore));
  StatsRecord record = this->stats(T::name);
  EXPECT_EQ(record.gamesAttempted, 1);
  EXPECT_EQ(record.gamesWon, 1);
  EXPECT_EQ(record.currentStreak, 1);
  EXPECT_TRUE(record.lastGame);
  EXPECT_EQ(record.longestStreak, 1);
  for (const char* other : {"Yukon", "Russian Solitaire", "Double Yukon"}) {
    if (std::string(other) != T::name) {
      EXPECT_EQ(this->stats(other).gamesAttempted, 0) << other;
    }
  }
  EXPECT_FALSE(SavedGameFile::exists(T::name));
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());

  // Drags and double clicks are ignored now.
  game->backgroundView->stopAnimation();
  CardPileView* home = game->foundation.front();
  CardPtr king = home->cardPile()->topCard();
  this->dragCard(home, king, game->tableau.front());
  this->doubleClickCard(home, king);
  EXPECT_EQ(home->cardPile()->topCard(), king);
  EXPECT_EQ(game->moveCount, static_cast<int>(moves.size()));

  // A won deal is not saved when the window closes, nor counted again.
  this->closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists(T::name));
  EXPECT_EQ(this->stats(T::name).gamesAttempted, 1);
}

TYPED_TEST(YukonFamily, AbandonedDealCountsAsLostOnlyPastTheConfirmCount) {
  using T = typename TestFixture::Traits;
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  // Up to the confirm count New Game asks nothing and records nothing.
  TestFixture::dealWithMoves(game, T::rule, T::decks, T::countsForConfirm);
  this->playSomeMoves(game, T::rule, T::decks, T::countsForConfirm);
  ASSERT_EQ(game->moveCount, T::countsForConfirm);
  game->newGameButton->trigger();
  EXPECT_EQ(game->currentSheet(), nullptr);
  EXPECT_EQ(this->stats(T::name).gamesAttempted, 0);

  // One move more: New Game asks first, and Quit records the loss.
  TestFixture::dealWithMoves(game, T::rule, T::decks, T::countsForConfirm + 1);
  this->playSomeMoves(game, T::rule, T::decks, T::countsForConfirm + 1);
  ASSERT_EQ(game->moveCount, T::countsForConfirm + 1);
  const int onFoundations = game->totalCount;
  game->newGameButton->trigger();
  ASSERT_NE(game->currentSheet(), nullptr);
  QAbstractButton* quit = game->currentSheet()->defaultButton();
  ASSERT_NE(quit, nullptr);
  quit->click();
  TestFixture::flushDeletes();
  EXPECT_EQ(game->moveCount, 0);
  StatsRecord record = this->stats(T::name);
  EXPECT_EQ(record.gamesAttempted, 1);
  EXPECT_EQ(record.gamesWon, 0);
  EXPECT_FALSE(record.lastGame);
  EXPECT_EQ(record.hiScore, onFoundations);
}

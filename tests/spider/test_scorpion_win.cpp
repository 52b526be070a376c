// A whole deal of each game of the Scorpion family, found winnable by the
// solver core and won with real mouse events on the real pile views (drags
// and the stock click), and what the win leaves behind: statistics, no saved
// game, no history, Restart off, the win animation, no more moves. Also the
// loss recorded for a deal abandoned past the confirmation count.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "tests/spider/ScorpionFixture.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace scorpiontest;

namespace {

class ScorpionWins : public ScorpionTest, public ::testing::WithParamInterface<Kind> {};

std::string kindName(const ::testing::TestParamInfo<Kind>& param) { return infoOf(param.param).className; }

}  // namespace

INSTANTIATE_TEST_SUITE_P(Family, ScorpionWins, ::testing::ValuesIn(allKinds()), kindName);

TEST_P(ScorpionWins, AWholeDealWonWithTheMouse) {
  const Kind kind = GetParam();
  const GameInfo& info = infoOf(kind);
  // Flights at full length only slow the test; the deal tests cover them.
  prefs->setDoAnimation(false);
  const ScorpionRules rules = rulesOf(kind);
  // The deals the solver wins, it wins within a few hundred positions
  // (Scorpion's about one in twenty, Scorpion II's one in eight, most of
  // Double Scorpion's and Simple Simon's); a small bound passes the others
  // by quickly.
  std::vector<SMove> moves;
  const int seed = gametest::findWinnableDeal(
      rules, [kind](int s) { return expectedDeal(kind, gameNumberForSeed(static_cast<unsigned>(s))); }, 1, 60, 2500,
      &moves);
  ASSERT_GT(seed, 0) << "no winnable deal found";

  GameWindowController* game = openKind(kind);
  ASSERT_NE(game, nullptr);
  newGameWithSeed(game, static_cast<unsigned>(seed));
  SCOPED_TRACE(testing::Message() << "seed " << seed << ", game #" << game->gameNumber);
  SState model = stateOf(game);
  ASSERT_EQ(model, expectedDeal(kind, game->gameNumber));
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_FALSE(game->isWon) << "won before move " << i;
    play(game, moves[i]);
    model = rules.apply(model, moves[i]);
    ASSERT_EQ(stateOf(game), model) << "the table differs after move " << i << " of " << moves.size();
    ASSERT_EQ(game->moveCount, static_cast<int>(i + 1));
  }

  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, info.winningScore);
  EXPECT_EQ(game->scoreField->text(), QStringLiteral("Score: %1").arg(info.winningScore));
  const StatsRecord record = stats(info.name);
  EXPECT_EQ(record.gamesAttempted, 1);
  EXPECT_EQ(record.gamesWon, 1);
  EXPECT_TRUE(record.lastGame);
  for (Kind other : allKinds())
    if (other != kind) {
      EXPECT_EQ(stats(infoOf(other).name).gamesAttempted, 0) << infoOf(other).name;
    }
  EXPECT_FALSE(SavedGameFile::exists(info.name));
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
  // The animation throws the cards of every tableau pile.
  EXPECT_EQ(game->winAnimationPiles(), game->tableau);
  EXPECT_FALSE(game->winAnimationAtBottom());

  // Drags, clicks and the space key are ignored now.
  game->backgroundView->stopAnimation();
  const gametest::Layout won = gametest::describeTable(game);
  CardPileView* full = nullptr;
  CardPileView* empty = nullptr;
  for (CardPileView* view : game->tableau) {
    if (!full && view->cardPile()->cardCount() > 0) full = view;
    if (!empty && view->cardPile()->cardCount() == 0) empty = view;
  }
  ASSERT_NE(full, nullptr);
  if (empty) dragCard(full, full->cardPile()->bottomCard(), empty);
  click(game->stockPile);
  press(game, " ");
  EXPECT_EQ(gametest::describeTable(game), won);
  EXPECT_EQ(game->moveCount, static_cast<int>(moves.size()));

  // A won deal is not saved when the window closes, nor counted again.
  closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists(info.name));
  EXPECT_EQ(stats(info.name).gamesAttempted, 1);
}

TEST_P(ScorpionWins, AnAbandonedDealCountsAsLostOnlyPastTheConfirmCount) {
  const GameInfo& info = infoOf(GetParam());
  GameWindowController* game = openKind(GetParam());
  ASSERT_NE(game, nullptr);
  // A King moved between two spaces, as often as asked.
  auto shuttle = [this, game](int moves) {
    std::vector<CardPtr> spare;
    gametest::arrange(game, {{"t1", "9H 8H"}, {"t2", "KC"}}, spare);
    for (int i = 0; i < moves; ++i) {
      CardPileView* from = game->tableau[i % 2 == 0 ? 1 : 2];
      CardPileView* to = game->tableau[i % 2 == 0 ? 2 : 1];
      dragCard(from, from->cardPile()->bottomCard(), to);
    }
    ASSERT_EQ(game->moveCount, moves);
  };
  shuttle(info.countsForConfirm);
  game->newGameButton->trigger();
  EXPECT_EQ(game->currentSheet(), nullptr);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(stats(info.name).gamesAttempted, 0);

  shuttle(info.countsForConfirm + 1);
  const int points = game->totalCount;
  EXPECT_EQ(points, 1);
  game->newGameButton->trigger();
  ASSERT_NE(game->currentSheet(), nullptr);
  game->currentSheet()->defaultButton()->click();
  flushDeletes();
  EXPECT_EQ(game->moveCount, 0);
  const StatsRecord record = stats(info.name);
  EXPECT_EQ(record.gamesAttempted, 1);
  EXPECT_EQ(record.gamesWon, 0);
  EXPECT_EQ(record.hiScore, points);
}

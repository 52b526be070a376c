// Whole deals won through the real widgets with the mouse. Beleaguered
// Castle, Baker's Dozen and Flower Garden: a winnable deal is found by the
// solver core and its moves are played with drags and double clicks. Forty
// Thieves, whose deals are rarely won and too large for a short search
// (100,000 positions a deal over the first fifty deals found no win; Indian
// Patience likewise, tests/spider): a table near the end of a deal (every
// foundation built up to its Queen) is played out with the mouse, stock
// included. Then what the win leaves: statistics, no saved game, no history,
// Restart off, the win animation.
#include <QAction>
#include <QLabel>

#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "tests/shared/ThievesFixture.h"
#include "tests/freecell/ThievesSolver.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace thievestest;

namespace {

template <class G>
struct WinTraits;
template <>
struct WinTraits<BeleagueredCastle> {
  static constexpr const char* name = "Beleaguered Castle";
  static constexpr bool emptyTakesAny = true;
  static constexpr bool pruneBuilt = true;
  static constexpr int firstDeal = 1;
  static constexpr bool atBottom = false;
};
template <>
struct WinTraits<BakersDozen> {
  static constexpr const char* name = "Baker's Dozen";
  static constexpr bool emptyTakesAny = false;
  static constexpr bool pruneBuilt = false;
  static constexpr int firstDeal = 3;
  static constexpr bool atBottom = true;
};
template <>
struct WinTraits<FlowerGarden> {
  static constexpr const char* name = "Flower Garden";
  static constexpr bool emptyTakesAny = true;
  static constexpr bool pruneBuilt = false;
  static constexpr int firstDeal = 3;
  static constexpr bool atBottom = false;
};

template <class G>
class OpenWins : public ThievesTest {
 protected:
  void play(GameWindowController* game, const OpenMove& move) {
    CardPileView* from = move.from < 0 ? viewOf(game, "bouquet") : game->tableau[static_cast<std::size_t>(move.from)];
    CardPtr card = move.from < 0 ? from->cardPile()->cardAtIndex(move.index) : from->cardPile()->topCard();
    if (move.to < 0)
      doubleClick(from, card);
    else
      drag(from, card, game->tableau[static_cast<std::size_t>(move.to)]);
  }
};

using OpenGames = ::testing::Types<BeleagueredCastle, BakersDozen, FlowerGarden>;
TYPED_TEST_SUITE(OpenWins, OpenGames);

}  // namespace

TYPED_TEST(OpenWins, AWholeDealWonWithTheMouse) {
  using T = WinTraits<TypeParam>;
  this->prefs->setDoAnimation(false);
  auto* game = this->template open<TypeParam>();
  ASSERT_NE(game, nullptr);
  OpenRules rules(T::emptyTakesAny, T::pruneBuilt);
  std::vector<OpenMove> moves;
  // The search starts at a deal it is known to win (found by running it from
  // deal 1), so the test does not spend its time on deals it cannot win.
  const int number = gametest::findWinnableDeal(
      rules,
      [&](int n) {
        ThievesTest::dealNumber(game, n);
        return openStateOf(game);
      },
      T::firstDeal, 5, 60000, &moves);
  ASSERT_GT(number, 0) << "no winnable deal found";
  ThievesTest::dealNumber(game, number);
  SCOPED_TRACE(testing::Message() << "game #" << number << ", " << moves.size() << " moves");
  EXPECT_EQ(this->stats(T::name).gamesAttempted, 0);

  OpenState model = openStateOf(game);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_FALSE(game->isWon) << "won before move " << i;
    this->play(game, moves[i]);
    model = rules.apply(model, moves[i]);
    ASSERT_EQ(openStateOf(game), model) << "the table differs after move " << i;
    ASSERT_EQ(game->moveCount, static_cast<int>(i + 1));
  }
  expectWon(game, T::name, static_cast<int>(moves.size()));
  const StatsRecord record = this->stats(T::name);
  EXPECT_EQ(record.gamesAttempted, 1);
  EXPECT_EQ(record.gamesWon, 1);
  EXPECT_EQ(record.currentStreak, 1);
  this->closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists(T::name));
}

TEST_F(NearWins, FortyThievesPlayedOutWithTheMouse) {
  prefs->setDoAnimation(false);
  auto* game = open<FortyThieves>();
  ASSERT_NE(game, nullptr);
  arrange(game, nearlyDone({{"stock", "ks"}, {"waste", "KD"}, {"t1", "KH"}, {"t2", "KC"}, {"t3", "KD"}, {"t4", "KS"},
                            {"t5", "KH"}, {"t6", "KC"}}));
  ASSERT_TRUE(spare.empty());
  doubleClick(game->discardPile, game->discardPile->cardPile()->topCard());
  clickStock(game);
  doubleClick(game->discardPile, game->discardPile->cardPile()->topCard());
  for (int i = 0; i < 5; ++i) doubleClick(game->tableau[static_cast<std::size_t>(i)], game->tableau[static_cast<std::size_t>(i)]->cardPile()->topCard());
  ASSERT_FALSE(game->isWon);
  // The last King by a drag.
  drag(game->tableau[5], game->tableau[5]->cardPile()->topCard(), game->foundation[4]);
  expectWon(game, "Forty Thieves", 9);
  EXPECT_TRUE(game->winAnimationAtBottom());
  EXPECT_EQ(stats("Forty Thieves").gamesWon, 1);
  // Won: no more moves.
  game->backgroundView->stopAnimation();
  CardPtr king = game->foundation[0]->cardPile()->topCard();
  drag(game->foundation[0], king, game->tableau[0]);
  doubleClick(game->foundation[0], king);
  EXPECT_EQ(game->foundation[0]->cardPile()->topCard(), king);
  closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists("Forty Thieves"));
}


// The deal of each game of the Scorpion family: the game's identity and both
// of its layouts, the table of one game number card for card (worked out
// from the shuffled deck and the game's dealing order), the quiet first
// deal, the flights of a new deal and Restart.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

#include "framework/GameRegistry.h"
#include "games/spider/DoubleScorpion.h"
#include "games/spider/Scorpion.h"
#include "games/spider/Scorpion2.h"
#include "games/spider/ScorpionGames.h"
#include "games/spider/SimpleSimon.h"
#include "settings/Preferences.h"
#include "tests/spider/ScorpionFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace scorpiontest;

namespace {

// Every TEST_P on this fixture runs once for each Kind, and GetParam() names the game under test.
// The helpers read the parameter, so test bodies need no game names of their own except where the
// rules differ.
class ScorpionGames : public ScorpionTest, public ::testing::WithParamInterface<Kind> {
 protected:
  const GameInfo& info() const { return infoOf(GetParam()); }
  // Has to agree with the stock column of shapeOf: these two kinds keep three cards back, the
  // other two deal the whole deck out.
  bool hasStockCards() const { return GetParam() == Kind::Scorpion || GetParam() == Kind::Scorpion2; }

  // The table's pile views lie inside it, hold a whole card and overlap
  // nowhere.
  static void expectSoundLayout(GameWindowController* game) {
    // A copy of the vector, so adding the stock view leaves the game's own tableau list alone.
    std::vector<CardPileView*> views = game->tableau;
    views.push_back(game->stockPile);
    gametest::expectPileViewsFit(game, views);
  }
};

std::string kindName(const ::testing::TestParamInfo<Kind>& param) { return infoOf(param.param).className; }

// Each game's count of cards dealt face down and of each pile's cards, as
// its rules give them.
struct Shape {
  // One entry per pile, leftmost first. Together with the stock they make up the whole deck: 7 x 7
  // + 3 = 52, or 4 x 11 + 6 x 10 = 104.
  std::vector<int> sizes;
  // Counted over the tableau only; the stock's face-down cards are not in it.
  int faceDown;
  int stock;
};

// The face-down counts come from rows by piles: Scorpion covers 3 cards in 4 piles (12), Scorpion2
// 3 cards in 3 piles (9), DoubleScorpion 4 cards in 5 piles (20). These numbers are written out by
// hand, so they check the deal independently of expectedDeal.
Shape shapeOf(Kind kind) {
  switch (kind) {
    case Kind::Scorpion:
      return {{7, 7, 7, 7, 7, 7, 7}, 12, 3};
    case Kind::Scorpion2:
      return {{7, 7, 7, 7, 7, 7, 7}, 9, 3};
    case Kind::DoubleScorpion:
      return {{11, 11, 11, 11, 10, 10, 10, 10, 10, 10}, 20, 0};
    case Kind::SimpleSimon:
      return {{8, 8, 8, 7, 6, 5, 4, 3, 2, 1}, 0, 0};
  }
  // Reached only by a value outside the four cases. With no default label, a compiler can warn
  // when a new Kind is left out of the switch.
  return {};
}

template <class G>
using FlightRecorder = gametest::FlightRecording<G>;

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, so the
// caller still goes on to its next game.
template <class G>
void checkDealFlights(G* game, int dealt) {
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->flights.empty()) << "the opening deal is quiet";
  const QRectF stock = game->stockPile->frame();
  game->newGameButton->trigger();
  // One flight per card that reaches the tableau; cards staying in the stock do not fly, which is
  // why 52 cards give 49 flights in the Scorpion games.
  ASSERT_EQ(game->flights.size(), static_cast<std::size_t>(dealt));
  for (std::size_t i = 0; i < game->flights.size(); ++i) {
    // Overlap is enough: a card may start at an offset within the stock and need not share its
    // corner.
    EXPECT_TRUE(stock.intersects(game->flights[i].start)) << "flight " << i << " starts off the stock";
    EXPECT_DOUBLE_EQ(game->flights[i].duration, _dealDuration);
  }
  // A Restart deals the same number again, without flights.
  const gametest::Layout table = gametest::describeTable(game);
  const int number = game->gameNumber;
  // Drops the flights of the new deal, so that the list being empty below speaks for the Restart
  // alone.
  game->flights.clear();
  game->redealButton->trigger();
  EXPECT_TRUE(game->flights.empty());
  EXPECT_EQ(gametest::describeTable(game), table);
  EXPECT_EQ(game->gameNumber, number);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Family, ScorpionGames, ::testing::ValuesIn(allKinds()), kindName);

TEST_P(ScorpionGames, TheRegistryOpensTheGameOnItsLayout) {
  // The registry is shared by the whole process. It is emptied first so that only this family is
  // registered, and again once the game is made so that nothing is left for later tests. The row's
  // data is still read after that.
  GameRegistry::clearRegistrationsForTesting();
  registerScorpionGames();
  const int row = GameRegistry::rowOfClass(info().className);
  ASSERT_TRUE(GameRegistry::isAvailable(row));
  GameWindowController* game = GameRegistry::makeGame(row, host.get());
  ASSERT_NE(game, nullptr);
  // The registry made this window, not the fixture's openKind, so the test enters it in the
  // fixture's list itself.
  opened.push_back(game);
  GameRegistry::clearRegistrationsForTesting();

  EXPECT_STREQ(game->metaObject()->className(), info().className);
  EXPECT_EQ(game->gameName, info().name);
  EXPECT_EQ(game->gameName, GameRegistry::row(row)->name);
  EXPECT_EQ(game->window()->windowTitle(), info().name);
  EXPECT_EQ(game->window()->objectName(), info().layout);
  EXPECT_TRUE(game->window()->isVisible());
  EXPECT_EQ(game->winningScore, info().winningScore);
  EXPECT_EQ(game->COUNTS_FOR_CONFIRM, info().countsForConfirm);
  EXPECT_EQ(game->helpPage(), info().help);
  EXPECT_EQ(game->numT, info().piles);
  EXPECT_EQ(game->numF, 0);
  EXPECT_EQ(game->numFC, 0);
  EXPECT_EQ(game->discardPile, nullptr);
  EXPECT_EQ(game->autoplayButton, nullptr);
  ASSERT_NE(game->stockPile, nullptr);
  EXPECT_EQ(game->stockPile->pileType(), CardPileTypeStock);
  EXPECT_FALSE(game->stockPile->showRecycle());
  for (CardPileView* view : game->tableau) {
    EXPECT_EQ(view->pileType(), CardPileTypeTableau);
    EXPECT_FALSE(view->willDrawOutline());
    EXPECT_TRUE(view->showSpace());
    EXPECT_EQ(view->getYOffset(), prefs->getCardSpacing());
    EXPECT_EQ(view->cardSize(), QSizeF(80, 125));
  }
  // The cards left in Scorpion's stock fan out; the stock of the games
  // dealt out whole shows nothing and keeps the offsets of the deal.
  if (hasStockCards()) {
    EXPECT_EQ(game->stockPile->getXOffset(), 4);
    EXPECT_EQ(game->stockPile->getYOffset(), 4);
    EXPECT_GT(game->stockPile->maxVisibleCards(), 3);
  } else {
    EXPECT_EQ(game->stockPile->maxVisibleCards(), 0);
    EXPECT_FLOAT_EQ(game->stockPile->getXOffset(), 0.25f);
  }
  expectSoundLayout(game);
  // The small layout fits a screen of 1366 x 720 free points.
  EXPECT_LE(game->window()->width(), 1366);
  EXPECT_LE(game->window()->height(), 720);
  game->statsButton->trigger();
  EXPECT_EQ(host->statsSections, QStringList{info().name});
}

TEST_P(ScorpionGames, LargeCardsOpenTheLargeLayout) {
  // Must come before the game is opened, since the window is expected to come up in the large
  // layout at once.
  useCardSize(CardSizeLarge);
  GameWindowController* game = openKind(GetParam());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->window()->objectName(), QStringLiteral("Large") + info().layout);
  EXPECT_EQ(game->window()->windowTitle(), info().name);
  EXPECT_EQ(game->numT, info().piles);
  for (CardPileView* view : game->tableau) EXPECT_EQ(view->cardSize(), QSizeF(120, 188));
  if (hasStockCards()) {
    EXPECT_EQ(game->stockPile->getXOffset(), 6);
  }
  expectSoundLayout(game);
  EXPECT_LE(game->window()->width(), 1920);
  EXPECT_LE(game->window()->height(), 1040);
  // Unlike the two fixed limits above, this depends on the screen of the platform the tests run
  // on, and on the window's position as well as its size.
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(game->window()->geometry()));
  EXPECT_EQ(stateOf(game), expectedDeal(GetParam(), game->gameNumber));
  useCardSize(CardSizeSmall);
}

TEST_P(ScorpionGames, AGameNumberDealsItsShuffledDeckInTheGamesOrder) {
  GameWindowController* game = openKind(GetParam());
  ASSERT_NE(game, nullptr);
  // The quiet first deal follows the same order.
  EXPECT_EQ(stateOf(game), expectedDeal(GetParam(), game->gameNumber));

  // The number is worked out from the seed before the deal, then compared with the game's own, so
  // a wrong seed is reported before any card is.
  const int number = gameNumberForSeed(7);
  newGameWithSeed(game, 7);
  ASSERT_EQ(game->gameNumber, number);
  const SState expected = expectedDeal(GetParam(), number);
  const SState dealt = stateOf(game);
  for (std::size_t p = 0; p < expected.piles.size(); ++p)
    EXPECT_EQ(dealt.piles.at(p), expected.piles[p]) << "pile " << p + 1;
  EXPECT_EQ(dealt.stock, expected.stock);

  // The shape the rules give each game.
  const Shape shape = shapeOf(GetParam());
  int down = 0;
  for (int p = 0; p < game->numT; ++p) {
    const CardPile* pile = game->tableau[static_cast<std::size_t>(p)]->cardPile();
    EXPECT_EQ(pile->cardCount(), shape.sizes[static_cast<std::size_t>(p)]) << "pile " << p + 1;
    for (const CardPtr& card : pile->cards()) down += card->faceUp() ? 0 : 1;
  }
  EXPECT_EQ(down, shape.faceDown);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), shape.stock);
  for (const CardPtr& card : game->stockPile->cardPile()->cards()) EXPECT_FALSE(card->faceUp());
  if (hasStockCards()) {
    EXPECT_EQ(game->stockPile->toolTip(), "3");
  }
  // The pile kept for Restart holds the full deck, and the winning score equals its size: a
  // complete suit of 13 scores 13, so four make 52.
  EXPECT_EQ(game->redealPile->cardCount(), info().winningScore);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_TRUE(game->redealButton->isEnabled());
  // A fresh deal need not score 0, because neighbours dealt in suit and order already count: a Six
  // of Spades under the Five of Spades is worth 1.
  EXPECT_EQ(game->scoreField->text(), QStringLiteral("Score: %1").arg(ScorpionRules::score(expected)));
  EXPECT_EQ(game->gameNumberField->text(), QStringLiteral("Game #%1").arg(number));
}

TEST_P(ScorpionGames, WhichCardsLieFaceDown) {
  GameWindowController* game = openKind(GetParam());
  ASSERT_NE(game, nullptr);
  const CardPile* first = game->tableau[0]->cardPile();
  switch (GetParam()) {
    case Kind::Scorpion:
    case Kind::Scorpion2: {
      const int downPiles = GetParam() == Kind::Scorpion ? 4 : 3;
      for (int p = 0; p < 7; ++p) {
        const CardPile* pile = game->tableau[static_cast<std::size_t>(p)]->cardPile();
        // Index 0 is the bottom card. Card 2 of pile index 3 tells the two games apart: face down
        // in Scorpion (3 < 4), face up in Scorpion2 (3 < 3 fails).
        for (int i = 0; i < 7; ++i) EXPECT_EQ(pile->cardAtIndex(i)->faceUp(), !(i < 3 && p < downPiles)) << p << "/" << i;
      }
      break;
    }
    case Kind::DoubleScorpion:
      for (int i = 0; i < 11; ++i) EXPECT_EQ(first->cardAtIndex(i)->faceUp(), i >= 4);
      for (int i = 0; i < 10; ++i) {
        // Pile index 4 is the last with covered cards and index 5 the first without, so these two
        // fix the boundary.
        EXPECT_EQ(game->tableau[4]->cardPile()->cardAtIndex(i)->faceUp(), i >= 4);
        EXPECT_TRUE(game->tableau[5]->cardPile()->cardAtIndex(i)->faceUp());
      }
      break;
    case Kind::SimpleSimon:
      for (CardPileView* view : game->tableau)
        for (const CardPtr& card : view->cardPile()->cards()) EXPECT_TRUE(card->faceUp());
      break;
  }
}

TEST_F(ScorpionTest, ANewDealFliesEveryDealtCardFromTheStock) {
  checkDealFlights(open<FlightRecorder<Scorpion>>(), 49);
  checkDealFlights(open<FlightRecorder<Scorpion2>>(), 49);
  checkDealFlights(open<FlightRecorder<DoubleScorpion>>(), 104);
  checkDealFlights(open<FlightRecorder<SimpleSimon>>(), 52);
}

TEST_F(ScorpionTest, TheStockClickFliesEachCardFromTheStock) {
  auto* game = open<FlightRecorder<Scorpion2>>();
  ASSERT_NE(game, nullptr);
  const QRectF stock = game->stockPile->frame();
  click(game->stockPile, game->stockPile->cardPile()->topCard());
  // No clearing is needed before this count, since the opening deal records no flights. Three
  // cards fly, yet the click counts as one move.
  ASSERT_EQ(game->flights.size(), 3u);
  for (const gametest::Flight& flight : game->flights) EXPECT_TRUE(stock.intersects(flight.start));
  EXPECT_EQ(game->moveCount, 1);
  // Without animation the cards are dealt at once.
  game->undoButton->trigger();
  // Whatever was recorded so far goes, leaving only what the second click might add.
  game->flights.clear();
  prefs->setDoAnimation(false);
  click(game->stockPile, game->stockPile->cardPile()->topCard());
  EXPECT_TRUE(game->flights.empty());
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 0);
}

TEST_P(ScorpionGames, RestartAfterPlayDealsTheSameCardsAgain) {
  GameWindowController* game = openKind(GetParam());
  ASSERT_NE(game, nullptr);
  const ScorpionRules rules = rulesOf(GetParam());
  // A deal with three moves to make.
  for (unsigned seed = 1; seed < 40; ++seed) {
    newGameWithSeed(game, seed);
    SState state = stateOf(game);
    int legal = 0;
    for (; legal < 3; ++legal) {
      const auto moves = rules.moves(state);
      if (moves.empty()) break;
      state = rules.apply(state, moves.front());
    }
    if (legal == 3) break;
  }
  const gametest::Layout dealt = gametest::describeTable(game);
  const int number = game->gameNumber;
  // Takes the first legal move each time, as the search did, but reads the state back from the
  // window, so game and rules must agree after each move.
  for (int i = 0; i < 3; ++i) play(game, rules.moves(stateOf(game)).front());
  ASSERT_EQ(game->moveCount, 3);
  // Without a changed table, the comparison after Restart would prove nothing.
  ASSERT_NE(gametest::describeTable(game), dealt);
  game->redealButton->trigger();
  EXPECT_EQ(gametest::describeTable(game), dealt);
  EXPECT_EQ(game->gameNumber, number);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
}

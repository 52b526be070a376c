// What the games do where a plain reading of their rules would go wrong:
// steps that reach outlets a layout lacks are skipped, clearing the table
// empties the stock that holds the deck while it is dealt, the protection of
// Indian Patience is held by reference so no card of a later deal can be
// taken for an old protected card, and a bouquet card whose place is lost
// still comes back onto the bouquet.
#include <QAction>
#include <QLabel>
#include <memory>

#include "tests/fortythieves/ThievesFixture.h"
#include "views/CardPileView.h"

using namespace ftest;

namespace {

class Mends : public ThievesTest {};

}  // namespace

// The games without a waste, a stock count or a peek panel skip every step
// that would reach them.
TEST_F(Mends, MissingOutletsAreSkipped) {
  std::vector<FortyThieves*> games = {open<BeleagueredCastle>(), open<BakersDozen>(), open<FlowerGarden>()};
  for (FortyThieves* game : games) {
    ASSERT_NE(game, nullptr);
    SCOPED_TRACE(game->gameName.toStdString());
    EXPECT_EQ(game->discardPile, nullptr);
    EXPECT_EQ(game->stockField, nullptr);
    EXPECT_EQ(game->peekPanel, nullptr);
    const gametest::Layout before = table(game);
    game->peekClick(nullptr);
    game->peekRefresh();
    game->setHintText();
    game->autoplay();
    gametest::pressKey(game, " ");
    game->clickedCard(nullptr, game->stockPile);
    EXPECT_EQ(table(game), before);
    EXPECT_EQ(game->moveCount, 0);
  }
}

// Clearing the table empties the stock as well, so cards a failed restore
// left there cannot double up with the next deal's.
TEST_F(Mends, ClearingTheTableEmptiesTheHiddenStock) {
  std::vector<GameWindowController*> games = {open<BeleagueredCastle>(), open<FlowerGarden>(), open<BakersDozen>()};
  for (GameWindowController* game : games) {
    ASSERT_NE(game, nullptr);
    SCOPED_TRACE(game->gameName.toStdString());
    arrange(game, {{"stock", "5c 9h"}, {"t1", "KD"}});
    game->emptyAllPiles();
    EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 0);
    EXPECT_TRUE(cardsOnTable(game).empty());
    game->newGameButton->trigger();
    EXPECT_EQ(cardsOnTable(game).size(), 52u);
    EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 0);
  }
}

// The protected cards are held by reference: a card of an earlier deal
// stays a distinct card while it is named, and every deal names its own.
TEST_F(Mends, ProtectedCardsAreTheDealsOwn) {
  auto* game = open<IndianPatience>();
  ASSERT_NE(game, nullptr);
  std::vector<std::weak_ptr<Card>> old;
  for (const CardPtr& card : game->protectedCards) old.push_back(card);
  game->newGameButton->trigger();
  for (std::size_t i = 0; i < 10; ++i) {
    CardPtr bottom = game->tableau[i]->cardPile()->bottomCard();
    EXPECT_EQ(game->protectedCards[i], bottom);
    EXPECT_FALSE(bottom->faceUp());
  }
  // The old deal's cards are gone once nothing names them, and none of them
  // is taken for a protected card of the new deal.
  for (const auto& weak : old) {
    CardPtr card = weak.lock();
    EXPECT_FALSE(card && game->isProtected(card));
  }
  // Once the stock is out no card is protected.
  arrange(game, {{"t1", "qc 4S"}, {"t2", "jd 5H"}});
  for (const CardPtr& card : game->protectedCards) EXPECT_EQ(card, nullptr);
  drag(game->tableau[0], cardNamed(game->tableau[0], "4S"), game->tableau[1]);
  EXPECT_EQ(gametest::describe(game->tableau[1]), "jd 5H 4S");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "QC");
}

// A bouquet card whose recorded place lies outside the bouquet (only a
// damaged saved game could give one) comes back on top instead of
// throwing the undo out.
TEST_F(Mends, ABouquetCardWithAPlaceOutsideTheBouquetComesBackOnTop) {
  auto* game = open<FlowerGarden>();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"bouquet", "2C 5H 9D"}, {"t1", "6S"}});
  drag(game->reservePileView, cardNamed(game->reservePileView, "5H"), game->tableau[0]);
  ASSERT_EQ(gametest::describe(game->tableau[0]), "6S 5H");
  game->tableau[0]->cardPile()->topCard()->setPos(40);
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describe(game->reservePileView), "2C 9D 5H");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(game->reservePileView->cardPile()->cardAtIndex(i)->pos(), i);
}

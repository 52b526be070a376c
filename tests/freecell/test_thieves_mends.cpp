// What the games do where a plain reading of their rules would go wrong:
// steps that reach outlets a layout lacks are skipped, clearing the table
// empties the stock that holds the deck while it is dealt, and a bouquet card
// whose place is lost still comes back onto the bouquet. (Indian Patience's
// protected cards: tests/spider.)
#include <QAction>
#include <QLabel>
#include <memory>

#include "tests/shared/ThievesFixture.h"
#include "views/CardPileView.h"

using namespace thievestest;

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

/*
 * Deals one deck face up in a stepped pattern and replaces Scorpion's building rules. Only runs in
 * suit may be dragged, yet they may land on a card of any suit, and smartDrag tries the more
 * useful targets first. All cards are on the table after the deal, so the stock hooks are empty.
 */
#include "games/spider/SimpleSimon.h"

#include <QMainWindow>

#include "games/shared/GameRules.h"
#include "games/shared/PileLayout.h"
#include "views/CardPileView.h"

GameWindowController* SimpleSimon::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Simple Simon");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  GameWindowController* game = initWithWindowLayout(QStringLiteral("DoubleScorpion"));
  // The layout is shared with Double Scorpion, so the title is set once the window has been
  // loaded.
  if (game && window()) window()->setWindowTitle(QStringLiteral("Simple Simon"));
  return game;
}

void SimpleSimon::allocateMemory() {
  Scorpion::allocateMemory();
  hideDeckHolder(stockPile);
}

void SimpleSimon::dealCards(bool animate) {
  for (int row = 0; row < 8; ++row) {
    for (int pile = 0; pile < numT; ++pile) {
      // From the fourth pile on, each pile stops one row earlier.
      if (pile >= 3 && row >= numT - pile) continue;
      dealCardTo(tableau[static_cast<std::size_t>(pile)], true, animate);
    }
    endPass(animate);
  }
}

void SimpleSimon::didDeal(bool newDeal) { (void)newDeal; }

void SimpleSimon::setHintText() {}

bool SimpleSimon::canDragRun(CardPileView* from, int index) {
  return from && from->pileType() == CardPileTypeTableau && rules::isRun(*from->cardPile(), index, rules::downInSuit);
}

void SimpleSimon::smartDrag(CardPile* pile) {
  if (!pile || pile->cardCount() == 0 || !dragView) return;
  const CardPtr moving = pile->bottomCard();
  // Same suit first, then any pile with cards, then every pile.
  auto otherSuit = [&moving](const CardPileView* view) {
    const CardPtr top = view->cardPile()->topCard();
    return !top || top->suit() != moving->suit();
  };
  // The filters name the piles to leave out. An empty pile accepts any card, so it waits for the
  // last, unfiltered round.
  auto empty = [](const CardPileView* view) { return view->cardPile()->cardCount() == 0; };
  // The pointer names the base's method, but the call is virtual and reaches the tableauTest
  // below.
  if (offerDrag(pile, tableau, &GameWindowController::tableauTest, otherSuit)) return;
  if (offerDrag(pile, tableau, &GameWindowController::tableauTest, empty)) return;
  offerDrag(pile, tableau, &GameWindowController::tableauTest);
}

void SimpleSimon::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!pile || !dest || pile->cardCount() == 0) return;
  const CardPtr top = dest->cardPile()->topCard();
  markIfLegal(*this, dest, !top || rules::downAnySuit(*pile->bottomCard(), *top));
}

/*
 * Deals two decks completely onto the tableau with Scorpion's dealing helpers, and empties the
 * hooks that would fan out or count a stock that has no cards left.
 */
#include "games/spider/DoubleScorpion.h"

#include "games/shared/PileLayout.h"

GameWindowController* DoubleScorpion::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Double Scorpion");
  winningScore = 104;
  COUNTS_FOR_CONFIRM = 8;
  return initWithWindowLayout(QStringLiteral("DoubleScorpion"));
}

void DoubleScorpion::allocateMemory() {
  Scorpion::allocateMemory();
  hideDeckHolder(stockPile);
}

void DoubleScorpion::addDecks(CardPile& pile) {
  pile.addDeck();
  pile.addDeck();
}

void DoubleScorpion::dealCards(bool animate) {
  dealRows(10, 4, 5, animate);
  // Ten rows of ten leave 4 of the 104 cards; they go face up onto the first four piles.
  for (int pile = 0; pile < 4 && pile < numT; ++pile) dealCardTo(tableau[static_cast<std::size_t>(pile)], true, animate);
  endPass(animate);
}

void DoubleScorpion::didDeal(bool newDeal) { (void)newDeal; }

void DoubleScorpion::didRestoreGame() {}

void DoubleScorpion::setHintText() {}

/*
 * Sets Yukon up with two decks, 104 cards to win and a larger deal.
 */
#include "games/klondike/DoubleYukon.h"

GameWindowController* DoubleYukon::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Double Yukon");
  winningScore = 104;
  COUNTS_FOR_CONFIRM = 8;
  return initWithWindowLayout(QStringLiteral("DoubleYukon"));
}

void DoubleYukon::addDecks(CardPile& pile) {
  pile.addDeck();
  pile.addDeck();
}

void DoubleYukon::dealCards(bool animate) {
  // Both decks are used up: 55 cards in the triangle, 4 x 10 in full rows and 9 in the last make
  // 104.
  dealTriangle(animate);
  for (int row = 0; row < 4; ++row) dealFaceUpRow(0, animate);
  dealFaceUpRow(1, animate);
}

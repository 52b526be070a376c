/*
 * Gives the game its name and layout and narrows Yukon's tableau test to a single suit; the rest
 * of Yukon's code runs unchanged.
 */
#include "games/klondike/RussianSolitaire.h"

#include "views/CardPileView.h"

GameWindowController* RussianSolitaire::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Russian Solitaire");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("RussianSolitaire"));
}

void RussianSolitaire::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || !dest || dest == dragView || pile->cardCount() == 0) return;
  CardPtr bottom = pile->bottomCard();
  // No top card means an empty pile, which takes only a King; otherwise a Nine of Hearts goes on a
  // Ten of Hearts alone.
  CardPtr top = dest->cardPile()->topCard();
  bool legal = top ? (top->suit() == bottom->suit() && top->value() == bottom->value() + 1)
                   : bottom->value() == CardValueKing;
  if (legal) dragView->setTargetView(dest);
}

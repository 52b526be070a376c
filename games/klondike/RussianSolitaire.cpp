/*
 * Starts the game under its own name and layout, and replaces Yukon's tableau rule by handing
 * downInSuit to the same markIfFitsOrKing helper.
 */
#include "games/klondike/RussianSolitaire.h"

#include "games/shared/GameRules.h"

GameWindowController* RussianSolitaire::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Russian Solitaire");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("RussianSolitaire"));
}

void RussianSolitaire::tableauTest(CardPile* pile, CardPileView* dest) {
  markIfFitsOrKing(*this, pile, dest, rules::downInSuit);
}

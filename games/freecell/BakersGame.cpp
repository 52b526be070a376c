/*
 * Sets up FreeCell for building in suit, with the flag set before the layout loads.
 */
#include "games/freecell/BakersGame.h"

GameWindowController* BakersGame::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Baker's Game");
  winningScore = 52;
  buildInSuit = true;
  return initWithWindowLayout(QStringLiteral("BakersGame"));
}

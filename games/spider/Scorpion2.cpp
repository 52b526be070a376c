/*
 * Sets up Scorpion's game under its own name and window title, with fewer face-down cards.
 */
#include "games/spider/Scorpion2.h"

#include <QMainWindow>

GameWindowController* Scorpion2::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Scorpion II");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("Scorpion"));
}

void Scorpion2::deal(bool newDeal, bool firstDeal) {
  if (firstDeal && window()) window()->setWindowTitle(QStringLiteral("Scorpion II"));
  Scorpion::deal(newDeal, firstDeal);
}

// Three face-down rows over three piles make nine hidden cards.
void Scorpion2::dealCards(bool animate) { dealRows(7, 3, 3, animate); }

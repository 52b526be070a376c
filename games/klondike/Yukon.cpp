/*
 * Lays the whole deck out at the start and answers the base controller's questions about drags,
 * drops, double clicks and autoplay. The deal is a triangle followed by four face-up rows. Drops
 * are judged by tableauTest, while doubleClickedCard looks for a foundation itself and passes the
 * move to moveCard.
 */
#include "games/klondike/Yukon.h"

#include <algorithm>

#include "games/klondike/DoubleYukon.h"
#include "games/klondike/RussianSolitaire.h"
#include "games/shared/GameRules.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

GameWindowController* Yukon::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Yukon");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("Yukon"));
}

// ---------------------------------------------------------------------------
// Deal

CardPileView* Yukon::dealHolder() { return foundation.empty() ? nullptr : foundation.front(); }

// Pile j gets its face-up card in row j, the last row that reaches it, so it ends with j face-down
// cards under one face-up card. Seven piles take 7 + 6 + 5 + 4 + 3 + 2 + 1 = 28 cards.
void Yukon::dealTriangle(bool animate) {
  for (int row = 0; row < numT; ++row) {
    for (int j = row; j < numT; ++j) dealCardTo(tableau[static_cast<std::size_t>(j)], j == row, animate);
    if (animate) sounds()->playDealSound();
  }
}

void Yukon::dealFaceUpRow(int firstPile, bool animate) {
  for (int j = firstPile; j < numT; ++j) dealCardTo(tableau[static_cast<std::size_t>(j)], true, animate);
  if (animate) sounds()->playDealSound();
}

void Yukon::dealCards(bool animate) {
  dealTriangle(animate);
  // Four rows over piles 1 to 6 add 24 cards to the triangle's 28, which uses up the 52.
  for (int row = 0; row < 4; ++row) dealFaceUpRow(1, animate);
}

// ---------------------------------------------------------------------------
// Moves

int Yukon::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateDoubleClickedCard;
}

bool Yukon::canDragRun(CardPileView* from, int index) {
  (void)index;
  return from && from->pileType() == CardPileTypeTableau;
}

void Yukon::tableauTest(CardPile* pile, CardPileView* dest) { markIfFitsOrKing(*this, pile, dest, rules::downAlternate); }

void Yukon::doubleClickedCard(const CardPtr& card, CardPileView* in) {
  // A double click on a covered card ends here, before the busy scope and the win test.
  if (isWon || !card || !in || in->cardPile()->cardCount() == 0 || in->cardPile()->topCard() != card) return;
  BusyScope busy;
  if (CardPileView* target = foundationFor(card)) {
    // Moved, flown, sounded, counted, recorded, the source's new top card
    // turned up, then the win test.
    moveCard(card, in, target, true);
    return;
  }
  checkForWin();
}

std::vector<CardPileView*> Yukon::autoplayPiles() const { return tableau; }

bool Yukon::autoplayAfterWinTest() {
  return !isFoundation(dragView);
}

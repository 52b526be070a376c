/*
 * Overrides the steps where this game departs from Klondike: the draw option, the deal, the stock
 * click, the dragging of runs and the tableau rule. Everything else runs through the base class.
 * Dealing and restoring both call setStockOffsets to fan the stock. No step here switches the
 * recycle mark on, and the stock click refuses to recycle, so the stock is gone through once.
 */
#include "games/klondike/AustralianPatience.h"

#include "games/shared/DrawStock.h"
#include "games/shared/GameRules.h"
#include "games/shared/PileLayout.h"
#include "games/shared/StockWaste.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

GameWindowController* AustralianPatience::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Australian Patience");
  winningScore = 52;
  return initWithWindowLayout(QStringLiteral("AustralianPatience"));
}

QString AustralianPatience::variantSection() const { return QString(); }

// ---------------------------------------------------------------------------
// Window set-up and the deal

void AustralianPatience::windowDidLoad() {
  COUNTS_FOR_CONFIRM = 5;
  Klondike::windowDidLoad();
}

// The "Draw" key is not read here. Klondike's didRestoreGame sets the waste's width from numDraw,
// so a resumed game shows one waste card as well.
void AustralianPatience::readOptions() { numDraw = 1; }

void AustralianPatience::allocateMemory() {
  Klondike::allocateMemory();
  if (stockPile) stockPile->setShowRecycle(false);
}

void AustralianPatience::setStockOffsets() {
  if (!stockPile) return;
  if (largeCards())
    stockPile->setOffsetX(1.5f, 0.5f);
  else
    stockPile->setOffsetX(1.0f, 0.25f);
}

void AustralianPatience::dealCards(bool animate) {
  for (int row = 0; row < 4; ++row) {
    for (CardPileView* pile : tableau) dealCardTo(pile, true, animate);
    if (animate) {
      sounds()->playDealSound();
      if (stockPile) stockPile->display();
    }
  }
}

void AustralianPatience::didDeal(bool newDeal) {
  (void)newDeal;
  setStockOffsets();
  if (discardPile) discardPile->setMaxVisibleCards(1);
}

void AustralianPatience::setHintText() { stockwaste::showCount(*this); }

// ---------------------------------------------------------------------------
// Moves

void AustralianPatience::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  // Klondike's click with one card a turn, no lock (the stock-clicked flag
  // stays 0) and no recycle: a click on the empty stock does nothing.
  drawstock::click(*this, in, 1, [] {}, [] { return false; });
}

bool AustralianPatience::canDragRun(CardPileView* from, int index) {
  (void)index;
  // Neither the order nor the faces are tested, and index is ignored: the deal puts every tableau
  // card face up.
  return from && from->pileType() == CardPileTypeTableau;
}

void AustralianPatience::tableauTest(CardPile* pile, CardPileView* dest) {
  markIfFitsOrKing(*this, pile, dest, rules::downInSuit);
}

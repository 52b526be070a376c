/*
 * Lays out the stock and waste, deals the rows, and turns clicks, double clicks and undo requests
 * into moves. A stock click goes to stockwaste::turnCards, then through the move count, the
 * afterStockTurn hook, the stock count and autoplay, in that order. A double click asks
 * cardForDoubleClick for the card, sends it to a foundation and runs afterClickMove before the win
 * test. Derived games hook in at these points, so they rely on that order.
 */
#include "games/shared/ThievesGame.h"

#include "cards/CardPile.h"
#include "games/shared/PileLayout.h"
#include "games/shared/StockWaste.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

// ---------------------------------------------------------------------------
// Window set-up and the deal

void ThievesGame::allocateMemory() {
  GameWindowController::allocateMemory();
  if (discardPile) {
    discardPile->setPileType(CardPileTypePlain);
    discardPile->setOffsetX(sidewaysFanStep(), 0);
  }
  if (stockPile) {
    stockPile->setPileType(CardPileTypeStock);
    stockPile->setShowRecycle(false);
    if (largeCards())
      stockPile->setOffsetX(0.38f, 0.14f);
    else
      stockPile->setOffsetX(0.25f, 0.1f);
  }
}

void ThievesGame::addDecks(CardPile& pile) {
  for (int i = 0; i < numDecks; ++i) pile.addDeck();
}

// Rows count from 0: with rows 3 and faceDownRows 1, row 0 lies face down and rows 1 and 2 face
// up.
void ThievesGame::dealRows(int rows, int faceDownRows, bool animate) {
  for (int row = 0; row < rows; ++row) {
    for (CardPileView* view : tableau) dealCardTo(view, row >= faceDownRows, animate);
    if (animate) {
      sounds()->playDealSound();
      if (stockPile) stockPile->display();
    }
  }
}

void ThievesGame::setHintText() { stockwaste::showCount(*this); }

// ---------------------------------------------------------------------------
// Moves

int ThievesGame::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard | CardPileDelegateDoubleClickedCard;
}

void ThievesGame::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (!clickAllowed()) return;
  if (!in || in->pileType() != CardPileTypeStock || in != stockPile) return;
  BusyScope busy;
  if (stockwaste::turnCards(*this, 1) == 0) return;
  countMove();
  // The hook must come before autoplay: the turn may have taken the last stock card, which in
  // IndianPatience ends the protection that autoplay would otherwise still meet.
  afterStockTurn();
  setHintText();
  autoplay();
}

bool ThievesGame::draggedPile(CardPile* pile, CardPileView* from) {
  // The base lets only a face-up top card go, never while the game is won
  // (no game of the family drags runs).
  if (!from || (from->pileType() != CardPileTypeTableau && from != discardPile)) return false;
  return GameWindowController::draggedPile(pile, from);
}

CardPtr ThievesGame::cardForDoubleClick(const CardPtr& card, CardPileView* in) {
  if (!card || !in || card != in->cardPile()->topCard()) return nullptr;
  return card;
}

void ThievesGame::doubleClickedCard(const CardPtr& card, CardPileView* in) {
  if (isWon || !in || in->pileType() == CardPileTypeStock) return;
  CardPtr moving = cardForDoubleClick(card, in);
  if (!moving || !moving->faceUp()) return;
  BusyScope busy;
  if (CardPileView* home = foundationFor(moving)) {
    placeMovedCard(moving, in, home, true);
    afterClickMove();
  }
  checkForWin();
}

// ---------------------------------------------------------------------------
// Undo

int ThievesGame::undoSelectedMove() {
  // For a turn or a recycle the cards are already back and the entry is finished, so the base must
  // not undo as well.
  if (stockwaste::undoEntry(*this) != stockwaste::Undone::None) return 1;
  return GameWindowController::undoSelectedMove();
}

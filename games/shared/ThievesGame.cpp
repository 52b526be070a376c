/*
 * Runs the table of a game with a stock, a waste and foundations in which single cards move. A
 * stock click passes from clickedCard to turnStockCard, which changes the piles, flies the card
 * and records the undo entry. A double click passes through cardForDoubleClick and foundationFor
 * to placeMovedCard. Derived games join in through afterStockTurn and afterClickMove, which run
 * once the card has moved, and both handlers hold a BusyScope while they work.
 */
#include "games/shared/ThievesGame.h"

#include <QLabel>

#include "cards/CardPile.h"
#include "cards/CardUndo.h"
#include "framework/SavedGameFile.h"
#include "games/shared/GameRules.h"
#include "games/shared/StockWaste.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

// ---------------------------------------------------------------------------
// Window set-up and the deal

void ThievesGame::windowDidLoad() {
  // Set before the base's step, so a setHintText call made from there would already find the
  // label.
  stockField = outlet<QLabel>("stockField");
  GameWindowController::windowDidLoad();
}

void ThievesGame::allocateMemory() {
  GameWindowController::allocateMemory();
  if (discardPile) {
    discardPile->setPileType(CardPileTypePlain);
    discardPile->setOffsetX(sidewaysFanStep(), 0);
  }
  if (stockPile) {
    stockPile->setPileType(CardPileTypeStock);
    stockPile->setShowRecycle(false);
    if (Card::getCardSize() != CardSizeSmall)
      stockPile->setOffsetX(0.38f, 0.14f);
    else
      stockPile->setOffsetX(0.25f, 0.1f);
  }
}

void ThievesGame::addDecks(CardPile& pile) {
  for (int i = 0; i < numDecks; ++i) pile.addDeck();
}

void ThievesGame::setHintText() { stockwaste::showCount(*this, stockField); }

// ---------------------------------------------------------------------------
// Moves

int ThievesGame::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard | CardPileDelegateDoubleClickedCard;
}

void ThievesGame::flyOntoPile(const CardPtr& card, CardPileView* from, CardPileView* to) {
  // The end of the flight is read from the card's own position on `to`, which means nothing until
  // the card lies there.
  if (!card || !to || to->cardPile()->indexOfCard(card) < 0) return;
  // Where the view draws it now that it lies there (a long fan squeezes).
  to->layOutCards();
  const QRectF frame = to->frame();
  // The card's left and top are relative to its view: with the frame at x = 300 and the card at
  // left = 36, the flight ends at x = 336.
  flyImage(card->image(), startRectForCard(card, from), QPointF(frame.x() + card->left(), frame.y() + card->top()),
           _dealDuration);
}

CardPtr ThievesGame::turnStockCard() {
  if (!stockPile || !discardPile || !undoList) return nullptr;
  CardPtr card = stockPile->cardPile()->dealTopCard();
  // Returning before the count, the sound and the undo entry makes a click on an empty stock cost
  // nothing.
  if (!card) return nullptr;
  moveCount = saturatedCount(moveCount, 1);
  card->setFaceUp(true);
  // The card lies on the waste before it flies, so the flight ends where the
  // waste draws it.
  discardPile->cardPile()->addCard(card);
  if (prefs()->getDoAnimation()) {
    // Redraws the stock without the card before the flight starts from it.
    stockPile->update();
    flyOntoPile(card, stockPile, discardPile);
    discardPile->display();
  }
  undoList->addUndoCard(stockPile, discardPile, card);
  stockPile->display();
  discardPile->display();
  sounds()->playStockSound();
  return card;
}

void ThievesGame::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (!clickAllowed()) return;
  if (!in || in->pileType() != CardPileTypeStock || in != stockPile) return;
  BusyScope busy(this);
  // Without a turned card the hook, the hint and autoplay are all skipped.
  if (!turnStockCard()) return;
  // The hook comes before autoplay, so autoplay sees the piles as the derived game leaves them.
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
  // Compares the card itself, not its rank and suit, since two decks hold each card twice. A click
  // on a covered card moves nothing.
  if (!card || !in || card != in->cardPile()->topCard()) return nullptr;
  return card;
}

void ThievesGame::doubleClickedCard(const CardPtr& card, CardPileView* in) {
  if (isWon || !in || in->pileType() == CardPileTypeStock) return;
  CardPtr moving = cardForDoubleClick(card, in);
  if (!moving || !moving->faceUp()) return;
  BusyScope busy(this);
  if (CardPileView* home = foundationFor(moving)) {
    placeMovedCard(moving, in, home, true);
    // Runs only when a foundation took the card, whereas the win test below runs either way.
    afterClickMove();
  }
  checkForWin();
}

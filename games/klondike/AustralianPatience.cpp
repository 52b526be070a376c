/*
 * Changes Klondike where this game differs: a face-up deal in rows, one-card stock clicks, and
 * tableau moves that ignore the order of the cards above the pressed one. A stock click goes from
 * clickedCard into the undo list and on to autoplay; a drag goes from draggedPile, which sets
 * dragView, to tableauTest, which names the target on it. didDeal and didRestoreGame set up the
 * stock and waste alike, so new and resumed games look the same.
 */
#include "games/klondike/AustralianPatience.h"

#include "cards/Card.h"
#include "cards/CardUndo.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "framework/SavedGameFile.h"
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

// Klondike's version is not called, so no draw setting is read.
void AustralianPatience::readOptions() { numDraw = 1; }

void AustralianPatience::allocateMemory() {
  Klondike::allocateMemory();
  // Comes after Klondike's set-up so that this setting is the one that stands.
  if (stockPile) stockPile->setShowRecycle(false);
}

void AustralianPatience::didRestoreGame() {
  setStockOffsets();
  if (discardPile) discardPile->setMaxVisibleCards(1);
}

void AustralianPatience::setStockOffsets() {
  if (!stockPile) return;
  if (Preferences::sharedPreferences()->getCardSize() == CardSizeSmall)
    stockPile->setOffsetX(1.0f, 0.25f);
  else
    stockPile->setOffsetX(1.5f, 0.5f);
}

void AustralianPatience::dealCards(bool animate) {
  // Deals across the piles, not down them: each row gives every pile one card, and the order
  // decides which card lands where.
  for (int row = 0; row < 4; ++row) {
    for (CardPileView* pile : tableau) dealCardTo(pile, true, animate);
    if (animate) {
      SoundManager::sharedManager()->playDealSound();
      if (stockPile) stockPile->display();
    }
  }
}

void AustralianPatience::didDeal(bool newDeal) {
  (void)newDeal;
  setStockOffsets();
  if (discardPile) discardPile->setMaxVisibleCards(1);
}

void AustralianPatience::setHintText() {
  if (stockPile) showStockCount();
}

// ---------------------------------------------------------------------------
// Moves

void AustralianPatience::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (!clickAllowed()) return;
  if (!in || in->pileType() != CardPileTypeStock || !stockPile || !discardPile) return;
  BusyScope busy(this);
  CardPtr drawn = stockPile->cardPile()->dealTopCard();
  // An empty stock leaves here, before the move count, the history or the sound is touched.
  if (!drawn) return;
  moveCount = saturatedCount(moveCount, 1);
  drawn->setFaceUp(true);
  discardPile->cardPile()->addCard(drawn);
  if (Preferences::sharedPreferences()->getDoAnimation()) {
    animateDealtCard(drawn, stockPile, discardPile);
    discardPile->display();
  }
  CardPile entry;
  entry.addCard(drawn);
  // The record holds the drawn card alone and names the stock as its source, which is what
  // redoMove later tests for.
  undoList->addUndoPile(stockPile, discardPile, entry);
  stockPile->display();
  discardPile->display();
  SoundManager::sharedManager()->playStockSound();
  setHintText();
  // Runs last, so that the draw is already in the history and any automatic moves are recorded
  // after it.
  autoplay();
}

bool AustralianPatience::draggedPile(CardPile* pile, CardPileView* from) {
  if (isWon || !pile || !from || from->pileType() == CardPileTypeStock) return false;
  CardPtr pressed = from->clickedCard();
  CardPile* source = from->cardPile();
  // No pressed card gives -1, so one test covers that case and a card that is not in the pile.
  const int index = pressed ? source->indexOfCard(pressed) : -1;
  if (index < 0) return false;
  if (from->pileType() == CardPileTypeTableau) {
    // The pressed card and every card above it, whatever their order.
    for (int i = index; i < source->cardCount(); ++i) pile->addCard(source->cardAtIndex(i));
  } else {
    if (index != source->cardCount() - 1) return false;
    pile->addCard(pressed);
  }
  dragView = from;
  startDrag(pile);
  return true;
}

void AustralianPatience::tableauTest(CardPile* pile, CardPileView* dest) {
  if (!dragView || !pile || !dest || dest == dragView || pile->cardCount() == 0) return;
  CardPtr bottom = pile->bottomCard();
  CardPtr top = dest->cardPile()->topCard();
  // Only the bottom card of the group is compared: a 6 of hearts goes onto a 7 of hearts whatever
  // lies above the 6.
  const bool legal = top ? (bottom->suit() == top->suit() && bottom->value() == top->value() - 1)
                         : bottom->value() == CardValueKing;
  if (legal) dragView->setTargetView(dest);
}

// ---------------------------------------------------------------------------
// Redo

void AustralianPatience::redoMove(QObject* sender) {
  (void)sender;
  if (!undoList || !undoList->canRedo()) return;
  BusyScope busy(this);
  undoList->prepareForRedo();
  UndoPileView* source = undoList->sourceView();
  UndoPileView* target = undoList->targetView();
  if (source && source == stockPile) {
    // Cards that leave the stock are turned over before redo lays them down, so that they arrive
    // on the waste face up.
    if (CardPile* cards = undoList->undoPile()) cards->flip();
  }
  undoList->redo();
  if (source) source->display();
  if (target) target->display();
  undoList->finishRedo();
  // A redone move adds to the count like a newly played one.
  moveCount = saturatedCount(moveCount, 1);
  SoundManager::sharedManager()->playRedoSound();
  setHintText();
  score(false);
}

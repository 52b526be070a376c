/*
 * Builds a two-deck Klondike with a limit on recycling the waste. Its overrides run Klondike's
 * step and keep passCount in line with it: a deal clears the count, a recycle or its redo raises
 * it, undoing a recycle lowers it, and the saved game stores it after Klondike's own line.
 * canRecycle weighs that count against numDraw, and both the click on the empty stock and the
 * recycle mark follow its answer.
 */
#include "games/klondike/DoubleKlondike.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/CardUndo.h"
#include "framework/SavedGameFile.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

GameWindowController* DoubleKlondike::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Double Klondike");
  winningScore = 104;
  COUNTS_FOR_CONFIRM = 8;
  return initWithWindowLayout(QStringLiteral("DoubleKlondike"));
}

QString DoubleKlondike::variantSection() const {
  return numDraw == 1 ? QStringLiteral("DblKlondikeDrawOne") : QStringLiteral("DblKlondikeDrawThree");
}

// ---------------------------------------------------------------------------
// The deal

void DoubleKlondike::addDecks(CardPile& pile) {
  pile.addDeck();
  pile.addDeck();
}

void DoubleKlondike::deal(bool newDeal, bool firstDeal) {
  BusyScope busy(this);
  // Cleared before Klondike's deal runs, so canRecycle already answers true for whatever the deal
  // calls.
  passCount = 0;
  Klondike::deal(newDeal, firstDeal);
}

void DoubleKlondike::setStockOffsets() {
  if (!stockPile) return;
  if (Card::getCardSize() == CardSizeSmall)
    stockPile->setOffsetX(0.5f, 0.25f);
  else
    stockPile->setOffsetX(0.6f, 0.3f);
}

// ---------------------------------------------------------------------------
// The stock

bool DoubleKlondike::canRecycle() const { return numDraw != 1 || passCount == 0; }

bool DoubleKlondike::recycleWaste() {
  // Draw one has used its recycle: the click on the empty stock does
  // nothing at all.
  if (!canRecycle()) return false;
  Klondike::recycleWaste();
  // Counted only once the recycle is done, so a refused click changes neither the piles nor the
  // count. In draw one the first recycle takes passCount from 0 to 1; at the next empty stock
  // canRecycle is false, and Klondike::clickedCard returns before it draws.
  passCount = saturatedCount(passCount, 1);
  return true;
}

void DoubleKlondike::setHintText() {
  Klondike::setHintText();
  if (!stockPile) return;
  const bool cardsLeft = stockPile->cardPile()->cardCount() > 0 || (discardPile && discardPile->cardPile()->cardCount() > 0);
  // Klondike's version has just switched the mark on because cards are left, so the limit has to
  // be applied after it. With both piles empty the mark stays off.
  if (cardsLeft) stockPile->setShowRecycle(canRecycle());
}

// ---------------------------------------------------------------------------
// Undo and redo

void DoubleKlondike::recycleUndone() {
  // Klondike::undoSpecialEntry calls this for a recycle entry. The count must drop before
  // setHintText, which asks canRecycle about the mark: in draw one, 1 goes back to 0 and the
  // recycle is available again.
  passCount = saturatedCount(passCount, -1);
  setHintText();
}

void DoubleKlondike::redoMove(QObject* sender) {
  (void)sender;
  if (!undoList || !undoList->canRedo()) return;
  BusyScope busy(this);
  undoList->prepareForRedo();
  UndoPileView* source = undoList->sourceView();
  UndoPileView* target = undoList->targetView();
  CardPile* cards = undoList->undoPile();
  auto redraw = [&source, &target] {
    if (source) source->display();
    if (target) target->display();
  };
  if (source && source == stockPile && target == discardPile) {
    // A draw: turned over again, so the cards go onto the waste face up in
    // the order they were drawn.
    if (cards) cards->flip();
    undoList->redo();
    redraw();
    undoList->finishRedo();
  } else if (source && source == discardPile && target == stockPile) {
    // Stock cards lie face down, so the waste's cards are turned before redo moves them.
    if (cards) {
      for (const CardPtr& card : cards->cards()) card->setFaceUp(false);
    }
    undoList->redo();
    passCount = saturatedCount(passCount, 1);
    redraw();
    undoList->finishRedo();
  } else {
    undoList->redo();
    redraw();
    undoList->finishRedo();
    // The card the move laid bare was turned up by the same move.
    undoList->prepareForRedo();
    // An entry whose source and target are the same view is a card turned in place, so it is
    // redone together with the move before it.
    UndoPileView* flipped = undoList->sourceView();
    if (flipped && flipped == undoList->targetView()) {
      undoList->redo();
      if (CardPtr top = flipped->cardPile()->topCard()) top->setFaceUp(true);
      flipped->display();
      undoList->finishRedo();
    }
  }
  moveCount = saturatedCount(moveCount, 1);
  SoundManager::sharedManager()->playRedoSound();
  setHintText();
  score(false);
}

// ---------------------------------------------------------------------------
// Saved game

void DoubleKlondike::customSaveGame(SaveWriter& file, int tag) {
  Klondike::customSaveGame(file, tag);
  file.line(passCount);
}

bool DoubleKlondike::customRestoreGame(SaveReader& file) {
  int passes = 0;
  // Klondike's line is read first, in the order customSaveGame writes them. passCount is assigned
  // only after its own line has been read, so a failed read leaves it as it was.
  if (!Klondike::customRestoreGame(file) || !file.readInt(passes, 0, SavedGameMaxCount)) return false;
  passCount = passes;
  return true;
}

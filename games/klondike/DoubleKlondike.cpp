/*
 * Adapts Klondike to two decks and limits recycling in draw one. passCount ties the stock methods
 * together: a deal clears it, recycleWaste raises it, recycleUndone lowers it, and canRecycle
 * reads it both for the click and for the recycle mark. It is saved after Klondike's own line.
 */
#include "games/klondike/DoubleKlondike.h"

#include "framework/SavedGameFile.h"
#include "games/shared/PileLayout.h"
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
  BusyScope busy;
  passCount = 0;
  Klondike::deal(newDeal, firstDeal);
}

void DoubleKlondike::setStockOffsets() {
  if (!stockPile) return;
  if (largeCards())
    stockPile->setOffsetX(0.6f, 0.3f);
  else
    stockPile->setOffsetX(0.5f, 0.25f);
}

// ---------------------------------------------------------------------------
// The stock

bool DoubleKlondike::canRecycle() const { return numDraw != 1 || passCount == 0; }

bool DoubleKlondike::recycleWaste() {
  // Draw one has used its recycle: the click on the empty stock does
  // nothing at all.
  if (!canRecycle()) return false;
  // Klondike's answer is not needed, since it is always true; the refusal has already been made
  // above.
  Klondike::recycleWaste();
  passCount = saturatedCount(passCount, 1);
  return true;
}

void DoubleKlondike::setHintText() {
  Klondike::setHintText();
  if (!stockPile) return;
  const bool cardsLeft = stockPile->cardPile()->cardCount() > 0 || (discardPile && discardPile->cardPile()->cardCount() > 0);
  // Replaces the mark Klondike has just set. With stock and waste both empty, Klondike's choice
  // stands.
  if (cardsLeft) stockPile->setShowRecycle(canRecycle());
}

// ---------------------------------------------------------------------------
// Undo

void DoubleKlondike::recycleUndone() {
  // In draw one a recycle makes passCount 1 and canRecycle false. Undoing it brings back 0, so the
  // refreshed hint can show the mark again.
  passCount = saturatedCount(passCount, -1);
  setHintText();
}

// ---------------------------------------------------------------------------
// Saved game

void DoubleKlondike::customSaveGame(SaveWriter& file, int tag) {
  Klondike::customSaveGame(file, tag);
  file.line(passCount);
}

bool DoubleKlondike::customRestoreGame(SaveReader& file) {
  int passes = 0;
  // Read in the order written. The count goes into a local first, so passCount changes only when
  // both reads succeed.
  if (!Klondike::customRestoreGame(file) || !file.readInt(passes, 0, SavedGameMaxCount)) return false;
  passCount = passes;
  return true;
}

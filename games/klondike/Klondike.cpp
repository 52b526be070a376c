/*
 * Runs Klondike for its own window and for the games derived from it. A deal lays the staircase
 * and then sets the stock's fan and the waste's width; a stock click draws, or first refills the
 * stock through recycleWaste. Drags are checked by canDragRun and tableauTest, while double clicks
 * send a top card to a foundation. numDraw and stockHasBeenClicked link the Draw pop-up, the stock
 * and the saved game. Steps that vary are reached through virtual calls, so an override takes
 * effect without copying the caller.
 */
#include "games/klondike/Klondike.h"

#include <QComboBox>
#include <algorithm>

#include "framework/SavedGameFile.h"
#include "games/shared/DrawStock.h"
#include "games/shared/GameRules.h"
#include "games/shared/PileLayout.h"
#include "games/shared/StockWaste.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

GameWindowController* Klondike::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Klondike");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("Klondike"));
}

QString Klondike::variantSection() const {
  return numDraw == 1 ? QStringLiteral("KlondikeDrawOne") : QStringLiteral("KlondikeDrawThree");
}

// ---------------------------------------------------------------------------
// Window set-up and options

void Klondike::windowDidLoad() {
  // Found before the common set-up runs. The pointer may be null, so later uses in this class test
  // it first.
  drawButton = outlet<QComboBox>("drawButton");
  drawstock::connectButton(*this, drawButton, [this] { setNumToDraw(drawButton); });
  thinStockWhileDealing = true;
  GameWindowController::windowDidLoad();
}

void Klondike::readOptions() { numDraw = drawstock::readDraw(*this, drawButton); }

void Klondike::didRestoreGame() {
  // The pop-up follows the saved flag, so resuming a game does not reopen a choice that its first
  // stock click had closed.
  if (drawButton) drawButton->setEnabled(!stockHasBeenClicked);
  setStockOffsets();
  if (discardPile) discardPile->setMaxVisibleCards(numDraw);
}

void Klondike::setStockOffsets() { spreadStock(stockPile); }

void Klondike::setNumToDraw(QObject* sender) {
  (void)sender;
  drawstock::chooseDraw(*this, drawButton, numDraw);
}

void Klondike::setHintText() { drawstock::showHint(*this); }

void Klondike::emptyAllPiles() {
  // Turned off before the piles are emptied, so that the empty stock does not offer a recycle.
  if (stockPile) stockPile->setShowRecycle(false);
  GameWindowController::emptyAllPiles();
}

// ---------------------------------------------------------------------------
// The deal

void Klondike::deal(bool newDeal, bool firstDeal) {
  BusyScope busy;
  if (newDeal) {
    stockHasBeenClicked = false;
    if (drawButton) drawButton->setEnabled(true);
  }
  // A restart leaves the Draw lock as it was.
  GameWindowController::deal(newDeal, firstDeal);
}

void Klondike::dealCards(bool animate) {
  for (int row = 0; row < numT; ++row) {
    // Row r gives one card to each column from r on, so column j gets its last card in row j, and
    // that one is face up. With seven columns this deals 7+6+5+4+3+2+1 = 28 cards and leaves 24 of
    // 52; with nine it deals 45.
    for (int j = row; j < numT; ++j) dealCardTo(tableau[static_cast<std::size_t>(j)], j == row, animate);
    if (animate) {
      sounds()->playDealSound();
      if (stockPile) stockPile->display();
    }
  }
}

void Klondike::didDeal(bool newDeal) {
  (void)newDeal;
  // Gives the stock its final fan in place of the tight one used while dealing.
  setStockOffsets();
  if (stockPile) stockPile->setShowRecycle(true);
  if (discardPile) discardPile->setMaxVisibleCards(numDraw);
}

// ---------------------------------------------------------------------------
// Saved game

void Klondike::customSaveGame(SaveWriter& file, int tag) {
  (void)tag;
  file.line(stockHasBeenClicked ? 1 : 0);
}

bool Klondike::customRestoreGame(SaveReader& file) {
  int clicked = 0;
  stockHasBeenClicked = file.readInt(clicked) && clicked != 0;
  return true;
}

// ---------------------------------------------------------------------------
// The stock

int Klondike::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard | CardPileDelegateDoubleClickedCard;
}

void Klondike::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  auto lock = [this] {
    stockHasBeenClicked = true;
    if (drawButton) drawButton->setEnabled(false);
  };
  // The recycle step is passed as a call to the virtual recycleWaste, so a derived game can refuse
  // it by answering false, and then nothing is drawn.
  drawstock::click(*this, in, numDraw, lock, [this] { return recycleWaste(); });
}

bool Klondike::recycleWaste() {
  stockwaste::recycle(*this);
  return true;
}

// ---------------------------------------------------------------------------
// Drags and drops

bool Klondike::canDragRun(CardPileView* from, int index) {
  // From the pressed card up, each card must be one lower and of the other colour. Red 9, black 8,
  // red 7 move together; red 9, red 8 do not.
  return from && from->pileType() == CardPileTypeTableau && rules::isRun(*from->cardPile(), index, rules::downAlternate);
}

void Klondike::tableauTest(CardPile* pile, CardPileView* dest) { markIfFitsOrKing(*this, pile, dest, rules::downAlternate); }

// ---------------------------------------------------------------------------
// Double clicks and automatic moves

void Klondike::doubleClickedCard(const CardPtr& card, CardPileView* in) {
  if (isWon || !in) return;
  BusyScope busy;
  // The stock comes before the test for a null card, so a double click on it acts as another stock
  // click whatever card is passed.
  if (in->pileType() == CardPileTypeStock) {
    clickedCard(card, in);
    return;
  }
  // A card covered by others cannot be sent to a foundation.
  if (!card || in->cardPile()->topCard() != card) return;
  if (CardPileView* target = foundationFor(card)) {
    // Moved, flown at the autoplay speed, sounded, counted, recorded, the
    // source's new top card turned up (not on the waste), the hint, then the
    // win test.
    moveCard(card, in, target, true);
    return;
  }
  checkForWin();
}

bool Klondike::autoplayAfterWinTest() {
  // Without this, a card just dragged off a foundation could be played straight back by the
  // automatic moves.
  return !isFoundation(dragView);
}

// ---------------------------------------------------------------------------
// Undo

int Klondike::undoSelectedMove() {
  // undoEntry deals with draws and recycles itself. None hands the entry to the base, and a
  // recycle also calls recycleUndone, where a derived game can correct its count.
  const stockwaste::Undone undone = stockwaste::undoEntry(*this);
  if (undone == stockwaste::Undone::None) return GameWindowController::undoSelectedMove();
  if (undone == stockwaste::Undone::Recycle) recycleUndone();
  return 1;
}

/*
 * Deals the pyramid and then the reserve, and leaves the pairing of cards to PyramidPairGame. The
 * pyramid is held in pyramidPile, apart from the tableau piles, so dealing, emptying, saving and
 * restoring each pass it to the pyramid helpers in a step of its own.
 */
#include "games/pyramid/Giza.h"

#include <QKeyEvent>

#include "games/pyramid/PyramidBlock.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"

GameWindowController* Giza::initFrom(GameHost* host) {
  pyramid::registerLayoutClass();
  gameSelectWindow = host;
  gameName = QStringLiteral("Giza");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("Giza"));
}

void Giza::allocateMemory() {
  PyramidPairGame::allocateMemory();
  // The reserve piles: the tableau's standard fan, no marks.
  for (CardPileView* view : tableau) {
    view->setDrawOutline(false);
    view->setShowSpace(false);
  }
  if (stockPile) {
    // It only holds the deck while the deal lays it out.
    stockPile->setShowRecycle(false);
    stockPile->setMaxVisibleCards(0);
  }
}

void Giza::dealCards(bool animate) {
  pyramid::deal(*this, pyramidPile, animate);
  // Three layers over eight piles are 24 cards, which with the pyramid's 28 make 52.
  for (int layer = 0; layer < kLayers; ++layer) {
    for (CardPileView* view : tableau) dealCardTo(view, true, animate);
    if (animate) sounds()->playDealSound();
  }
}

void Giza::emptyAllPiles() {
  for (CardPileView* view : tableau) {
    view->cardPile()->empty();
    view->display();
  }
  pyramid::empty(pyramidPile);
  if (discardPile) {
    discardPile->cardPile()->empty();
    discardPile->display();
  }
  if (stockPile) stockPile->cardPile()->empty();
  deleteSavedGame();
}

void Giza::keyDown(QKeyEvent* event) { GameWindowController::keyDown(event, this); }

std::vector<CardPileView*> Giza::smartDragPiles() {
  std::vector<CardPileView*> piles;
  // A pile is listed in each round whose minimum it meets. Piles A, B and C with 3, 1 and 2 cards
  // give A, then A and C, then A, B and C, so fuller piles make their first appearance earlier.
  for (int least : {3, 2, 1}) {
    for (CardPileView* view : tableau) {
      if (view->cardPile()->cardCount() >= least) piles.push_back(view);
    }
  }
  return piles;
}

void Giza::customSaveGame(SaveWriter& file, int tag) { pyramid::write(file, pyramidPile, tag); }

bool Giza::customRestoreGame(SaveReader& file) { return pyramid::read(file, pyramidPile, *redealPile); }

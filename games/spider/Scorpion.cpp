/*
 * Deals the table, scores the suit sequences on the tableau and deals the stock onto the first
 * piles at a click. The stock is a thin stack during the deal, and didDeal or didRestoreGame then
 * calls fanStock to spread what is left. Progress is measured by scoreCount, which reads the piles
 * afresh on every call and is compared with winningScore after a stock click. Derived games reuse
 * dealRows and endPass with their own numbers, so the loops here run over numT piles.
 */
#include "games/spider/Scorpion.h"

#include "games/shared/GameRules.h"
#include "games/shared/PileLayout.h"
#include "games/shared/StockWaste.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

GameWindowController* Scorpion::initFrom(GameHost* host) {
  gameSelectWindow = host;
  gameName = QStringLiteral("Scorpion");
  winningScore = 52;
  COUNTS_FOR_CONFIRM = 5;
  return initWithWindowLayout(QStringLiteral("Scorpion"));
}

// ---------------------------------------------------------------------------
// Window set-up and the deal

void Scorpion::allocateMemory() {
  GameWindowController::allocateMemory();
  if (stockPile) {
    stockPile->setShowRecycle(false);
    stockPile->setOffsetX(0.25f, 0.1f);
  }
  thinStockWhileDealing = true;
}

void Scorpion::fanStock() {
  if (!stockPile) return;
  const float step = largeCards() ? 6.0f : 4.0f;
  stockPile->setOffsetX(step, step);
  stockPile->display();
}

void Scorpion::didRestoreGame() { fanStock(); }

void Scorpion::endPass(bool animate) {
  if (!animate) return;
  // A stock that shows no cards is not redrawn, but the pass still has its sound.
  if (stockPile && stockPile->maxVisibleCards() > 0) stockPile->display();
  sounds()->playDealSound();
}

void Scorpion::dealRows(int rows, int downRows, int downPiles, bool animate) {
  for (int row = 0; row < rows; ++row) {
    for (int pile = 0; pile < numT; ++pile) {
      // Both conditions must hold. With downRows 3 and downPiles 4, rows 0 to 2 of piles 0 to 3
      // lie face down, 12 cards in all.
      const bool faceDown = row < downRows && pile < downPiles;
      dealCardTo(tableau[static_cast<std::size_t>(pile)], !faceDown, animate);
    }
    endPass(animate);
  }
}

void Scorpion::dealCards(bool animate) { dealRows(7, 3, 4, animate); }

void Scorpion::didDeal(bool newDeal) {
  (void)newDeal;
  fanStock();
}

void Scorpion::setHintText() {
  if (stockPile) stockPile->setToolTip(QString::number(stockPile->cardPile()->cardCount()));
}

// ---------------------------------------------------------------------------
// Score and win

int Scorpion::scoreCount() {
  // A finished suit of 13 cards gives 12 pairs and 1 more for the complete pile, so 13 points:
  // four suits make 52, and the eight of a double deck 104.
  int count = 0;
  for (const CardPileView* view : tableau) {
    const CardPile* pile = view->cardPile();
    const int n = pile->cardCount();
    if (n == 0) continue;
    bool complete = true;
    for (int j = 0; j + 1 < n; ++j) {
      const CardPtr lower = pile->cardAtIndex(j);
      const CardPtr upper = pile->cardAtIndex(j + 1);
      // A pair with a face-down card in it scores nothing, so the score does not give away hidden
      // cards.
      if (!lower->faceUp() || !upper->faceUp()) continue;
      // The covering card is the first argument and the card beneath it the second. Nine, eight of
      // hearts and then a three of clubs scores 1 and marks the pile as not complete.
      if (rules::downInSuit(*upper, *lower))
        count += 1;
      else
        complete = false;
    }
    const CardPtr bottom = pile->bottomCard();
    const CardPtr top = pile->topCard();
    // The pair loop does not run for a pile of one card and leaves complete true; asking for a
    // King at the bottom and an Ace on top keeps such a pile from scoring.
    if (complete && bottom->faceUp() && bottom->value() == CardValueKing && top->faceUp() &&
        top->value() == CardValueAce)
      count += 1;
  }
  return count;
}

std::vector<CardPileView*> Scorpion::winAnimationPiles() { return tableau; }

// ---------------------------------------------------------------------------
// Moves

int Scorpion::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard;
}

void Scorpion::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (!clickAllowed()) return;
  // An empty stock ends the click here; past this point a move is counted and the sound played
  // whatever the deal gave.
  if (!in || !stockPile || in->pileType() != CardPileTypeStock || stockPile->cardPile()->cardCount() == 0) return;
  BusyScope busy;
  stockwaste::dealToPiles(*this, kStockPiles);
  countMove();
  sounds()->playDealSound();
  setHintText();
  // The score shown catches up with the dealt cards at the next move; but
  // cards that complete the last suits win at once, or the finished table
  // would wait for a move nobody needs to make.
  if (scoreCount() == winningScore) checkForWin();
}

bool Scorpion::canDragRun(CardPileView* from, int index) {
  (void)index;
  return from && from->pileType() == CardPileTypeTableau;
}

void Scorpion::tableauTest(CardPile* pile, CardPileView* dest) { markIfFitsOrKing(*this, pile, dest, rules::downInSuit); }

int Scorpion::undoSelectedMove() {
  // A stock click wrote one entry per card but counted a single move, so undoing all of them
  // answers 1.
  return stockwaste::undoDealToPiles(*this) ? 1 : GameWindowController::undoSelectedMove();
}

/*
 * Moves cards onto the waste from two sides: clickedCard sends a stock click to flipTopCard and
 * any other press to playCard. playCard asks the subclass hooks liftable and fitsOnWaste before it
 * moves the card. A drag may lift a liftable card, but canAcceptPile refuses every target. The
 * waste is the discard pile, so its count doubles as the score.
 */
#include "games/pyramid/GolfGame.h"

#include "games/pyramid/DiscardPileGames.h"
#include "games/shared/PileLayout.h"
#include "games/shared/StockWaste.h"
#include "settings/SoundManager.h"
#include "views/CardPileView.h"

void GolfGame::allocateMemory() {
  GameWindowController::allocateMemory();
  if (discardPile) {
    discardPile->setPileType(CardPileTypeFoundation);
    discardPile->setDrawOutline(false);
    setWasteOffsets();
  }
  if (stockPile) stockPile->setShowRecycle(false);
  thinStockWhileDealing = true;
}

void GolfGame::setWasteOffsets() {
  // animateCard reads this step back through getXOffset, so flights follow the fan of the card
  // size in use.
  if (discardPile) discardPile->setOffsetX(largeCards() ? 15 : 10, 0);
}

void GolfGame::didDeal(bool newDeal) {
  (void)newDeal;
  spreadStock(stockPile);
}

void GolfGame::openingMove() {
  flipTopCard(quietDeal);
  setHintText();
}

void GolfGame::setHintText() { stockwaste::showCount(*this); }

void GolfGame::flipTopCard(bool quiet) {
  BusyScope busy;
  // turnCards reports how many cards it turned, so an empty stock adds no move.
  if (stockwaste::turnCards(*this, 1, quiet) > 0) countMove();
}

// ---------------------------------------------------------------------------
// Moves

int GolfGame::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard;
}

void GolfGame::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (!clickAllowed() || !in) return;
  BusyScope busy;
  if (in == stockPile) {
    // Tested before flipTopCard so that a click on an empty stock does not reach stockWasClicked,
    // which would lock Golf's option.
    if (stockPile->cardPile()->cardCount() == 0) return;
    flipTopCard(false);
    stockWasClicked();
    setHintText();
    checkForWin();
    return;
  }
  playCard(in);
}

void GolfGame::playCard(CardPileView* in) {
  if (!discardPile || in == discardPile) return;
  CardPtr card = in->clickedCard();
  CardPtr top = discardPile->cardPile()->topCard();
  // An empty waste has no top card and takes nothing from the table; the stock turn in openingMove
  // is what gives play its first card to build on.
  if (!card || !top || !liftable(card, in) || !fitsOnWaste(*card, *top)) return;
  sounds()->playCardDownSound();
  placeMovedCard(card, in, discardPile, false);
  checkForWin();
}

bool GolfGame::draggedPile(CardPile* pile, CardPileView* from) {
  if (isWon || !pile || !from) return false;
  CardPtr card = from->clickedCard();
  if (!card || !liftable(card, from)) return false;
  // The card is added to the dragged pile but not taken out of its own pile here, and dragView is
  // set before startDrag runs.
  pile->addCard(card);
  dragView = from;
  startDrag(pile);
  return true;
}

void GolfGame::startDrag(CardPile* pile) {
  (void)pile;
  sounds()->playCardUpSound();
}

bool GolfGame::canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) {
  (void)pile;
  (void)from;
  (void)in;
  return false;
}

void GolfGame::acceptPile(CardPile* pile, CardPileView* in) {
  (void)pile;
  (void)in;
  checkForWin();
}

void GolfGame::animateCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay) {
  (void)autoPlay;
  if (!card || !to) return;
  const QRectF target = to->frame();
  // The moved card counts: it lands one step beyond the card it covers.
  const int n = to->cardPile()->cardCount();
  // With the waste at x = 100, a step of 10 and 4 cards counting the moved one, the flight ends at
  // x = 140.
  const QPointF end(target.x() + n * static_cast<double>(to->getXOffset()), target.y());
  flyImage(card->image(), startRectForCard(card, from), end, flightDuration());
}

// ---------------------------------------------------------------------------
// Score, win, undo

int GolfGame::scoreCount() { return discardpilegames::discardCount(*this); }

std::vector<CardPileView*> GolfGame::winAnimationPiles() { return discardpilegames::discardPileAlone(*this); }

int GolfGame::undoSelectedMove() {
  // None means that undoEntry took nothing back, so the base class gets its turn; any other result
  // is one move.
  if (stockwaste::undoEntry(*this) != stockwaste::Undone::None) return 1;
  return GameWindowController::undoSelectedMove();
}

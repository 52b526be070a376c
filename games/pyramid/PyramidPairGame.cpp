/*
 * Removes Kings by a click and matching pairs by a drag, moving the cards to the discard pile. A
 * drag starts in draggedPile, which records its source in dragView; smartDrag, tableauTest or
 * canMatchCard then marks a target view there, and for the pyramid also a target card. acceptPile
 * reads those marks, checks the pair once more and either moves both cards or puts the dragged one
 * back. The order of its history entries is what undoSelectedMove relies on to take back a whole
 * pair.
 */
#include "games/pyramid/PyramidPairGame.h"

#include <algorithm>

#include "cards/CardUndo.h"
#include "games/pyramid/PyramidBlock.h"
#include "games/pyramid/DiscardPileGames.h"
#include "settings/SoundManager.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"
#include "views/ViewGeometry.h"

void PyramidPairGame::windowDidLoad() {
  pyramidPile = outlet<PyramidPileView>("pyramidPile");
  GameWindowController::windowDidLoad();
}

void PyramidPairGame::allocateMemory() {
  GameWindowController::allocateMemory();
  pyramid::setUp(pyramidPile);
  if (discardPile) {
    discardPile->setPileType(CardPileTypeFoundation);
    discardPile->setDrawOutline(true);
    discardPile->setOffsetX(0, 0);
  }
}

// ---------------------------------------------------------------------------
// Availability and clicks

bool PyramidPairGame::isAvailable(const CardPtr& card, CardPileView* in) const {
  if (!card || !in || CardPile::isNilCard(card)) return false;
  // The flag is false for a card to be lifted; the partner tests pass true, under which a dragged
  // card still covers the cards it lay on.
  if (in == pyramidPile) return pyramid::slotOf(pyramidPile, card) >= 0 && !pyramidPile->isCardCovered(card, false);
  if (in->pileType() != CardPileTypeTableau) return false;
  return card->faceUp() && card == in->cardPile()->topCard();
}

int PyramidPairGame::delegateCapabilities() const {
  return GameWindowController::delegateCapabilities() | CardPileDelegateClickedCard | CardPileDelegateCanMatchCard;
}

void PyramidPairGame::clickedCard(const CardPtr& card, CardPileView* in) {
  (void)card;
  if (!clickAllowed() || !in) return;
  BusyScope busy;
  // Done on every accepted press, so that no slot stays marked from an earlier drag.
  if (pyramidPile) pyramidPile->clearDragIndex();
  const bool pyramidOrTableau = in == pyramidPile || in->pileType() == CardPileTypeTableau;
  // The pile's own record of the pressed card decides, not the argument.
  CardPtr pressed = in->clickedCard();
  if (!pyramidOrTableau) {
    pressAt(in);
    return;
  }
  if (!discardPile || !isAvailable(pressed, in) || pressed->value() != CardValueKing) return;
  placeMovedCard(pressed, in, discardPile, false);
  sounds()->asyncPlayAutoplaySound();
  checkForWin();
}

void PyramidPairGame::pressAt(CardPileView* in) { (void)in; }

// ---------------------------------------------------------------------------
// Drags

bool PyramidPairGame::draggedPile(CardPile* pile, CardPileView* from) {
  if (isWon || !pile || !from) return false;
  CardPtr card = from->clickedCard();
  if (!isAvailable(card, from)) return false;
  // Exactly one card is ever put into a drag, which is why the methods below may use the pile's
  // top or bottom card alike.
  pile->addCard(card);
  dragView = from;
  startDrag(pile);
  return true;
}

void PyramidPairGame::smartDrag(CardPile* pile) {
  CardPtr card = pile ? pile->bottomCard() : nullptr;
  if (!card || !dragView) return;
  if (pyramidPile) {
    const CardPile* places = pyramidPile->cardPile();
    // An emptied pyramid has no entries, so the loop starts at -1 and does not run. Otherwise it
    // goes from slot 27 up towards the peak, and the first match wins, ahead of every other pile.
    for (int i = std::min(pyramid::kSlots, places->cardCount()) - 1; i >= 0; --i) {
      CardPtr partner = places->cardAtIndex(i);
      if (!partner || CardPile::isNilCard(partner) || partner == card) continue;
      if (pyramidPile->isCardCovered(partner, true) || !pyramid::pairs(*card, *partner)) continue;
      dragView->setTargetView(pyramidPile);
      pyramidPile->setTargetCard(partner);
      return;
    }
  }
  offerDrag(pile, smartDragPiles(), &GameWindowController::tableauTest);
}

bool PyramidPairGame::canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) {
  (void)from;
  // The result is whether any target is marked, so a mark set earlier still counts when this test
  // adds none.
  if (pile && in && in->pileType() == CardPileTypeTableau) tableauTest(pile, in);
  return dragView && dragView->targetView();
}

void PyramidPairGame::tableauTest(CardPile* pile, CardPileView* dest) {
  // The drag's own pile is left out so that a card cannot pair within it, and the pyramid because
  // its partner is a chosen slot rather than a top card.
  if (!dragView || !pile || !dest || dest == dragView || dest == pyramidPile) return;
  CardPtr card = pile->bottomCard();
  CardPtr top = dest->cardPile()->topCard();
  if (card && top && top->faceUp() && pyramid::pairs(*card, *top)) dragView->setTargetView(dest);
}

bool PyramidPairGame::canMatchCard(CardPile* pile, CardPileView* from, PyramidPileView* in) {
  if (!pile || !from || !in || !dragView) return dragView && dragView->targetView();
  CardPtr card = pile->bottomCard();
  // The drag location is in table coordinates, while findCardAtPoint expects the pyramid's own.
  const QPointF point = views::convertPoint(from->getDraggingLocation(), in->table(), in);
  CardPtr partner = in->findCardAtPoint(point);
  if (card && partner && partner != card && pyramid::slotOf(in, partner) >= 0 && !in->isCardCovered(partner, true) &&
      pyramid::pairs(*card, *partner)) {
    dragView->setTargetView(in);
    in->setTargetCard(partner);
    return true;
  }
  return dragView->targetView() != nullptr;
}

void PyramidPairGame::returnDraggedCards(CardPile* pile) {
  if (!dragView) return;
  for (const CardPtr& card : pile->cards()) {
    // A pyramid card must return to its own slot: one with pos 20 goes back to index 20, whereas
    // appending it would break the match of index and slot. On other piles the card is added only
    // if it is no longer there, so it cannot appear twice.
    if (dragView == pyramidPile && card->pos() >= 0 && card->pos() < pyramidPile->cardPile()->cardCount())
      pyramidPile->cardPile()->setToCard(card, card->pos());
    else if (dragView->cardPile()->indexOfCard(card) < 0)
      dragView->cardPile()->addCard(card);
  }
  dragView->display();
}

void PyramidPairGame::acceptPile(CardPile* pile, CardPileView* in) {
  (void)in;
  CardPileView* target = dragView ? dragView->targetView() : nullptr;
  if (!target || !pile || !discardPile) return;
  BusyScope busy;
  CardPtr card = pile->topCard();
  // The partner as it is now: the pyramid's target card still in its slot,
  // or the target pile's top card.
  CardPtr partner;
  int partnerSlot = -1;
  if (target == pyramidPile) {
    partner = pyramidPile->targetCard();
    partnerSlot = pyramid::slotOf(pyramidPile, partner);
  } else {
    partner = target->cardPile()->topCard();
  }
  // The marks may be out of date by the time of the drop, so the pair is tested again before
  // anything changes. A pyramid partner that has left its slot has partnerSlot -1 and fails here.
  const bool sound = card && partner && partner != card && (target != pyramidPile || partnerSlot >= 0) &&
                     pyramid::pairs(*card, *partner);
  if (!sound) {
    returnDraggedCards(pile);
    return;
  }
  discardPile->cardPile()->insertCard(card, TOP_OF_PILE);
  // The dragged card is recorded before its partner, so undo, working backwards, returns the
  // partner first.
  undoList->addUndoCard(dragView, discardPile, card);
  if (target == pyramidPile) {
    // The slot becomes a placeholder instead of being removed, which would shift every later card
    // to a wrong index.
    pyramidPile->cardPile()->setToNil(partnerSlot);
  } else {
    target->cardPile()->dealTopCard();
  }
  discardPile->cardPile()->insertCard(partner, TOP_OF_PILE);
  undoList->addUndoCard(target, discardPile, partner);
  target->display();
  discardPile->display();
  sounds()->asyncPlayAutoplaySound();
  // Counted once for both cards, to match the single move that one undo step takes back.
  countMove();
  setHintText();
  checkForWin();
}

// ---------------------------------------------------------------------------
// Score, win, undo, saved game

int PyramidPairGame::scoreCount() { return discardpilegames::discardCount(*this); }

std::vector<CardPileView*> PyramidPairGame::winAnimationPiles() { return discardpilegames::discardPileAlone(*this); }

int PyramidPairGame::undoSelectedMove() {
  // A King alone; a pair, the partner first, then the dragged card.
  CardPile* cards = undoList->undoPile();
  CardPtr top = cards ? cards->topCard() : nullptr;
  // Read before undoPlainEntry, which changes the selected entry. A pair never holds a King, as no
  // card value could bring it to the required sum, so a King on top marks a single-entry move
  // unless it came from the stock.
  const bool king = top && top->value() == CardValueKing && undoList->sourceView() != stockPile;
  undoPlainEntry();
  // The second entry is the dragged card's; canUndo guards against a history that has already run
  // out.
  if (!king && undoList->canUndo()) undoPlainEntry();
  return 1;
}

CardPileView* PyramidPairGame::viewWithTag(int tag) {
  if (pyramidPile && pyramidPile->tag() == tag) return pyramidPile;
  return GameWindowController::viewWithTag(tag);
}

/*
 * Tests whether all cards on a list of piles show one face, skipping null views and accepting
 * empty piles.
 */
#include "games/queenofitaly/QueenofItalyFamily.h"

#include "views/CardPileView.h"

namespace family {

bool allCards(const std::vector<CardPileView*>& views, bool faceUp) {
  for (const CardPileView* view : views) {
    if (!view) continue;
    for (const CardPtr& card : view->cardPile()->cards())
      if (card->faceUp() != faceUp) return false;
  }
  return true;
}

}  // namespace family

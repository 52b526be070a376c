/*
 * Sets fans and visibility from the card size that Card reports at the time of the call, so they
 * have to be applied again for a window with another size.
 */
#include "games/shared/PileLayout.h"

#include "cards/Card.h"
#include "views/CardPileView.h"

bool largeCards() { return Card::getCardSize() != CardSizeSmall; }

float sidewaysFanStep() { return largeCards() ? 18 : 12; }

void spreadStock(CardPileView* stock) {
  if (!stock) return;
  if (largeCards())
    stock->setOffsetX(1.0f, 0.5f);
  else
    stock->setOffsetX(0.5f, 0.25f);
}

void hideDeckHolder(CardPileView* stock) {
  if (stock) stock->setMaxVisibleCards(0);
}

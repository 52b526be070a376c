/*
 * Serves the discard-pile games with helpers that keep no state; each meets a missing pile by
 * doing nothing or by returning zero or an empty list, so callers need no test of their own.
 */
#include "games/pyramid/DiscardPileGames.h"

#include "cards/Card.h"
#include "framework/GameWindowController.h"
#include "views/CardPileView.h"

namespace discardpilegames {

void setStockOffsets(CardPileView* stock) {
  if (!stock) return;
  if (Card::getCardSize() != CardSizeSmall)
    stock->setOffsetX(1.0f, 0.5f);
  else
    stock->setOffsetX(0.5f, 0.25f);
}

int discardCount(const GameWindowController& game) {
  return game.discardPile ? game.discardPile->cardPile()->cardCount() : 0;
}

std::vector<CardPileView*> discardPileAlone(const GameWindowController& game) {
  if (!game.discardPile) return {};
  return {game.discardPile};
}

}  // namespace discardpilegames

/*
 * Reads the game's discardPile for its count and for the win animation, giving zero or an empty
 * list when there is none.
 */
#include "games/pyramid/DiscardPileGames.h"

#include "framework/GameWindowController.h"
#include "views/CardPileView.h"

namespace discardpilegames {

int discardCount(const GameWindowController& game) {
  return game.discardPile ? game.discardPile->cardPile()->cardCount() : 0;
}

std::vector<CardPileView*> discardPileAlone(const GameWindowController& game) {
  if (!game.discardPile) return {};
  return {game.discardPile};
}

}  // namespace discardpilegames

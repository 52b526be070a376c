/*
 * Tests whole tables after a saved game is read and answers at the first card or pile that breaks
 * the rule, changing nothing. Empty piles and missing views pass each test.
 */
#include "games/shared/RestoreChecks.h"

#include "cards/CardPile.h"
#include "games/shared/GameRules.h"
#include "views/CardPileView.h"

namespace savedtable {

bool allCards(const std::vector<CardPileView*>& views, bool faceUp) {
  for (const CardPileView* view : views) {
    if (!view) continue;
    for (const CardPtr& card : view->cardPile()->cards())
      if (card->faceUp() != faceUp) return false;
  }
  return true;
}

bool noneHoldsMore(const std::vector<CardPileView*>& views, int limit) {
  for (const CardPileView* view : views)
    if (view && view->cardPile()->cardCount() > limit) return false;
  return true;
}

bool builtUpFromAces(const std::vector<CardPileView*>& views) {
  for (const CardPileView* view : views) {
    if (!view) continue;
    const CardPile* pile = view->cardPile();
    for (int i = 0; i < pile->cardCount(); ++i) {
      const Card& card = *pile->cardAtIndex(i);
      // The bottom card is tested alone, so index -1 is never asked for. Ace, 2, 3 of one suit
      // pass; a pile that starts with a 2 fails at once. Since upInSuit does not wrap, nothing can
      // follow a King.
      if (i == 0 ? card.value() != CardValueAce : !rules::upInSuit(card, *pile->cardAtIndex(i - 1))) return false;
    }
  }
  return true;
}

}  // namespace savedtable

/*
 * Writes a reserve pile as its tag, its card count and a tag and face for each card, and reads it
 * back in that same order, stopping with false at the first bad value.
 */
#include "games/shared/ReserveBlock.h"

#include <algorithm>

#include "cards/CardPile.h"
#include "framework/SavedGameFile.h"
#include "views/CardPileView.h"

namespace reserveblock {

void write(SaveWriter& file, CardPileView* view, int tag) {
  view->setTag(tag);
  file.field(tag);
  file.line(view->cardPile()->cardCount());
  for (const CardPtr& card : view->cardPile()->cards()) {
    file.field(card->tag());
    file.line(card->faceUp() ? 1 : 0);
  }
}

bool read(SaveReader& file, CardPileView* view, const CardPile& redealPile, int maxCards) {
  int tag = 0;
  int count = 0;
  if (!file.readPileTag(tag)) return false;
  view->setTag(tag);
  // The count is held to both limits: with maxCards 11 and 5 cards still unplaced, a count of 6
  // fails.
  if (!file.readInt(count, 0, std::min(maxCards, file.unplacedCards()))) return false;
  for (int i = 0; i < count; ++i) {
    int cardTag = 0;
    bool faceUp = false;
    // placeCard refuses a card that is not in the decks or lies on a pile
    // already.
    if (!file.readInt(cardTag) || !file.placeCard(cardTag) || !file.readFlag(faceUp)) return false;
    CardPtr card = redealPile.cardWithTag(cardTag);
    if (!card) return false;
    card->setFaceUp(faceUp);
    view->cardPile()->addCard(card);
  }
  return true;
}

}  // namespace reserveblock

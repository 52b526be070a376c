#pragma once
// An extra pile of a game's saved block, as Canfield's and Queen of Italy's
// reserves are kept: "%d " pile tag, "%d\n" card count, then per card, bottom
// first, "%d " card tag and "%d\n" face-up flag (0/1).
class CardPile;
class CardPileView;
class SaveReader;
class SaveWriter;

namespace reserveblock {

// Writes the view's cards under `tag`, which the view takes (so that undo
// entries naming it can be read back).
void write(SaveWriter& file, CardPileView* view, int tag);

// Reads the block back onto the empty view, strictly: the pile tag must come
// next, the count lie within 0..maxCards and the cards not yet placed, every
// card be a card of redealPile placed nowhere else, every flag 0 or 1.
bool read(SaveReader& file, CardPileView* view, const CardPile& redealPile, int maxCards);

}  // namespace reserveblock

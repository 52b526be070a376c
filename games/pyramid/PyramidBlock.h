#pragma once
// What the three pyramid games (Pyramid, Giza, Pyramid Golf) share about the
// pyramid itself: the pile view class of their layouts, its set-up, the deal
// of its 28 slots, and its record in the saved game.
//
// The pyramid record, inside a game's own block of the saved game:
//   "%d " the pyramid's pile tag, "%d\n" the slot count (28),
//   then one line per slot, slot 0 to slot 27: "-1" for an empty slot, else
//   the card line "%d " card tag, "%d " face-up flag, "%d\n" pos.
// Reading is strict: a count other than 28, a card that is not of the deck
// or lies on another pile already, a face-down card, or a pos other than the
// slot of its line makes the restore fail. Nothing is ever read or written
// outside the 28 slots.
#include "cards/Card.h"

class CardPile;
class CardPileView;
class GameWindowController;
class PyramidPileView;
class SaveReader;
class SaveWriter;

namespace pyramid {

// The number of slots of the pyramid and its rows.
inline constexpr int kSlots = 28;
inline constexpr int kRows = 7;

// Lets window layouts hold a "PyramidPileView" (once; later calls do nothing).
void registerLayoutClass();

// The pyramid's settings: no outline, the pyramid pile type, the row gaps
// (8, -15), then the seven rows, which size the view.
void setUp(PyramidPileView* pyramid);

// Two cards that pair: their ranks add up to thirteen (values to 11). A King
// pairs with nothing.
inline bool pairs(const Card& a, const Card& b) { return a.value() + b.value() == 11; }

// The first 28 cards of the game's stock, face up, into slots 0 to 27 (each
// card's pos its slot). Animated: the deal sound before the first card of
// each row and once after the last, each card flown from the stock towards
// its row at the autoplay speed.
void deal(GameWindowController& game, PyramidPileView* pyramid, bool animate);

// Empties the pyramid: no slots at all until the next deal.
void empty(PyramidPileView* pyramid);

// The slot a card lies in, or -1.
int slotOf(const PyramidPileView* pyramid, const CardPtr& card);

// The pyramid record with the given pile tag (the view is given it first).
void write(SaveWriter& file, PyramidPileView* pyramid, int tag);
// Reads the record back into the pyramid, each card the very object of
// redealPile with its tag. False for any fault (see above).
bool read(SaveReader& file, PyramidPileView* pyramid, const CardPile& redealPile);

}  // namespace pyramid

#pragma once
// Turning cards from a stock onto a waste and recycling the waste, with their
// undo entries and the stock count text: the stock mechanics of every game
// with a stock and a waste (the game's stockPile and discardPile); and the
// stock dealt onto the tableau piles, with its undo.
class GameWindowController;

namespace stockwaste {

// Turns up to `count` cards face up from the stock onto the waste (what the
// stock holds when it has fewer); the last card of a full turn flies when
// animation is on, onto the place where the waste draws it. One undo entry
// for the cards turned, the stock sound, both piles redrawn; quiet: the
// entry alone, no flight, redraw or sound (the turn that ends a quiet
// deal). Answers the number of cards turned; counting the move is the
// caller's.
int turnCards(GameWindowController& game, int count, bool quiet = false);

// The waste turned over onto the stock, face down, so that the card that lay
// at the bottom of the waste is the next one turned; one undo entry (an
// empty one for an empty waste, so the click still has its step to undo).
// False when the waste held no card.
bool recycle(GameWindowController& game);

// The undo of the history's selected entry (after prepareForUndo) when it is
// a turn or a recycle: the turned cards go back face down onto the stock, the
// first turned on top; a recycle's cards go back face up onto the waste in
// their order. Both piles redrawn and the entry finished.
enum class Undone { None, Turn, Recycle };
Undone undoEntry(GameWindowController& game);

// A stock deal of one card onto each of the first `piles` tableau piles,
// from the first pile on, until the stock runs out: each card face up onto
// its pile, recorded as an entry of its own, flown from the stock when
// animation is on; each pile and the stock redrawn. Answers the number of
// cards dealt; counting the move and its sound are the caller's.
int dealToPiles(GameWindowController& game, int piles);

// The undo of a stock deal of one card onto each of several tableau piles
// from the first pile on, each card recorded as an entry of its own, when
// the history's selected entry (after prepareForUndo) is one of them: the
// deal's entries go back, the last dealt first and face down, until the card
// of the first pile is back on the stock. False (nothing undone) when the
// selected entry is no card dealt from the stock.
bool undoDealToPiles(GameWindowController& game);

// The stock's card count in its tool tip and, when the window has a stock
// label (stockField), as "Stock: %i" in it; answers the count (0 without a
// stock).
int showCount(GameWindowController& game);

}  // namespace stockwaste

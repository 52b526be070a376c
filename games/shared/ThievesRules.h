#pragma once
// What Forty Thieves and Indian Patience share: the table of ten tableau
// piles, eight foundations, a stock turned one card at a time onto a waste
// fanned to the right (once through), one card moving at a time, and cards
// sent to the foundations by a double click or by autoplay.
//
// The functions work on the game's standard piles (stockPile, discardPile,
// tableau, foundation) and skip every step whose pile the layout lacks.
#include "cards/Card.h"

class CardPile;
class CardPileView;
class GameWindowController;

namespace thieves {

// The waste's fan and the stock's offsets by the card size in use; the stock
// shows no recycle mark (there is no redeal).
void setUpStockAndWaste(GameWindowController& game);

// The stock click's move: the stock's top card turned face up onto the
// waste, flown there when animation is on (it lands on the place where the
// waste then draws it), one counted move, one undo entry, both piles redrawn
// and the stock sound. The card, or nullptr (and nothing done) when the
// stock is empty or the game has no stock or waste.
CardPtr turnStockCard(GameWindowController& game);

// A flight of a card that already lies on `to` onto the very place where
// `to` draws it (fans and squeezing included).
void flyOntoPile(GameWindowController& game, const CardPtr& card, CardPileView* from, CardPileView* to);

// The drag source test: only the face-up top card of a tableau pile or of
// the waste, never while the game is won.
bool mayDragFrom(const GameWindowController& game, CardPileView* from);

// The foundation a double click sends the card to: an Ace to the first empty
// one, any other card to the first whose top card is of its suit and one
// lower; nullptr when none takes it.
CardPileView* foundationForClick(const GameWindowController& game, const Card& card);

// The click move onto a foundation: the card appended there and taken off
// its source, flown at the autoplay speed, the autoplay sound, one counted
// move and one undo entry. No win test (the caller's).
void moveToFoundation(GameWindowController& game, const CardPtr& card, CardPileView* from, CardPileView* to);

// One autoplay scan: the waste's top card, then each face-up tableau top in
// turn, offered through the game's doubleClickedCard: an Ace once, any other
// card once for every foundation it fits (after it has moved the later
// offers find it gone).
void autoplayScan(GameWindowController& game);

}  // namespace thieves

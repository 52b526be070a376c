#pragma once
// The rules the games of several families share: the common building rules
// and the "mark the target if the move is legal" step of every drop test.
#include "cards/Card.h"
#include "cards/CardPile.h"

class CardPileView;
class GameWindowController;

namespace rules {

// card goes on top: one rank lower and of the other colour.
bool downAlternate(const Card& card, const Card& top);
// card goes on top: one rank lower in the same suit.
bool downInSuit(const Card& card, const Card& top);
// card goes on top: one rank lower, whatever the suit.
bool downAnySuit(const Card& card, const Card& top);
// card goes on top of a foundation: one rank higher in the same suit.
bool upInSuit(const Card& card, const Card& top);

// The cards of pile from index `from` to the top each sit on the card below
// them by `fits` (a single card is a run). False for an index outside the
// pile.
using Fits = bool (*)(const Card& card, const Card& top);
bool isRun(const CardPile& pile, int from, Fits fits);

}  // namespace rules

// The last step of every drop test: marks dest as the drag's target when the
// move is legal and dest is not the pile the drag came from.
void markIfLegal(GameWindowController& game, CardPileView* dest, bool legal);
// The drop test of a tableau built down by `fits` where only a King, or a
// group led by one, fills an empty pile: marks dest when the bottom card of
// the dragged pile fits dest's top card, or is a King and dest is empty.
void markIfFitsOrKing(GameWindowController& game, const CardPile* pile, CardPileView* dest, rules::Fits fits);

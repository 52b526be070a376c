#pragma once
// What the games of several families share: the common building rules, the
// "mark the target if the move is legal" step of every drop test, finding the
// foundation that takes a card, and writing one game option to the settings
// file the moment it changes.
#include <vector>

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
// The standard foundation: an Ace on an empty pile, else the next card of
// the top card's suit.
bool takesOnFoundation(const CardPile& foundation, const Card& card);

// The cards of pile from index `from` to the top each sit on the card below
// them by `fits` (a single card is a run). False for an index outside the
// pile.
using Fits = bool (*)(const Card& card, const Card& top);
bool isRun(const CardPile& pile, int from, Fits fits);

}  // namespace rules

// The last step of every drop test: marks dest as the drag's target when the
// move is legal and dest is not the pile the drag came from.
void markIfLegal(GameWindowController& game, CardPileView* dest, bool legal);

// The first of the foundations that takes the card by the standard rule, or
// nullptr.
CardPileView* foundationFor(const std::vector<CardPileView*>& foundations, const Card& card);

// Writes one option into the game's own section of the settings file now.
void writeGameOption(const GameWindowController& game, const char* key, bool value);
void writeGameOption(const GameWindowController& game, const char* key, int value);

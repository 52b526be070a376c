#pragma once
// What the games of several families share: the common building rules, the
// "mark the target if the move is legal" step of every drop test, the card
// size of the open window with the fans that follow it, the stock of the
// games dealt out whole, the checks a restore makes of a table no deal can
// reach, and writing one game option to the settings file the moment it
// changes.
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

// The card size of the open window: true when its layout and its card
// images were made for large cards. A size chosen in Options waits for the
// next opening, so a game lays out its piles by this answer, never by the
// size the settings hold.
bool largeCards();
// The step between the cards of a pile fanned to the right: 18 with large
// cards, 12 with small ones.
float sidewaysFanStep();
// The stock's fan once a deal is out: (0.5, 0.25), or (1.0, 0.5) with large
// cards.
void spreadStock(CardPileView* stock);
// A moved card's flight (animateCard's) onto a pile fanned to the right: it
// ends where the pile draws its top card, the card itself, which the pile
// already holds (flyOntoPile, at the speed of a moved card).
void flyOntoSidewaysFan(GameWindowController& game, const CardPtr& card, CardPileView* from, CardPileView* to,
                        bool autoPlay);

// The stock of a game that deals its decks out whole: it only holds them
// while they are dealt and never shows a card.
void hideDeckHolder(CardPileView* stock);

// What a restore checks of a table that no deal of the game can reach (a
// missing view is passed over).
namespace savedtable {

// Every card on these piles lies with that face.
bool allCards(const std::vector<CardPileView*>& views, bool faceUp);
// None of these piles holds more than `limit` cards.
bool noneHoldsMore(const std::vector<CardPileView*>& views, int limit);
// Each of these piles is built up in suit from an Ace at its bottom.
bool builtUpFromAces(const std::vector<CardPileView*>& views);

}  // namespace savedtable

// Writes one option into the game's own section of the settings file now.
void writeGameOption(const GameWindowController& game, const char* key, bool value);
void writeGameOption(const GameWindowController& game, const char* key, int value);

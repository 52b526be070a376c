#pragma once
// What the games that play every card onto the discard pile share (Pyramid,
// Giza, Pyramid Golf, Golf and Aces Up): the discard pile as the count that
// scores and as the one pile the win animation throws.
#include <vector>

class CardPileView;
class GameWindowController;

namespace discardpilegames {

// The cards on the game's discard pile.
int discardCount(const GameWindowController& game);
// The discard pile alone (empty without one).
std::vector<CardPileView*> discardPileAlone(const GameWindowController& game);

}  // namespace discardpilegames

#pragma once
// What the games that play every card onto the discard pile share (Pyramid,
// Giza, Pyramid Golf, Golf and Aces Up): the discard pile as the count that
// scores and as the one pile the win animation throws, and the stock's fan
// once a deal has filled the table.
#include <vector>

class CardPileView;
class GameWindowController;

namespace discardpilegames {

// The stock fans by (0.5, 0.25), or (1.0, 0.5) with large cards: the size
// the open window was laid out for (a size chosen in Options waits for the
// next opening).
void setStockOffsets(CardPileView* stock);

// The cards on the game's discard pile.
int discardCount(const GameWindowController& game);
// The discard pile alone (empty without one).
std::vector<CardPileView*> discardPileAlone(const GameWindowController& game);

}  // namespace discardpilegames

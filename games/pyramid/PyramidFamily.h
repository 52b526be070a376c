#pragma once
// What every game of this family shares beyond the pyramid: the stock's fan
// once a deal has filled its piles, and the discard pile as the count that
// scores and the one pile the win animation throws.
#include <vector>

class CardPileView;
class GameWindowController;

namespace pyramidfamily {

// While a deal fills and empties the stock it fans by (0.25, 0.1).
void setDealingStockOffsets(CardPileView* stock);
// Afterwards by (0.5, 0.25), or (1.0, 0.5) with large cards: the size the
// open window was laid out for (a size chosen in Options waits for the next
// opening).
void setStockOffsets(CardPileView* stock);

// The cards on the game's discard pile.
int discardCount(const GameWindowController& game);
// The discard pile alone (empty without one).
std::vector<CardPileView*> discardPileAlone(const GameWindowController& game);

}  // namespace pyramidfamily

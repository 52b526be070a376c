#pragma once
// What the four games of this family check alike.
#include <vector>

class CardPileView;

namespace family {

// Every card on these piles lies with that face (a saved game read back
// must not leave a card face down that nothing in the game can turn up).
bool allCards(const std::vector<CardPileView*>& views, bool faceUp);

}  // namespace family

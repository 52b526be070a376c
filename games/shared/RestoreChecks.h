#pragma once
// What a restore checks of a table that no deal of the game can reach (a
// missing view is passed over).
#include <vector>

class CardPileView;

namespace savedtable {

// Every card on these piles lies with that face.
bool allCards(const std::vector<CardPileView*>& views, bool faceUp);
// None of these piles holds more than `limit` cards.
bool noneHoldsMore(const std::vector<CardPileView*>& views, int limit);
// Each of these piles is built up in suit from an Ace at its bottom.
bool builtUpFromAces(const std::vector<CardPileView*>& views);

}  // namespace savedtable

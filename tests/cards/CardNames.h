#pragma once
// Readable card names for the card model's tests ("Nine of Spades").
#include <string>
#include <vector>

#include "cards/CardPile.h"

namespace cardtest {

inline std::string cardName(const Card& card) {
  static const char* const values[13] = {"Ace", "Two", "Three", "Four", "Five", "Six", "Seven",
                                         "Eight", "Nine", "Ten", "Jack", "Queen", "King"};
  static const char* const suits[4] = {"Clubs", "Diamonds", "Hearts", "Spades"};
  if (card.value() < 0 || card.value() > 12 || card.suit() < 0 || card.suit() > 3) return "?";
  return std::string(values[card.value()]) + " of " + suits[card.suit()];
}

// The names of the top n cards, from the top down.
inline std::vector<std::string> topNames(const CardPile& pile, int n) {
  std::vector<std::string> names;
  for (int i = pile.cardCount() - 1; i >= 0 && static_cast<int>(names.size()) < n; --i)
    names.push_back(cardName(*pile.cardAtIndex(i)));
  return names;
}

}  // namespace cardtest

#pragma once
// Double Scorpion: Scorpion with two decks on ten piles. All 104 cards are
// dealt at once: ten rows of ten, the first four cards of the five leftmost
// piles face down, then one more face-up card on each of piles 1 to 4; the
// stock only holds the decks while they are dealt and never shows a card.
// The rules, the score and the win are Scorpion's, over ten piles: the game
// is won at 104, each of the eight suits on a pile of its own from King down
// to Ace.
#include "games/spider/Scorpion.h"

class DoubleScorpion : public Scorpion {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;
  // Ten piles; the stock shows no card.
  void allocateMemory() override;
  void addDecks(CardPile& pile) override;
  void dealCards(bool animate) override;
  // Nothing left in the stock to fan out, nothing to count in its tip.
  void didDeal(bool newDeal) override;
  void didRestoreGame() override;
  void setHintText() override;
};

#pragma once
// Sea Towers: ten columns of five cards, four free cells of which the second
// and third start with a card, four foundations built up in suit from the
// Ace. Columns build down in suit; only a King, with the cards on it, goes
// into an empty column; a run moves only as far as the empty free cells
// allow (empty columns do not lengthen it): up to E + 1 cards with E empty
// free cells. Every deal is shuffled with the 64-bit generator; the deck
// waits hidden on the first foundation while the deal runs.
#include "games/freecell/FreeCell.h"

class SeaTowers : public FreeCell {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;
  CardPileView* dealHolder() override;
  // Five passes over the ten columns, then free cells 2 and 3.
  std::vector<CardPileView*> dealPlan() override;
};

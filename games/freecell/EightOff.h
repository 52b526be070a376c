#pragma once
// Eight Off: eight columns of six cards, eight free cells of which the first
// four start with a card, four foundations built up in suit from the Ace.
// Columns build down in suit; only a King-led run goes into an empty column;
// a run moves only as far as the empty free cells allow (empty columns do not
// lengthen it): up to E + 1 cards with E empty free cells. Deals up to 32,000
// are shuffled with the 32-bit generator, higher ones with the 64-bit one.
#include "games/freecell/FreeCell.h"

class EightOff : public FreeCell {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;
  // Six passes over the columns, then free cells 4, 3 and 2; the last card
  // stays in free cell 1, where the deck waited, face up.
  std::vector<CardPileView*> dealPlan() override;
};

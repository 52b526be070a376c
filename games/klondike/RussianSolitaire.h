#pragma once
// Russian Solitaire: Yukon building down in suit. The layout, the deal, the
// drags (any face-up card with everything above it), the foundations, the
// double click, autoplay, the win and undo are Yukon's; only the card at the
// bottom of a moved group must be one rank lower than the card it goes on,
// and of the same suit.
#include "games/klondike/Yukon.h"

class RussianSolitaire : public Yukon {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;
  // One rank lower in the same suit; a King on an empty pile.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
};

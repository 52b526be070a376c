#pragma once
// Scorpion II: Scorpion with face-down cards in the three leftmost piles
// only (three under four face-up cards each, 9 in all). Everything else is
// Scorpion's, window layouts included; its statistics and saved game go by
// its own name, "Scorpion II".
#include "games/spider/Scorpion.h"

class Scorpion2 : public Scorpion {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;
  // The window keeps the title "Scorpion II" on Scorpion's layout.
  void deal(bool newDeal, bool firstDeal) override;
  // Seven rows of seven, face down in the first three rows of piles 1 to 3.
  void dealCards(bool animate) override;
};

#pragma once
// Double Yukon: Yukon with two decks, ten tableau piles and eight
// foundations. The rules, autoplay, win and undo are Yukon's, applied to 104
// cards; the foundations have no fixed suits, each is begun by whichever Ace
// reaches it first.
#include "games/klondike/Yukon.h"

class DoubleYukon : public Yukon {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;
  // Two decks, tags 0-103 (the deal and the restore of a saved game).
  void addDecks(CardPile& pile) override;
  // The triangle of ten rows, then five face-up rows over every pile, the
  // last of them leaving out the first pile.
  void dealCards(bool animate) override;
};

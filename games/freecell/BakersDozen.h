#pragma once
// Baker's Dozen: one deck; thirteen piles of four face-up cards, every King
// put at the bottom of its pile as it is dealt; four foundations built up in
// suit from the Ace; piles built down regardless of suit one card at a time;
// an emptied pile never takes a card again. There is no stock to play from
// (the stock view only holds the deck while it is dealt and never shows).
//
// Option: "Autoplay" (off) in the section "Baker's Dozen".
#include "games/freecell/FortyThieves.h"

class BakersDozen : public FortyThieves {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;

  void allocateMemory() override;
  // Four rows over the thirteen piles; a King goes under the pile's cards.
  void dealCards(bool animate) override;
  // No stock count to show.
  void setHintText() override {}
  // One rank lower, whatever the suit; never onto an empty pile.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // A lone Ace to the foundations; piles showing the card's suit one rank
  // higher; any pile that takes it; the foundations.
  void smartDrag(CardPile* pile) override;
};

#pragma once
// Simple Simon: one deck dealt face up onto ten piles of 8, 8, 8, 7, 6, 5, 4,
// 3, 2 and 1 cards; nothing is left in the stock, which never shows a card.
// A card or group goes onto any card one rank higher whatever its suit, and
// an empty pile takes any card or group; but only a group of one suit in
// descending order may be picked up. Won as Scorpion is, with each suit on a
// pile of its own from King down to Ace (52 points, six piles left empty).
//
// It opens Double Scorpion's window layouts under its own title.
#include "games/spider/Scorpion.h"

class SimpleSimon : public Scorpion {
  Q_OBJECT

 public:
  // Double Scorpion's layout, titled "Simple Simon".
  GameWindowController* initFrom(GameHost* host) override;
  // Ten piles; the stock shows no card.
  void allocateMemory() override;
  // The staircase, every card face up.
  void dealCards(bool animate) override;
  // The stock stays as it is: nothing is left in it.
  void didDeal(bool newDeal) override;
  void setHintText() override;

  // ---- Moves ----
  // A group moves only when it is one suit in descending order.
  bool canDragRun(CardPileView* from, int index) override;
  // Same suit one rank higher, then any suit one rank higher, then an empty
  // pile; the leftmost of the first kind found.
  void smartDrag(CardPile* pile) override;
  // One rank lower whatever the suit; anything onto an empty pile.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // Every card lies face up: a drop turns no card, not even one a saved
  // game left face down.
  void autoFlip(CardPileView* view) override { (void)view; }
};

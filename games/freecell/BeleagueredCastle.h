#pragma once
// Beleaguered Castle: one deck; the four Aces start on the foundations, the
// other 48 cards lie face up in eight rows of six fanned to the right. Rows
// build down regardless of suit one card at a time, any card goes into an
// empty row, and there is no stock to play from (the stock view only holds
// the deck while it is dealt and never shows).
//
// Option: "Autoplay" (off) in the section "Beleaguered Castle".
#include "games/freecell/FortyThieves.h"

class BeleagueredCastle : public FortyThieves {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;

  void allocateMemory() override;
  // The Aces to the foundations in the order they lie in the shuffled deck
  // (bottom first), then six rows over the eight rows.
  void dealCards(bool animate) override;
  // A click move's flight ends on the place of the destination's top card
  // in a horizontal fan.
  void animateCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay) override;
  // Down regardless of suit; any card on an empty row.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  bool winAnimationAtBottom() const override { return false; }
  // The rows keep their fans after the options dialog.
  void respaceTableau() override {}
};

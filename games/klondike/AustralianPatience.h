#pragma once
// Australian Patience: four rows of seven cards are dealt face up onto seven
// tableau piles; the 24 cards left form a stock turned onto the waste one
// card at a time and never recycled. The tableau builds down in suit; any
// tableau card moves together with every card above it, whatever their
// order; only a King-led group fills an empty pile. The foundations build up
// in suit from the Ace.
//
// Everything else is Klondike's: the Autoplay option (section "Australian
// Patience"; there is no Draw option), the foundation rule, double clicks,
// the automatic moves, the score, emptying, New Game and Restart, the keys
// and the saved game's own block (the stock-clicked flag, which this game
// leaves at 0).
//
// Statistics go to "Australian Patience" only, never to a Klondike draw-count
// section.
#include <QString>

#include "games/klondike/Klondike.h"

class AustralianPatience : public Klondike {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;

  // ---- Window set-up, deal ----
  // The new-game confirmation threshold, then Klondike's set-up.
  void windowDidLoad() override;
  // No Draw option: every stock click turns one card.
  void readOptions() override;
  // Klondike's piles; the empty stock never shows the recycle mark.
  void allocateMemory() override;
  // Four face-up rows over the seven piles.
  void dealCards(bool animate) override;
  // The stock's fan and the one-card waste.
  void didDeal(bool newDeal) override;
  // By the window's card size: (1.0, 0.25) small, (1.5, 0.5) large; after
  // a deal, and after a restore through Klondike's.
  void setStockOffsets() override;
  // The stock's count in its tool tip and in stockField.
  void setHintText() override;

  // ---- Moves ----
  // One card from the stock onto the waste; an empty stock does nothing.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // From a tableau pile the pressed card and everything above it, whatever
  // their order; elsewhere the top card alone.
  bool canDragRun(CardPileView* from, int index) override;
  // One rank lower in the same suit; a King on an empty pile.
  void tableauTest(CardPile* pile, CardPileView* dest) override;

  // ---- Statistics, help ----
  // No variant: everything is recorded and shown in "Australian Patience".
  QString variantSection() const override;
};

class GameHost;

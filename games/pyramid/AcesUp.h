#pragma once
// Aces Up: one deck on four piles. The deal lays one card face up on each
// pile; a stock click lays one more on each of the four. A pile's top card
// is discarded by a click while another pile shows a higher card of its suit
// or that suit's Ace (Aces rank high and are never discarded). A top card may
// be dragged onto an empty pile only. The stock is dealt once. The win is
// the 48 cards other than the Aces on the discard pile. No options.
// Statistics in section "Aces Up". No saved block of its own.
#include <vector>

#include "framework/GameWindowController.h"

class AcesUp : public GameWindowController {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;

  void allocateMemory() override;
  void didRestoreGame() override;
  void dealCards(bool animate) override;
  void didDeal(bool newDeal) override;
  // The stock's count in its tool tip and in stockField.
  void setHintText() override;

  // ---- Moves ----
  int delegateCapabilities() const override;
  // The stock deals a card to each pile; a pile's top card is discarded when
  // a higher card of its suit shows.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // A pile's face-up top card alone.
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  // The leftmost empty pile.
  void smartDrag(CardPile* pile) override;
  // The piles only; true while a target is marked.
  bool canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) override;
  // Only an empty pile takes a card.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // The pile whose top card outranks card in its suit, or nullptr.
  CardPileView* higherCardOfSuit(const CardPtr& card, const CardPileView* besides) const;

  // ---- Score, win, undo ----
  int scoreCount() override;
  std::vector<CardPileView*> winAnimationPiles() override;
  // A stock click's four cards go back together.
  int undoSelectedMove() override;
};

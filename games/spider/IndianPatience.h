#pragma once
// Indian Patience: two decks on the Forty Thieves table (ten tableau piles,
// eight foundations built up in suit from the Ace, a stock turned one card at
// a time onto a waste, once through), with four differences: each pile is
// dealt three deep, its bottom card face down and protected; the tableau
// builds down in any other suit; a pile that becomes empty is refilled at
// once with three stock cards; and one undo takes a refill back together
// with the move that caused it.
//
// Protection: while the stock holds a card, the bottom card of every
// non-empty pile is its protected card; it lies face down while other cards
// cover it and face up when alone. A protected card takes no tableau card and
// goes onto no non-empty pile; once face up it may go to a foundation. With
// the stock empty nothing is protected, and a face-down bottom card turns up
// when it becomes its pile's top card.
//
// Option: "Autoplay" (off) in the section "Indian Patience". Statistics go to
// "Indian Patience". No extra saved state: the protection is derived from the
// piles after a restore.
#include <array>

#include "games/shared/ThievesGame.h"

class IndianPatience : public ThievesGame {
  Q_OBJECT

 public:
  static constexpr int kPiles = 10;
  static constexpr int kRefillCards = 3;

  // The protected card of each tableau pile, in pile order, or nullptr. The
  // entries are shared references: a card named here stays alive while it is
  // named, so no card of a later deal can ever be taken for it.
  std::array<CardPtr, kPiles> protectedCards{};

  GameWindowController* initFrom(GameHost* host) override;

  // ---- Window set-up and the deal ----
  // Three rows over the ten piles: the first face down and protected.
  void dealCards(bool animate) override;
  // The protection rebuilt from the restored piles.
  void didRestoreGame() override;

  // ---- Protection and refills ----
  // Every non-empty pile's bottom card becomes its protected card; a covered
  // one goes face down while the stock holds cards, a lone one face up; with
  // the stock empty no card stays protected.
  void checkForProtectedFlip();
  // Each empty pile, while the stock holds cards, takes up to three of them
  // (the first face down and protected; a single card face up), one undo
  // entry and one counted move per pile.
  void dealToEmptySpace();
  bool isProtected(const CardPtr& card) const;

  // ---- Moves ----
  // One rank lower in another suit; any card on an empty pile; nothing onto
  // or with a protected card.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // The drop, then refills and the protection check before the win test.
  void acceptPile(CardPile* pile, CardPileView* in) override;

  // ---- Undo ----
  // A refill goes back onto the stock face down in its old order, together
  // with the move that emptied the pile; any other entry as the family's.
  int undoSelectedMove() override;
  // The protection check.
  void afterUndo() override { checkForProtectedFlip(); }

 protected:
  // The protection check after a stock turn.
  void afterStockTurn() override { checkForProtectedFlip(); }
  // Refills and the protection check after a card went home.
  void afterClickMove() override;

 private:
  // The selected history entry is a refill (from the stock onto a pile).
  bool selectedIsRefill() const;
  // Undoes the selected refill entry.
  void undoRefill();
};

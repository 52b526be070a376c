#pragma once
// Pyramid: one deck; 28 cards face up in a pyramid of seven rows, the other
// 24 in the stock. A stock click turns the stock's top card up as the play
// card; the play card it replaces goes onto the waste. Available Kings are
// removed by a click, pairs adding up to thirteen by a drag (the family
// class). Available are the uncovered pyramid cards, the play card and the
// waste's top card. Three passes through the stock in all: twice the empty
// stock is refilled from the waste and the play card.
//
// Every deal ends with its first stock turn, a counted and undoable move.
// No options. Statistics in section "Pyramid".
//
// The saved game's own block, after the standard piles (stock tag 0, discard
// pile tag 1):
//   "%d\n" the pass (1..3), the pyramid record with tag 2 (PyramidBlock.h),
//   the play pile as a pile block with tag 3 (at most one card), the waste
//   as a pile block with tag 4; every card face up. Read strictly.
#include "games/pyramid/PyramidPairGame.h"

class QLabel;

class Pyramid : public PyramidPairGame {
  Q_OBJECT

 public:
  static constexpr int kPasses = 3;
  // The cards that are not dealt to the pyramid.
  static constexpr int kStockCards = 24;

  CardPileView* playPile = nullptr;
  CardPileView* wastePile = nullptr;
  QLabel* passField = nullptr;
  // The pass through the stock now running, 1 to kPasses.
  int passCount = 1;

  GameWindowController* initFrom(GameHost* host) override;

  // ---- Window set-up and the deal ----
  void windowDidLoad() override;
  void allocateMemory() override;
  void didRestoreGame() override;
  void dealCards(bool animate) override;
  void didDeal(bool newDeal) override;
  // The deal's first stock turn, then the labels.
  void openingMove() override;
  // The stock's count in its tool tip and stockField, the pass in
  // passField, the recycle mark on while an empty stock would recycle.
  void setHintText() override;
  void emptyAllPiles() override;

  // ---- Moves ----
  // The next stock card becomes the play card (the old one goes onto the
  // waste); an empty stock is refilled from the waste and the play card
  // while passes are left. quiet: no flights, no redraws, no sound.
  void flipTopCard(bool quiet);
  void checkForWin() override;
  // One step: a draw, a King, a pair, or half a recycle (the step that
  // rebuilds the waste counts the recycle's move back).
  int undoSelectedMove() override;

  // ---- Saved game ----
  void customSaveGame(SaveWriter& file, int tag) override;
  bool customRestoreGame(SaveReader& file) override;
  CardPileView* viewWithTag(int tag) override;

 protected:
  // The history's next entry to undo (selected by this) went from source to
  // target.
  bool selectedIs(const CardPileView* source, const CardPileView* target);
  // A press on the stock: a turn or a recycle.
  void pressAt(CardPileView* in) override;
  std::vector<CardPileView*> smartDragPiles() override;
};

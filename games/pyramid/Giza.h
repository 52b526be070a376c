#pragma once
// Giza: one deck, no stock to play from; 28 cards face up in the pyramid and
// the other 24 face up in eight reserve piles of three. Available Kings are
// removed by a click and pairs adding up to thirteen by a drag (the family
// class); available are the uncovered pyramid cards and the reserve piles'
// top cards. No options, no hint line. Statistics in section "Giza".
//
// The saved game's own block is the pyramid record alone (PyramidBlock.h),
// with tag 10: the stock is 0, the discard pile 1, the reserve piles 2-9.
#include "games/pyramid/PyramidPairGame.h"

class Giza : public PyramidPairGame {
  Q_OBJECT

 public:
  static constexpr int kReservePiles = 8;
  static constexpr int kLayers = 3;

  GameWindowController* initFrom(GameHost* host) override;

  void allocateMemory() override;
  void dealCards(bool animate) override;
  void emptyAllPiles() override;
  // A changed card spacing reaches the reserve at the next opening.
  void respaceTableau() override {}
  // No key of its own: the space bar does nothing.
  using GameWindowController::keyDown;
  void keyDown(QKeyEvent* event) override;

  void customSaveGame(SaveWriter& file, int tag) override;
  bool customRestoreGame(SaveReader& file) override;

 protected:
  // Full piles first, then piles of two, then last cards; lowest pile first.
  std::vector<CardPileView*> smartDragPiles() override;
};

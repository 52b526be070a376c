#pragma once
// Pyramid Golf: one deck; 28 cards face up in the pyramid, 24 in the stock.
// An uncovered pyramid card is clicked onto the waste when its rank is one
// above or one below the waste's top card, King and Ace neighbours both
// ways. No options. Statistics in section "Pyramid Golf".
//
// The saved game's own block is the pyramid record alone (PyramidBlock.h),
// with tag 2: the stock is 0, the waste 1.
#include "games/pyramid/GolfGame.h"

class PyramidPileView;

class PyramidGolf : public GolfGame {
  Q_OBJECT

 public:
  PyramidPileView* pyramidPile = nullptr;

  GameWindowController* initFrom(GameHost* host) override;

  void windowDidLoad() override;
  void allocateMemory() override;
  void dealCards(bool animate) override;
  void emptyAllPiles() override;
  // No spacing of its own to re-apply.
  void respaceTableau() override {}

  void customSaveGame(SaveWriter& file, int tag) override;
  bool customRestoreGame(SaveReader& file) override;
  CardPileView* viewWithTag(int tag) override;

 protected:
  bool fitsOnWaste(const Card& card, const Card& top) const override;
  bool liftable(const CardPtr& card, CardPileView* from) const override;
  // The autoplay speed.
  double flightDuration() const override;
};

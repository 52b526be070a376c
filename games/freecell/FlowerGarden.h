#pragma once
// Flower Garden: one deck; six beds of six face-up cards and a bouquet of the
// other sixteen, face up, any one of which may be played at any time; four
// foundations built up in suit from the Ace; beds built down regardless of
// suit one card at a time, any card on an empty bed. Nothing is ever dropped
// on the bouquet: a card that has left it comes back only through undo, or
// when its drag is refused. There is no stock to play from (the stock view
// only holds the deck while it is dealt and never shows).
//
// Each bouquet card remembers its place (Card::pos): after every move, undo
// and deal the card at index i of the bouquet has pos i, so a card that
// leaves it can be put back between the same neighbours.
//
// Option: "Autoplay" (off) in the section "Flower Garden".
//
// The saved game's own block, after the standard piles (nothing when the
// layout has no bouquet): "%d " bouquet pile tag, "%d\n" card count (0..16),
// then per card, bottom first, "%d " card tag, "%d " face-up flag, "%d\n"
// pos. It is read strictly: a count above 16, a pos outside the bouquet, a
// card that is not in the deck or lies on another pile fails the restore.
#include "games/freecell/FortyThieves.h"

class FlowerGarden : public FortyThieves {
  Q_OBJECT

 public:
  static constexpr int kBouquetSize = 16;

  // The bouquet's pile view (outlet "reservePileView").
  CardPileView* reservePileView = nullptr;

  GameWindowController* initFrom(GameHost* host) override;

  void windowDidLoad() override;
  void allocateMemory() override;
  // Six rows over the six beds, then the bouquet with its places 0 to 15.
  void dealCards(bool animate) override;
  // Beds, bouquet, foundations and the stock emptied, the saved game deleted.
  void emptyAllPiles() override;
  // The stock is never seen and holds nothing after the deal: no count, no
  // tool tip over the empty place it takes.
  void setHintText() override {}
  // The pos of every bouquet card is its index, bottom (0) up.
  void resetPos();

  // ---- Saved game ----
  void customSaveGame(SaveWriter& file, int tag) override;
  bool customRestoreGame(SaveReader& file) override;
  CardPileView* viewWithTag(int tag) override;

  // ---- Moves ----
  // A bed's face-up top card, or any face-up bouquet card.
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  // Down regardless of suit; any card on an empty bed.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // The common drop, then the bouquet renumbered.
  void acceptPile(CardPile* pile, CardPileView* in) override;
  bool winAnimationAtBottom() const override { return false; }
  // The beds keep their fans after the options dialog.
  void respaceTableau() override {}

  // ---- Undo ----
  // A move out of the bouquet puts the card back at its place.
  int undoSelectedMove() override;
  // The bouquet renumbered.
  void afterUndo() override;

 protected:
  CardPtr cardForDoubleClick(const CardPtr& card, CardPileView* in) override;
  void afterClickMove() override { resetPos(); }
};

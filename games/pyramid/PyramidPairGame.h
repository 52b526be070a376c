#pragma once
// The family class of Pyramid and Giza: a 28-card pyramid whose available
// cards are removed to the discard pile, Kings alone by a click and pairs of
// cards whose ranks add up to thirteen by dragging one onto the other.
//
// Available are the pyramid's uncovered cards and the top cards of the
// game's other piles of the tableau kind (Pyramid: the play card and the
// waste; Giza: the eight reserve piles). While a pyramid card is dragged it
// still covers the cards above it, so it never pairs with a card it covers.
// A pair never pairs a pile's top card with its own pile.
//
// A King counts one move and one history entry; a pair one move and two
// entries, the dragged card's first. One undo step takes back one King or
// one pair. The win is 52 cards on the discard pile.
#include <vector>

#include "framework/GameWindowController.h"

class PyramidPileView;

class PyramidPairGame : public GameWindowController {
  Q_OBJECT

 public:
  PyramidPileView* pyramidPile = nullptr;

  // Finds the pyramid outlet, then the shared window set-up.
  void windowDidLoad() override;
  void allocateMemory() override;

  // ---- Moves ----
  int delegateCapabilities() const override;
  // A press: clears the pyramid's drag slot, then a King that is available
  // goes to the discard pile (pressAt handles other presses).
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // An uncovered pyramid card, or the face-up top card of a tableau pile.
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  // The pyramid's slots 27 down to 0 for an uncovered partner, then the
  // game's other piles in the order of smartDragPiles.
  void smartDrag(CardPile* pile) override;
  // Tableau piles only; true while a target is marked.
  bool canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) override;
  // Marks dest when its top card pairs with the dragged card.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // The pyramid card under the pointer, uncovered and pairing, becomes the
  // target card.
  bool canMatchCard(CardPile* pile, CardPileView* from, PyramidPileView* in) override;
  // Both cards of the pair to the discard pile.
  void acceptPile(CardPile* pile, CardPileView* in) override;

  // Whether the card may be played: uncovered on the pyramid, the top card
  // elsewhere.
  bool isAvailable(const CardPtr& card, CardPileView* in) const;

  // ---- Score, win, undo, saved game ----
  // The cards on the discard pile.
  int scoreCount() override;
  std::vector<CardPileView*> winAnimationPiles() override;
  // One King or one pair: the selected entry alone when its card is a
  // King, else it and the one before it.
  int undoSelectedMove() override;
  CardPileView* viewWithTag(int tag) override;

 protected:
  // A press on a pile of the game's own other than a King removal (Pyramid:
  // its stock).
  virtual void pressAt(CardPileView* in);
  // The smart drag's candidate piles after the pyramid, in order.
  virtual std::vector<CardPileView*> smartDragPiles() = 0;

 private:
  // Cards that left their pile for a drag whose drop is refused at the last
  // moment go back where they came from.
  void returnDraggedCards(CardPile* pile);
};

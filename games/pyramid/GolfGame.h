#pragma once
// The family class of Golf and Pyramid Golf: cards are turned one at a time
// from the stock onto the waste (the discard pile, fanned to the right), and
// a card of the table is clicked onto the waste when its rank is one above
// or one below the waste's top card (the game says which ranks). Every move
// is a click: a card lifted by a drag always flies back. The stock is gone
// through once. Every deal ends with its first stock turn, a counted and
// undoable move. The win is 52 cards on the waste.
#include <vector>

#include "framework/GameWindowController.h"

class GolfGame : public GameWindowController {
  Q_OBJECT

 public:
  void allocateMemory() override;
  void didDeal(bool newDeal) override;
  // The deal's first stock turn, then the stock count.
  void openingMove() override;
  // The stock's count in its tool tip and in stockField.
  void setHintText() override;

  // Turns the stock's top card face up onto the waste (stockwaste::
  // turnCards) as one counted, undoable move; an empty stock does nothing.
  // quiet: no redraw, flight or sound.
  void flipTopCard(bool quiet);

  // ---- Moves ----
  int delegateCapabilities() const override;
  // A stock click turns a card; a press on the table plays its card when it
  // fits (playCard).
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // Only a card that could be played may be lifted (liftable); it finds no
  // target.
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  // The card-up sound; no target is looked for.
  void startDrag(CardPile* pile) override;
  // Nothing takes a drop.
  bool canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) override;
  void acceptPile(CardPile* pile, CardPileView* in) override;
  // A moved card's flight (every card moved by a click goes onto the
  // waste): to the place after the waste's fanned cards, in
  // flightDuration().
  void animateCard(const CardPtr& card, CardPileView* from, CardPileView* to, bool autoPlay) override;

  // ---- Score, win, undo ----
  int scoreCount() override;
  std::vector<CardPileView*> winAnimationPiles() override;
  bool winAnimationAtBottom() const override { return true; }
  // A stock turn goes back face down onto the stock; a card of the table
  // back onto its pile, or into its slot of a pyramid.
  int undoSelectedMove() override;

 protected:
  // The game's rank rule: card may go on the waste's top card.
  virtual bool fitsOnWaste(const Card& card, const Card& top) const = 0;
  // A press on a pile of the table (not the stock): plays the pressed card
  // when it is liftable and fits.
  virtual void playCard(CardPileView* in);
  // The card could be played from that view (the pyramid's uncovered cards,
  // a column's top card).
  virtual bool liftable(const CardPtr& card, CardPileView* from) const = 0;
  // A stock click that turned a card (Golf locks its option).
  virtual void stockWasClicked() {}
  virtual double flightDuration() const = 0;
  // The waste's fan step by the card size in use.
  void setWasteOffsets();
};

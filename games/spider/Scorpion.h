#pragma once
// Scorpion: one deck, seven tableau piles and a stock of three cards; no
// foundations. 49 cards are dealt in seven rows of seven; the first three
// cards of the four leftmost piles lie face down. One click on the stock (or
// the space key) deals its three cards face up onto the three leftmost piles.
//
// Any face-up card moves together with every card lying on it, in order or
// not, onto the card of its own suit one rank higher; an empty pile takes
// only a King with the cards on it. A face-down card laid bare turns up.
// The game is won when each suit lies on a pile of its own from King down to
// Ace: the score counts every card lying on the next higher card of its suit
// and one more for each such complete pile, 52 in all.
//
// Scorpion2, DoubleScorpion and SimpleSimon derive from this class and change
// only what their rules change (the dealing pattern, the decks, the size of
// the table, Simple Simon's building rules). Everything here runs over numT
// piles; only the stock click names its three fixed piles.
//
// No options and no saved block of its own: the saved game is the stock, the
// tableau and the history.
#include <vector>

#include "framework/GameWindowController.h"

class Scorpion : public GameWindowController {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;

  // ---- Window set-up and the deal ----
  // Seven tableau piles; the stock shows the deck as a thin stack (also
  // while every deal runs).
  void allocateMemory() override;
  // The three stock cards fan out again.
  void didRestoreGame() override;
  // Seven rows of seven, face down in the first three rows of piles 1 to 4.
  void dealCards(bool animate) override;
  // The cards left in the stock fan out.
  void didDeal(bool newDeal) override;
  // The stock's tool tip: the number of cards in it.
  void setHintText() override;

  // ---- Score and win ----
  int scoreCount() override;
  // The win animation throws the tableau piles.
  std::vector<CardPileView*> winAnimationPiles() override;

  // ---- Moves ----
  int delegateCapabilities() const override;
  // The stock click: one card face up onto each of piles 1 to 3, counted as
  // one move; not rescored, unless the cards dealt win the game.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // Any face-up tableau card drags with everything above it.
  bool canDragRun(CardPileView* from, int index) override;
  // One rank lower in the same suit; a King onto an empty pile.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // The undo of a stock click: its cards go back face down, all at once.
  int undoSelectedMove() override;

  // The piles the stock click deals to, from the left.
  static constexpr int kStockPiles = 3;

 protected:
  // `rows` passes over every pile from left to right, one card each; a card
  // lies face down when its row is below downRows and its pile below
  // downPiles.
  void dealRows(int rows, int downRows, int downPiles, bool animate);
  // The end of one pass of an animated deal: the deck's holder redrawn where
  // it shows cards, the deal sound.
  void endPass(bool animate);
  // The fan of the cards left in the stock by the card size.
  void fanStock();
};

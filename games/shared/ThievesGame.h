#pragma once
// The family class of Forty Thieves and Indian Patience: the table of ten
// tableau piles and eight foundations, a stock turned one card at a time onto
// a waste fanned to the right (once through), one card moving at a time, and
// cards sent to the foundations by a double click or by autoplay.
//
// Every step skips a pile or control the layout lacks (the waste, the stock
// count).
#include "framework/GameWindowController.h"

class ThievesGame : public GameWindowController {
  Q_OBJECT

 public:
  // The decks of the game.
  int numDecks = 2;

  // ---- Window set-up and the deal ----
  // The base's piles, then the waste's fan and the stock's offsets by the
  // card size in use; the stock shows no recycle mark (there is no redeal).
  void allocateMemory() override;
  // numDecks decks.
  void addDecks(CardPile& pile) override;
  // The stock's count in its tool tip and in stockField.
  void setHintText() override;
  // The family's deal: `rows` rows over the tableau piles, from the first
  // pile on, the cards of the first `faceDownRows` rows face down, the
  // others face up; after each row of an animated deal the deal sound and
  // the stock redrawn.
  void dealRows(int rows, int faceDownRows, bool animate);

  // ---- Moves ----
  int delegateCapabilities() const override;
  // The stock click (also the space key): the stock's top card turned onto
  // the waste (stockwaste::turnCards) as one counted move, then
  // afterStockTurn, the hint and autoplay; an empty stock does nothing.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // The face-up top card of a tableau pile or of the waste, never while the
  // game is won.
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  // The card cardForDoubleClick names, when face up, to the first foundation
  // that takes it (the click-move frame's move, then afterClickMove); then
  // the win test.
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override;
  bool winAnimationAtBottom() const override { return true; }
  // A stock click goes back face down onto the stock.
  int undoSelectedMove() override;

 protected:
  // The card a double click in `in` moves (the view's top card), or nullptr
  // when the click moves nothing.
  virtual CardPtr cardForDoubleClick(const CardPtr& card, CardPileView* in);
  // The steps after a double click's move, before the win test; none here.
  virtual void afterClickMove() {}
  // The steps after a stock click's turn, before the hint; none here.
  virtual void afterStockTurn() {}
};

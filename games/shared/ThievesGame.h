#pragma once
// The family class of Forty Thieves and Indian Patience: the table of ten
// tableau piles and eight foundations, a stock turned one card at a time onto
// a waste fanned to the right (once through), one card moving at a time, and
// cards sent to the foundations by a double click or by autoplay.
//
// Every step skips a pile or control the layout lacks (the waste, the stock
// count).
#include "framework/GameWindowController.h"

class QLabel;

class ThievesGame : public GameWindowController {
  Q_OBJECT

 public:
  // The stock count "Stock: %i" (outlet "stockField"; may be missing).
  QLabel* stockField = nullptr;
  // The decks of the game.
  int numDecks = 2;

  // ---- Window set-up and the deal ----
  void windowDidLoad() override;
  // The base's piles, then the waste's fan and the stock's offsets by the
  // card size in use; the stock shows no recycle mark (there is no redeal).
  void allocateMemory() override;
  // numDecks decks.
  void addDecks(CardPile& pile) override;
  // The stock's count in its tool tip and in stockField.
  void setHintText() override;

  // ---- Moves ----
  int delegateCapabilities() const override;
  // The stock click (also the space key): turnStockCard, then
  // afterStockTurn, the hint and autoplay.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // The face-up top card of a tableau pile or of the waste, never while the
  // game is won.
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  // The card cardForDoubleClick names, when face up, to the first foundation
  // that takes it (the click-move frame's move, then afterClickMove); then
  // the win test.
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override;
  bool winAnimationAtBottom() const override { return true; }

  // The stock click's move: the stock's top card turned face up onto the
  // waste, flown there when animation is on (it lands on the place where the
  // waste then draws it), one counted move, one undo entry, both piles
  // redrawn and the stock sound. The card, or nullptr (and nothing done)
  // when the stock is empty or the game has no stock or waste.
  CardPtr turnStockCard();

 protected:
  // The card a double click in `in` moves (the view's top card), or nullptr
  // when the click moves nothing.
  virtual CardPtr cardForDoubleClick(const CardPtr& card, CardPileView* in);
  // The steps after a double click's move, before the win test; none here.
  virtual void afterClickMove() {}
  // The steps after a stock click's turn, before the hint; none here.
  virtual void afterStockTurn() {}

 private:
  // A flight of a card that already lies on `to` onto the very place where
  // `to` draws it (fans and squeezing included).
  void flyOntoPile(const CardPtr& card, CardPileView* from, CardPileView* to);
};

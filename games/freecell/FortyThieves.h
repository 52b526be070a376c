#pragma once
// Forty Thieves: two decks; ten tableau piles of four face-up cards, eight
// foundations built up in suit from the Ace, a tableau built down in suit one
// card at a time (any card on an empty pile), and a stock turned one card at
// a time onto a waste fanned to the right, once through. A small panel can
// show the next stock card face up (the peek panel, opened by its button).
//
// The class is also the family class of Beleaguered Castle, Baker's Dozen and
// Flower Garden, which change only what their rules change. Every step that
// reaches a control or pile a layout lacks (the waste, the stock count, the
// peek panel) is skipped.
//
// Option: "Autoplay" (off) in the section "Forty Thieves". Statistics go to
// "Forty Thieves". No extra saved state.
#include "framework/GameWindowController.h"

class QDockWidget;
class QLabel;

class FortyThieves : public GameWindowController {
  Q_OBJECT

 public:
  // Outlets of the layout beyond the base class's (any may be missing).
  QLabel* stockField = nullptr;
  QDockWidget* peekPanel = nullptr;
  // Shows a face-up copy of the next stock card; it only displays: it has no
  // delegate, so the copy can never be dragged, clicked or dropped on.
  CardPileView* peekView = nullptr;
  QAbstractButton* peekButton = nullptr;

  // The decks of the game (one in the family's one-deck games, which set it
  // before their window is set up).
  int numDecks = 2;

  GameWindowController* initFrom(GameHost* host) override;

  // ---- Window set-up and the deal ----
  void windowDidLoad() override;
  // The base's piles, then the waste's fan and the stock.
  void allocateMemory() override;
  // numDecks decks.
  void addDecks(CardPile& pile) override;
  // The common deal, then a peek refresh while the panel shows.
  void deal(bool newDeal, bool firstDeal) override;
  // Four rows over the ten piles, face up.
  void dealCards(bool animate) override;
  // The stock's count in its tool tip and as "Stock: %i" in stockField.
  void setHintText() override;

  // ---- The peek panel ----
  // The panel's button: refresh, then the panel to the front.
  void peekClick(QObject* sender);
  // The peek view shows a face-up copy of the stock's top card, or nothing.
  void peekRefresh();
  bool isPeekVisible() const;

  // ---- Moves ----
  int delegateCapabilities() const override;
  // The stock click (also the space key): one card onto the waste. Nothing
  // in the games without a waste.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // The face-up top card of a tableau pile or of the waste.
  bool draggedPile(CardPile* pile, CardPileView* from) override;
  // Down in suit; any card on an empty pile.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // A top card to the first foundation that takes it, then the win test.
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override;
  void autoplay() override;
  bool winAnimationAtBottom() const override { return true; }

  // ---- Undo ----
  // The base's frame, then a peek refresh while the panel shows.
  void undoMove(QObject* sender) override;
  // A stock click comes back face down onto the stock.
  bool undoSpecialEntry() override;

 protected:
  // The card a double click in `in` moves (the view's top card), or nullptr
  // when the click moves nothing. Flower Garden also takes any bouquet card.
  virtual CardPtr cardForDoubleClick(const CardPtr& card, CardPileView* in);
  // The step after a double-click move (Flower Garden renumbers its
  // bouquet); none here.
  virtual void afterClickMove() {}
  bool isPeekView(const CardPileView* view) const { return view && view == peekView; }
  // The rule of the one-deck games: one rank lower whatever the suit; an
  // empty pile takes any card when emptyTakesAny, else none.
  void markDownAnySuit(CardPile* pile, CardPileView* dest, bool emptyTakesAny);
};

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
#include "games/shared/ThievesGame.h"

class QDockWidget;

class FortyThieves : public ThievesGame {
  Q_OBJECT

 public:
  // Outlets of the layout beyond the family's (any may be missing).
  QDockWidget* peekPanel = nullptr;
  // Shows a face-up copy of the next stock card; it only displays: it has no
  // delegate, so the copy can never be dragged, clicked or dropped on.
  CardPileView* peekView = nullptr;
  QAbstractButton* peekButton = nullptr;

  GameWindowController* initFrom(GameHost* host) override;

  // ---- Window set-up and the deal ----
  void windowDidLoad() override;
  // The family's set-up; the one-deck games (numDecks 1, set by their
  // initFrom) hide the stock.
  void allocateMemory() override;
  // The common deal, then a peek refresh while the panel shows.
  void deal(bool newDeal, bool firstDeal) override;
  // Four rows over the ten piles, face up.
  void dealCards(bool animate) override;

  // ---- The peek panel ----
  // The panel's button: refresh, then the panel to the front.
  void peekClick(QObject* sender);
  // The peek view shows a face-up copy of the stock's top card, or nothing.
  void peekRefresh();
  bool isPeekVisible() const;

  // ---- Moves ----
  // The family's stock click, then a peek refresh while the panel shows.
  void clickedCard(const CardPtr& card, CardPileView* in) override;
  // Down in suit; any card on an empty pile.
  void tableauTest(CardPile* pile, CardPileView* dest) override;

  // ---- Undo ----
  // A peek refresh while the panel shows.
  void afterUndo() override;

 protected:
  // The family's card for a double click; none in the peek view.
  CardPtr cardForDoubleClick(const CardPtr& card, CardPileView* in) override;
  bool isPeekView(const CardPileView* view) const { return view && view == peekView; }
  // The rule of the one-deck games: one rank lower whatever the suit; an
  // empty pile takes any card when emptyTakesAny, else none.
  void markDownAnySuit(CardPile* pile, CardPileView* dest, bool emptyTakesAny);
};

#pragma once
// The callbacks a pile view sends to its delegate, the game controller.
//
// A delegate names the optional callbacks it implements in
// delegateCapabilities(); the pile view reads that set once, when the delegate
// is connected (CardPileView::setDelegate), and never sends a callback that is
// not in it. startDrag and getDragView are sent unconditionally, so every
// delegate implements them.
//
// Every callback is virtual and called through the object, so a game class may
// override what a base game class implements.
#include "cards/Card.h"

class CardPile;
class CardPileView;
class PyramidPileView;

// The bits of CardPileView::delegateFlags, one per optional callback.
enum CardPileDelegateFlag : int {
  CardPileDelegateClickedCard = 0x1,
  CardPileDelegateDraggedPile = 0x2,
  CardPileDelegateCanAcceptPile = 0x4,
  CardPileDelegateAcceptPile = 0x8,
  CardPileDelegateDoubleClickedCard = 0x40,
  CardPileDelegateOptionClickedCard = 0x80,
  CardPileDelegateCanMatchCard = 0x100,
};

class CardPileViewDelegate {
 public:
  virtual ~CardPileViewDelegate() = default;

  // Which of the optional callbacks below this delegate implements: an OR of
  // CardPileDelegateFlag bits. Read when the delegate is connected.
  virtual int delegateCapabilities() const { return 0; }

  // ---- Optional (sent only when the matching bit is set) ----

  // A plain press on a card (nullptr for an empty stock or grid cell).
  virtual void clickedCard(const CardPtr& card, CardPileView* in) {
    (void)card;
    (void)in;
  }
  // A double click (one-click moves off), a Command click, or a right press
  // when the delegate takes no Option click.
  virtual void doubleClickedCard(const CardPtr& card, CardPileView* in) {
    (void)card;
    (void)in;
  }
  // An Option click, or a right press on a card.
  virtual void optionClickedCard(const CardPtr& card, CardPileView* in) {
    (void)card;
    (void)in;
  }
  // A press became a drag on a card: put the cards to lift into pile, bottom
  // card first, starting with from->clickedCard(), make `from` the drag view
  // and answer true; false (pile left empty) cancels the drag.
  virtual bool draggedPile(CardPile* pile, CardPileView* from) {
    (void)pile;
    (void)from;
    return false;
  }
  // The pointer moves over `in` during a drag from `from`: a legal drop is
  // recorded with from->setTargetView(in). The answer is not used by the view.
  virtual bool canAcceptPile(CardPile* pile, CardPileView* from, CardPileView* in) {
    (void)pile;
    (void)from;
    (void)in;
    return false;
  }
  // After the drop flight onto `in`: move the cards into the target. The
  // source's targetView() still names the target meanwhile.
  virtual void acceptPile(CardPile* pile, CardPileView* in) {
    (void)pile;
    (void)in;
  }
  // The drop test on a pyramid, in place of canAcceptPile.
  virtual bool canMatchCard(CardPile* pile, CardPileView* from, PyramidPileView* in) {
    (void)pile;
    (void)from;
    (void)in;
    return false;
  }

  // ---- Always sent ----

  // The cards have left the source pile and the drag image is shown; the
  // delegate may mark a target on the source here (smart dragging).
  virtual void startDrag(CardPile* pile) = 0;
  // The pile view the current drag started from (may be nullptr before the first
  // drag of a window).
  virtual CardPileView* getDragView() = 0;

 protected:
  CardPileViewDelegate() = default;
  CardPileViewDelegate(const CardPileViewDelegate&) = default;
  CardPileViewDelegate& operator=(const CardPileViewDelegate&) = default;
};

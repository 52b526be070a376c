#pragma once
// Yukon: the whole deck is dealt at once onto seven tableau piles (21 cards
// face down, 31 face up); there is no stock and no waste. Any face-up
// tableau card moves together with every card above it, whatever their
// order, onto a card one rank higher of the other colour, or onto an empty
// pile when it is a King. The four foundations build up in suit from the Ace.
// A face-down card laid bare is turned up at once.
//
// The first foundation holds the shuffled deck while a deal runs: it draws
// and hit-tests none of its cards meanwhile, and the dealt cards fly from it.
//
// RussianSolitaire and DoubleYukon derive from this class and change only
// what their rules change (the tableau rule, the size of the table).
#include <QString>
#include <functional>

#include "framework/GameWindowController.h"

class Yukon : public GameWindowController {
  Q_OBJECT

 public:
  GameWindowController* initFrom(GameHost* host) override;

  // ---- Deal ----
  // The first foundation holds the deck during the deal.
  CardPileView* dealHolder() override;
  // The triangle of seven rows (one card face up at the head of each row),
  // then four face-up rows over every pile but the first.
  void dealCards(bool animate) override;


  // ---- Moves ----
  int delegateCapabilities() const override;
  // Any face-up tableau card drags with everything above it, whatever their
  // order; a foundation gives up its top card only.
  bool canDragRun(CardPileView* from, int index) override;
  // One rank lower and the other colour; a King on an empty pile.
  void tableauTest(CardPile* pile, CardPileView* dest) override;
  // The top card of a pile to the first foundation that takes it (an Ace to
  // the first empty one); also autoplay's move.
  void doubleClickedCard(const CardPtr& card, CardPileView* in) override;
  // Autoplay offers the tableau piles' top cards.
  std::vector<CardPileView*> autoplayPiles() const override;
  // No autoplay after a move while the last drag started on a foundation.
  bool autoplayAfterWinTest() override;

 protected:
  // One row after another, row r giving pile r a face-up card and every
  // pile to its right a face-down one.
  void dealTriangle(bool animate);
  // One face-up card to each pile from firstPile on.
  void dealFaceUpRow(int firstPile, bool animate);
};

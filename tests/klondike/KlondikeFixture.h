#pragma once
// Shared pieces of the Klondike tests: a fixture with no waits and no
// sounds, tables laid out and read in the short card notation of
// tests/support/GameTestSupport.h (piles "stock", "waste", "t1".."t7",
// "f1".."f4"), and real mouse events on the game's pile views (the shared
// TableMouse).
#include <gtest/gtest.h>

#include <QPointF>
#include <string>
#include <vector>

#include "games/klondike/Klondike.h"
#include "tests/support/GameTestSupport.h"

class CardPileView;

namespace klondiketest {

// The notation and the table helpers shared by the game tests.
using gametest::arrange;
using gametest::code;
using gametest::describe;
using gametest::describeTable;
using gametest::layOut;
using gametest::Layout;
using gametest::pileNames;
using gametest::snapshot;
using gametest::view;

// A point of the table on the visible part of the card.
QPointF pointOnCard(CardPileView* view, const CardPtr& card);

// Real mouse events on the game's views, on one clock (every press a
// second after what went before).
// Presses `card` on `from`, drags it over `to` and lets go there.
void dragCard(CardPileView* from, const CardPtr& card, CardPileView* to);
// Presses a card and lets go over a point of the table outside every pile.
void dragCardToNowhere(Klondike* game, CardPileView* from, const CardPtr& card);
// A click at a point of the table, sent to the view.
void clickView(CardPileView* view, QPointF tablePoint);
void clickStock(Klondike* game);
void doubleClickCard(CardPileView* view, const CardPtr& card);

// The first foundation view that takes that card, or nullptr.
CardPileView* foundationFor(Klondike* game, const CardPtr& card);
// Chooses an item of the Draw pop-up as the player does.
void chooseDraw(Klondike* game, int item);
// The deal of game number `number` laid out anew (a restart of that deck).
void dealNumber(Klondike* game, int number);

}  // namespace klondiketest

class KlondikeTest : public gametest::GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new game window (Klondike or a test subclass), dealt or restored.
  template <class G = Klondike>
  G* openGame() {
    return open<G>();
  }

  std::string readOption(const char* key) const { return GameTest::readOption("Klondike", key); }
  void writeOption(const char* key, const char* value) const { GameTest::writeOption("Klondike", key, value); }

  std::vector<CardPtr> spare;
};

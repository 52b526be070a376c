#pragma once
// The fixture of the Yukon family's tests: no waits, no sounds, single-letter
// keys on, a host that records what the games tell it, tables laid out card
// by card in the short card notation of tests/support/GameTestSupport.h,
// real mouse events on the real pile views (offscreen), and a bridge from a
// game's table to the solver's.
#include <gtest/gtest.h>

#include <QPointF>
#include <string>
#include <vector>

#include "framework/GameWindowController.h"
#include "tests/support/GameTestSupport.h"
#include "tests/klondike/YukonSolver.h"

class CardPileView;

namespace yukontest {

// One pile in the short card notation, bottom first: "qd 7C TH KS" (a
// face-down Queen of Diamonds under three face-up cards).
using PileSpec = std::string;

using gametest::cardOn;
using gametest::Layout;

class YukonTest : public gametest::GameTest {
 protected:
  void SetUp() override;


  // The card size of the next game opened: the layout's and the card
  // painter's, as the game list sets them before opening a game.
  void useCardSize(int size);
  // Every pile view holds a whole card, lies inside the table and overlaps
  // no other pile view.
  static void expectSoundLayout(const GameWindowController* game);

  // ---- Tables ----

  // Empties every pile and lays out the given cards, tableau piles and
  // foundations in order (missing piles stay empty); no history, no moves,
  // not won. A card the deal holds no more of (a second Ace of Hearts in
  // Yukon) is made anew.
  void arrange(GameWindowController* game, const std::vector<PileSpec>& tableau,
               const std::vector<PileSpec>& foundations = {});
  static std::string describe(const CardPileView* view) { return gametest::describe(view); }
  static Layout describeTable(GameWindowController* game) { return gametest::describeTable(game); }
  // The table as the solver sees it.
  static STable tableOf(const GameWindowController* game);

  // ---- Real mouse events on the pile views ----

  // Presses the card, moves the pointer over `dest` and lets go there.
  void dragCard(CardPileView* from, const CardPtr& card, CardPileView* dest);
  void dragCard(CardPileView* from, const char* card, CardPileView* dest) { dragCard(from, cardOn(from, card), dest); }
  // Presses the card, moves the pointer off every pile and lets go.
  void dragToNowhere(CardPileView* from, const CardPtr& card);
  // A press and release on the card.
  void clickCard(CardPileView* view, const CardPtr& card);
  // Two presses in quick succession on the card.
  void doubleClickCard(CardPileView* view, const CardPtr& card);
  void doubleClickCard(CardPileView* view, const char* card) { doubleClickCard(view, cardOn(view, card)); }
  // Plays one solver move with the mouse: a double click for a foundation
  // move, a drag for a tableau move.
  void playMove(GameWindowController* game, const SMove& move);

  // ---- Deals ----

  // New Game, dealt with the C library's generator seeded with `seed`.
  static void newGameWithSeed(GameWindowController* game, unsigned seed);
  // Looks through the deals of seeds firstSeed, firstSeed + 1, ... for one
  // the solver wins and leaves it on the table; answers its moves (empty
  // when none was found).
  static std::vector<SMove> findWinnableDeal(GameWindowController* game, BuildRule rule, int decks,
                                             unsigned firstSeed, unsigned* seedOut = nullptr);

  // New Games with seeds 1, 2, ... until the deal offers `count` moves in
  // a row to playSomeMoves.
  static void dealWithMoves(GameWindowController* game, BuildRule rule, int decks, int count);
  // Plays `count` legal moves with the mouse (each the first the solver
  // offers, so cards are laid bare where that is possible); answers how many
  // of them turned a card.
  int playSomeMoves(GameWindowController* game, BuildRule rule, int decks, int count);

  std::vector<CardPtr> spare;

 private:
  gametest::TableMouse mouse_;
};

}  // namespace yukontest

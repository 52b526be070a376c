#pragma once
// The fixture of the Double Klondike and Australian Patience tests: no waits,
// no sounds, single-letter keys on, a desktop-sized offscreen screen, a host
// that records what the games tell it, tables laid out card by card in the
// short card notation of tests/support/GameTestSupport.h, real mouse events
// on the real pile views, and a bridge from a game's table to the test
// solver's model.
#include <gtest/gtest.h>

#include <QPointF>
#include <QString>
#include <string>
#include <vector>

#include "games/klondike/Klondike.h"
#include "tests/klondike/DoubleKlondikeSolver.h"
#include "tests/support/GameTestSupport.h"

class CardPileView;

namespace doubleklondiketest {

using gametest::code;
using gametest::describe;
using gametest::Layout;
using gametest::pileNames;
using gametest::snapshot;
using gametest::view;

// The game's table as the solver's model sees it.
solver::State stateOf(Klondike* game);
using gametest::cardOn;

class DblTest : public gametest::GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Clicks the button of that title on the game's open sheet.
  static void answerSheet(GameWindowController* game, const QString& button);

  // Lays the table out as given (the game's own card objects; with two
  // decks the first free card of a code is taken); every pile not named is
  // emptied, the cards not named go to `spare`. No history, no moves.
  void arrange(Klondike* game, const Layout& layout) { gametest::arrange(game, layout, spare, true); }

  // ---- Real mouse events on the pile views ----
  void dragCard(CardPileView* from, const CardPtr& card, CardPileView* dest);
  void dragCard(CardPileView* from, const std::string& card, CardPileView* dest) { dragCard(from, cardOn(from, card), dest); }
  // A press and release on the view: on its top card, or its middle when
  // empty.
  void clickView(CardPileView* view);
  void doubleClickCard(CardPileView* view, const CardPtr& card);
  void doubleClickCard(CardPileView* view, const std::string& card) { doubleClickCard(view, cardOn(view, card)); }
  // Plays one move of the model with the mouse: a stock click, a drag for a
  // move between columns, a double click or a drag (as `dragHome` says) for
  // a move to a foundation.
  void playMove(Klondike* game, const solver::Move& move, bool dragHome);

  // ---- Deals ----
  // New Game, its number drawn from the C library's generator seeded with
  // `seed`.
  static void newGameWithSeed(Klondike* game, unsigned seed);
  // The deals of seeds firstSeed, firstSeed + 1, ... until the solver wins
  // one within its budget; that deal is left on the table and its moves
  // answered (empty when none of `tries` deals was won).
  static std::vector<solver::Move> findWinnableDeal(Klondike* game, const solver::Options& options, int tries,
                                                    int budget, int firstSeed = 1);

  // Chooses Draw One (1) or Draw Three (3) in the Draw pop-up as the player
  // does.
  static void chooseDraw(Klondike* game, int draw) { gametest::choosePopUpItem(game->drawButton, draw == 1 ? 0 : 1); }
  // The cards of the named pile in the short card notation.
  static std::string table(Klondike* game, const char* pile) { return describe(view(game, pile)); }

  // Whether the settings file has that section at all.
  bool hasSection(const char* section) const;

  std::vector<CardPtr> spare;

 private:
  gametest::TableMouse mouse_;
};

}  // namespace doubleklondiketest

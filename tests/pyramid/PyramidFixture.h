#pragma once
// The fixture of the Pyramid family's tests (Pyramid, Giza, Pyramid Golf,
// Golf, Aces Up): quiet settings, tables laid out in the short card notation
// on every pile of these games (the pyramid's 28 slots included), real mouse
// events on the real pile views, flights recorded, and the order in which a
// deal takes the cards of a shuffled deck, worked out on its own.
//
// Pile names: "stock", "discard" (the discard pile or the golf waste),
// "t1".."t8", "play" and "heap" (Pyramid's play pile and waste), "pyramid"
// (28 slots, "--" for an empty one).
#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <map>
#include <string>
#include <vector>

#include "framework/GameWindowController.h"
#include "games/pyramid/AcesUp.h"
#include "games/pyramid/Giza.h"
#include "games/pyramid/Golf.h"
#include "games/pyramid/Pyramid.h"
#include "games/pyramid/PyramidGolf.h"
#include "tests/pyramid/PyramidSolvers.h"
#include "tests/support/GameTestSupport.h"

class PyramidPileView;

namespace pyramidtest {

using gametest::Flight;
// A game whose flights are recorded.
template <class G>
using Recording = gametest::FlightRecording<G>;

using Table = std::map<std::string, std::string>;

// The 28 slot tokens of a pyramid holding the given cards in their slots,
// every other slot empty.
std::string pyramidSlots(std::initializer_list<std::pair<int, const char*>> cards);

// One move played on an arranged table: the piles it changes, the moves
// counted and the history entries recorded (-1: not checked).
struct MoveCase {
  const char* name;
  Table table;
  Action action;
  Table expected;  // piles after the move ("*": not compared); piles not named are unchanged
  int moves;
  int entries = -1;
};
inline Action clickOn(const char* pile, const char* code) { return Action{Action::Click, pile, code, "", ""}; }
inline Action dragOf(const char* pile, const char* code, const char* toPile, const char* toCode) {
  return Action{Action::Drag, pile, code, toPile, toCode};
}

// The pile view of that name in the game, or nullptr.
CardPileView* pileNamed(GameWindowController* game, const std::string& name);
// The pyramid of a pyramid game, or nullptr.
PyramidPileView* pyramidOf(GameWindowController* game);
// The names of the piles the game has, in a fixed order.
std::vector<std::string> pileNamesOf(GameWindowController* game);
// A pile in the notation, bottom first (the pyramid slot by slot).
std::string describe(GameWindowController* game, const std::string& name);
// Every pile of the game.
Table describeAll(GameWindowController* game);
// Every card of the game's table, each once (placeholders skipped).
std::vector<CardPtr> cardsOnTable(GameWindowController* game);
// The card of that code ("QH") on the table, or nullptr.
CardPtr cardNamed(GameWindowController* game, const std::string& code);
// Each card of the deck lies on exactly one pile, and only placeholders
// fill the pyramid's empty slots.
void expectWholeDeck(GameWindowController* game);

// The order in which a new deal of that number takes the cards off the
// stock: the shuffled deck's top card first, in the notation, face up.
std::vector<std::string> dealOrder(int gameNumber);

class PyramidTest : public gametest::GameTest {
 protected:
  // Quiet settings, small cards (the layouts' and the card painter's), no
  // saved state of these games.
  void SetUp() override;

  template <class G>
  Recording<G>* openGame() {
    return open<Recording<G>>();
  }
  // Lays out the table: the named piles get exactly those cards (face as
  // written), the pyramid its slots; every other card goes face down into
  // the stock below the named stock cards, or face up onto the pile `rest`
  // names. No moves, no history, not won, the first pass, labels and score
  // shown.
  void arrange(GameWindowController* game, const Table& table, const std::string& rest = "stock");
  // New Game, the C library's generator seeded first.
  static void newGameWithSeed(GameWindowController* game, unsigned seed);
  // Draws every pile view once.
  static void layOut(GameWindowController* game);

  // The table point of a card on its view: the top-left strip that shows in
  // every fan and in the pyramid.
  QPointF pointOn(CardPileView* view, const CardPtr& card);
  // The card's point, or a point over the pile itself when code is empty.
  QPointF pointOn(GameWindowController* game, const std::string& pile, const std::string& code);
  // A press and release on the card (or on the pile itself).
  void click(GameWindowController* game, const std::string& pile, const std::string& code = "");
  // Presses the card, moves a little and then to the end point, lets go.
  void dragTo(GameWindowController* game, const std::string& pile, const std::string& code, QPointF end);
  // Drags the card onto a card of another pile (or onto the pile itself).
  void dragOnto(GameWindowController* game, const std::string& pile, const std::string& code, const std::string& toPile,
                const std::string& toCode = "");
  // Drags the card to a point of the table away from every pile.
  void dragAway(GameWindowController* game, const std::string& pile, const std::string& code);
  // Does what the action says with the mouse.
  void perform(GameWindowController* game, const Action& action);

  // Arranges the case's table, plays its move with the mouse, checks the
  // piles, counts and history, then takes the move back with one undo step
  // and checks the table is as arranged.
  void playMoveCase(GameWindowController* game, const MoveCase& c, const std::string& rest = "stock");

  // Undoes until nothing is left to undo (at most `limit` steps); answers
  // the steps taken.
  static int undoAll(GameWindowController* game, int limit = 200);

  gametest::TableMouse mouse;
};

}  // namespace pyramidtest

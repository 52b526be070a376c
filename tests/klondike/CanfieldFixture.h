#pragma once
// Shared pieces of the Canfield tests: a Canfield that records its card
// flights, a fixture with no waits, tables laid out and read in the short
// card notation of tests/support/GameTestSupport.h (the standard piles and
// "reserve"), real mouse events on the game's pile views, and the move
// generator the shared solver core uses to find a winnable deal.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <array>
#include <string>
#include <vector>

#include "games/klondike/Canfield.h"
#include "settings/Preferences.h"
#include "tests/support/GameTestSupport.h"
#include "tests/support/Solver.h"
#include "views/CardPileView.h"

// Canfield with its flights recorded.
using RecordingCanfield = gametest::FlightRecording<Canfield>;

namespace canfieldtest {

using gametest::cardOn;
using gametest::describe;
using gametest::Layout;

// One move of a solution.
struct SolverMove {
  enum Kind { Stock, ToFoundation, ToTableau } kind = Stock;
  // Source pile: 'R' reserve, 'W' waste, 'T' tableau (with index), 'S' stock.
  char from = 'S';
  int fromIndex = 0;
  int cardIndex = -1;  // index of the lowest moved card in the source pile
  int toIndex = 0;     // destination tableau pile
};

// A table of the solver: cards as numbers suit * 13 + value, piles bottom
// first (the stock's and the waste's top at the back).
struct SolverState {
  std::vector<int> reserve;
  std::array<std::vector<int>, 4> tableau;
  std::array<int, 4> homes{};  // cards home per suit
  std::vector<int> stock;
  std::vector<int> waste;
  int base = 0;
};

// Canfield with draw one, Superior off and no autoplay, for the shared
// solver core: cards home first, then the reserve's top card, runs between
// tableau piles, the waste's top card, and last the stock.
struct SolverRules {
  using State = SolverState;
  using Move = SolverMove;
  std::vector<SolverMove> moves(const SolverState& s) const;
  SolverState apply(const SolverState& s, const SolverMove& move) const;
  bool won(const SolverState& s) const;
  std::string key(const SolverState& s) const;
};

// Lines deeper than this are given up (the search recurses once a move).
constexpr std::size_t kMaxDepth = 901;

}  // namespace canfieldtest

class CanfieldTest : public gametest::GameTest {
 protected:
  // A Canfield window on screen (nullptr when it cannot open).
  RecordingCanfield* openGame() { return open<RecordingCanfield>(); }

  // Replaces the table: the named piles ("reserve", "waste", "stock",
  // "t1".."t4", "f1".."f4") receive exactly those cards, bottom first and
  // faced as written; every other card goes face down under the named
  // stock. The base rank is set, the history cleared, no moves made, the
  // controls unlocked.
  void arrange(Canfield* game, const gametest::Layout& piles, int base);
  // The view of that name: a standard pile's, or "reserve".
  CardPileView* pileNamed(Canfield* game, const std::string& name) const;
  std::vector<CardPtr> allCards(Canfield* game) const;
  // Every pile by its name, the reserve among them.
  gametest::Layout describeTable(Canfield* game) const;

  // Deals deal number `number` again (as Restart would for that number).
  void dealNumber(Canfield* game, int number);
  canfieldtest::SolverState solverStateOf(Canfield* game) const;
  // The deals `first`, `first` + 1 ... (at most `tries`) until the solver
  // core wins one within `nodeLimit` positions and `accept` takes its
  // moves; that deal is left on the table and its number answered (0 when
  // none was).
  template <class Accept>
  int findDeal(Canfield* game, int first, int tries, int nodeLimit, std::vector<canfieldtest::SolverMove>* moves,
               Accept accept);
  // Plays one move of the solver with the mouse: a stock click, a double
  // click to the foundations, a drag to the tableau.
  void playMove(Canfield* game, const canfieldtest::SolverMove& move);

  // ---- Mouse events on the real widgets ----
  // Draws every pile view once, so each card has its drawn place.
  void layOut(Canfield* game);
  // The card's corner in the table's coordinates (the press point of every
  // gesture below).
  QPointF pointOnCard(CardPileView* view, const CardPtr& card);
  void pressAt(CardPileView* view, QPointF tablePoint, Qt::KeyboardModifiers mods = {}, quint64 gapMs = 1000);
  void moveTo(CardPileView* view, QPointF tablePoint);
  void releaseAt(CardPileView* view, QPointF tablePoint);
  void clickPile(Canfield* game, CardPileView* view);
  void doubleClickCard(Canfield* game, CardPileView* view, const CardPtr& card);
  // Presses the card, drags it over `to` and lets go.
  void dragCard(Canfield* game, CardPileView* from, const CardPtr& card, CardPileView* to);

  std::string readOption(const char* key) const { return GameTest::readOption("Canfield", key); }
  void writeOption(const char* key, const char* value) const { GameTest::writeOption("Canfield", key, value); }

  static void runPending() { gametest::runPending(10); }

  gametest::TableMouse mouse;
  std::vector<CardPtr> spare;
};

template <class Accept>
int CanfieldTest::findDeal(Canfield* game, int first, int tries, int nodeLimit,
                           std::vector<canfieldtest::SolverMove>* moves, Accept accept) {
  const canfieldtest::SolverRules rules;
  for (int number = first; number < first + tries; ++number) {
    dealNumber(game, number);
    gametest::Solver<canfieldtest::SolverRules> solver(rules, nodeLimit, canfieldtest::kMaxDepth);
    gametest::SearchResult result;
    std::vector<canfieldtest::SolverMove> found = solver.solve(solverStateOf(game), &result);
    if (result.solved && accept(found)) {
      *moves = std::move(found);
      return number;
    }
  }
  return 0;
}

#pragma once
// Move generators of the five games for the solver core of the game tests
// (tests/support/Solver.h). Each works on a model of the game's table taken
// from the game's pile views, and each move carries what the player does for
// it with the mouse (a click on a card or pile, or a drag of a card onto
// another card or pile), named by pile and card as in PyramidFixture.h.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class GameWindowController;

namespace pyramidtest {

// What the player does for a move.
struct Action {
  enum Kind { Click, Drag } kind = Click;
  std::string pile;
  std::string code;  // the card pressed; empty: the pile itself (the stock)
  std::string toPile;
  std::string toCode;  // the partner card; empty: the pile itself
};

// Cards as numbers suit * 13 + value; the code in the short notation.
std::string codeOf(int card);

// ---- Pyramid and Giza: Kings and pairs; Pyramid also its stock ----
struct PairState {
  std::uint32_t mask = 0;               // the cells that still hold their card
  std::vector<std::vector<int>> piles;  // Pyramid: play, heap; Giza: the reserve (top at the back)
  std::vector<int> stock;               // top at the back (Pyramid)
  int pass = 1;
  int discarded = 0;
};
struct PairMove {
  enum Kind { King, Pair, Stock } kind = Stock;
  int a = -1, b = -1;  // places: 0..27 cells, 100 + i pile i
  Action action;
};
struct PairRules {
  using State = PairState;
  using Move = PairMove;
  bool pyramidGame = true;  // false: Giza
  std::array<int, 28> cells{};
  std::vector<std::string> pileNames;  // "play", "heap" or "t1".."t8"

  std::vector<Move> moves(const State& s) const;
  State apply(const State& s, const Move& m) const;
  bool won(const State& s) const { return s.discarded == 52; }
  std::string key(const State& s) const;

  // The rules for the game's table, and its position.
  static PairRules of(GameWindowController* game, State* start);
};

// ---- Pyramid Golf and Golf: cards onto the waste, the stock ----
struct GolfState {
  std::uint32_t mask = 0;                 // Pyramid Golf: the cells still full
  std::vector<std::vector<int>> columns;  // Golf
  std::vector<int> stock;                 // top at the back
  int wasteTop = -1;
  int waste = 0;
};
struct GolfMove {
  int from = -1;  // slot (Pyramid Golf) or column; -1 the stock
  Action action;
};
struct GolfRules {
  using State = GolfState;
  using Move = GolfMove;
  bool pyramidGame = true;  // false: Golf
  bool kingStops = false;
  std::array<int, 28> cells{};

  std::vector<Move> moves(const State& s) const;
  State apply(const State& s, const Move& m) const;
  bool won(const State& s) const { return s.waste == 52; }
  std::string key(const State& s) const;
  static GolfRules of(GameWindowController* game, State* start);
};

// ---- Aces Up ----
struct AcesState {
  std::array<std::vector<int>, 4> piles;  // top at the back
  std::vector<int> stock;
  int discarded = 0;
};
struct AcesMove {
  enum Kind { Discard, ToEmpty, Deal } kind = Deal;
  int from = -1, to = -1;
  Action action;
};
struct AcesRules {
  using State = AcesState;
  using Move = AcesMove;
  std::vector<Move> moves(const State& s) const;
  State apply(const State& s, const Move& m) const;
  bool won(const State& s) const { return s.discarded == 48; }
  std::string key(const State& s) const;
  static AcesRules of(GameWindowController* game, State* start);
};

// A slot's card is covered while slot p + r + 1 or p + r + 2 is full.
bool coveredIn(std::uint32_t mask, int slot);

}  // namespace pyramidtest

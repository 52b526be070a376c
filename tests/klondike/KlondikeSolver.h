#pragma once
// The move generator of Klondike in draw one for the tests' solver core
// (tests/support/Solver.h): it finds a line of moves that brings every card
// to the foundations, so a test can play a whole deal through to its win.
//
// With one card drawn at a time and unlimited recycling every card of the
// stock and waste can be brought to the top of the waste at any time, so the
// rules treat them as one pool; the player turns the stock until the card
// shows. Cards are numbered suit * 13 + value.
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace klondikesolver {

struct Table {
  std::array<std::vector<int>, 7> columns;  // bottom card first
  std::array<int, 7> faceDown{};           // the first faceDown cards of a column lie face down
  std::vector<int> pool;                    // the stock's and the waste's cards
};

// A card to a foundation (toColumn -1) or onto a tableau column, from wherever
// it lies (with every card above it when it lies in a column).
struct Move {
  int card = 0;
  int toColumn = -1;
};

struct State {
  Table table;
  std::array<int, 4> home{};  // cards on each suit's foundation
};

struct Rules {
  using State = klondikesolver::State;
  using Move = klondikesolver::Move;
  // The moves worth trying, the most promising first; a move home that can
  // never be wrong comes alone.
  std::vector<Move> moves(const State& s) const;
  State apply(const State& s, const Move& move) const;
  bool won(const State& s) const;
  std::string key(const State& s) const;
};

// A winning line, or nothing when none was found within maxStates positions.
std::optional<std::vector<Move>> solve(const Table& table, int maxStates);

inline int suitOf(int card) { return card / 13; }
inline int valueOf(int card) { return card % 13; }
inline bool isRed(int card) { return suitOf(card) == 1 || suitOf(card) == 2; }

}  // namespace klondikesolver

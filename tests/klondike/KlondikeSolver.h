#pragma once
// A small depth-first solver of Klondike deals in draw one, for the tests: it
// finds a line of moves that brings every card to the foundations, so a test
// can play a whole deal through to its win.
//
// With one card drawn at a time and unlimited recycling every card of the
// stock and waste can be brought to the top of the waste at any time, so the
// solver treats them as one pool; the player turns the stock until the card
// shows. Cards are numbered suit * 13 + value.
#include <array>
#include <optional>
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

// A winning line, or nothing when none was found within maxStates positions.
std::optional<std::vector<Move>> solve(const Table& table, int maxStates);

inline int suitOf(int card) { return card / 13; }
inline int valueOf(int card) { return card % 13; }
inline bool isRed(int card) { return suitOf(card) == 1 || suitOf(card) == 2; }

}  // namespace klondikesolver

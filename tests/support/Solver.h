#pragma once
// The solver core of the game tests: a bounded depth-first search over the
// positions of a game, with a move generator of the game's own. The tests
// use it to find a winnable deal and the moves that win it, then replay
// those moves with real mouse events through the game's pile views.
//
// A game supplies a Rules type with
//   using State = ...;  using Move = ...;
//   std::vector<Move> moves(const State&) const;    // most promising first
//   State apply(const State&, const Move&) const;
//   bool won(const State&) const;
//   std::string key(const State&) const;            // equal for equal positions
// A line deeper than `maxDepth` moves is given up (the search recurses once a
// move).
#include <cstddef>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace gametest {

struct SearchResult {
  bool solved = false;
  int nodes = 0;  // positions visited
};

template <class Rules>
class Solver {
 public:
  using State = typename Rules::State;
  using Move = typename Rules::Move;

  Solver(const Rules& rules, int nodeLimit, std::size_t maxDepth = std::numeric_limits<std::size_t>::max())
      : rules_(rules), nodeLimit_(nodeLimit), maxDepth_(maxDepth) {}

  // The moves that win from `start` (empty and result.solved false when no
  // win was found within the node limit).
  std::vector<Move> solve(const State& start, SearchResult* result = nullptr) {
    seen_.clear();
    path_.clear();
    nodes_ = 0;
    const bool solved = search(start);
    if (result) *result = SearchResult{solved, nodes_};
    return solved ? path_ : std::vector<Move>{};
  }

 private:
  // Depth first, in the order the rules give the moves; the positions on the
  // way down are kept on the heap, so a long line of moves cannot run out of
  // stack (the sanitizers' frames are large).
  struct Frame {
    State state;
    std::vector<Move> moves;
    std::size_t next = 0;
  };
  enum class Entered { Won, Expanded, DeadEnd };

  Entered enter(State state, std::vector<Frame>& stack) {
    if (rules_.won(state)) return Entered::Won;
    if (nodes_ >= nodeLimit_ || path_.size() >= maxDepth_) return Entered::DeadEnd;
    if (!seen_.insert(rules_.key(state)).second) return Entered::DeadEnd;
    ++nodes_;
    std::vector<Move> moves = rules_.moves(state);
    stack.push_back(Frame{std::move(state), std::move(moves), 0});
    return Entered::Expanded;
  }

  bool search(const State& start) {
    std::vector<Frame> stack;
    const Entered first = enter(start, stack);
    if (first != Entered::Expanded) return first == Entered::Won;
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next >= top.moves.size()) {
        // Every move from here failed: back to the position before.
        stack.pop_back();
        if (!path_.empty()) path_.pop_back();
        if (nodes_ >= nodeLimit_) return false;
        continue;
      }
      const Move move = top.moves[top.next++];
      State next = rules_.apply(top.state, move);
      path_.push_back(move);
      const Entered entered = enter(std::move(next), stack);
      if (entered == Entered::Won) return true;
      if (entered == Entered::DeadEnd) {
        path_.pop_back();
        if (nodes_ >= nodeLimit_) return false;
      }
    }
    return false;
  }

  const Rules& rules_;
  int nodeLimit_;
  std::size_t maxDepth_;
  int nodes_ = 0;
  std::unordered_set<std::string> seen_;
  std::vector<Move> path_;
};

// Tries the deals first, first + 1 ... (at most `tries`) and answers the
// first number the solver wins with its moves; `stateOf` makes the start
// position of a deal number. -1 when none was won.
template <class Rules, class StateOf>
int findWinnableDeal(const Rules& rules, StateOf stateOf, int first, int tries, int nodeLimit,
                     std::vector<typename Rules::Move>* moves) {
  for (int number = first; number < first + tries; ++number) {
    Solver<Rules> solver(rules, nodeLimit);
    SearchResult result;
    std::vector<typename Rules::Move> found = solver.solve(stateOf(number), &result);
    if (result.solved) {
      if (moves) *moves = std::move(found);
      return number;
    }
  }
  return -1;
}

// Tries the deals first, first + 1 ... (at most `tries`) and answers the
// first number on which `count` moves can be played one after another, each
// the first move the rules offer; -1 when there is none. A random deal may
// offer fewer: a test that plays moves of a deal plays them on this one.
template <class Rules, class StateOf>
int findDealWithMoves(const Rules& rules, StateOf stateOf, int count, int first = 1, int tries = 100) {
  for (int number = first; number < first + tries; ++number) {
    typename Rules::State state = stateOf(number);
    int played = 0;
    for (; played < count; ++played) {
      const std::vector<typename Rules::Move> moves = rules.moves(state);
      if (moves.empty()) break;
      state = rules.apply(state, moves.front());
    }
    if (played == count) return number;
  }
  return -1;
}

}  // namespace gametest

#pragma once
// The Spider rules for the solver core (tests/support/Solver.h), on a plain
// copy of the table: a face-up run (each card one rank below the card under
// it, of one suit when same-suit moves are on) goes onto a card one rank
// higher or onto an empty pile; a complete run of one suit at the top of a
// pile goes to a foundation; the stock deals one card onto each pile while no
// pile is empty; a face-down card laid bare turns up. No autoplay: the
// complete runs are moved by the player.
#include <string>
#include <vector>

namespace spidertest {

struct SCard {
  int suit = 0;
  int value = 0;  // 0 Ace ... 12 King
  bool up = false;
  bool operator==(const SCard&) const = default;
};

struct SState {
  std::vector<std::vector<SCard>> tableau;  // ten piles, bottom first
  std::vector<SCard> stock;                 // bottom first: the back is dealt next
  int foundations = 0;                      // complete runs cleared
};

struct SMove {
  enum Kind { Run, ToFoundation, Stock } kind = Stock;
  int from = 0;
  int index = 0;  // the lowest card of the run moved
  int to = 0;     // the tableau pile (Run)
};

class SpiderRules {
 public:
  using State = SState;
  using Move = SMove;

  explicit SpiderRules(bool sameSuitMoves) : sameSuit_(sameSuitMoves) {}

  std::vector<Move> moves(const State& state) const;
  State apply(const State& state, const Move& move) const;
  bool won(const State& state) const { return state.foundations == 8; }
  std::string key(const State& state) const;

  // The lowest index from which the cards of the pile can be picked up.
  int runStart(const std::vector<SCard>& pile) const;

 private:
  bool sameSuit_;
};

}  // namespace spidertest

#pragma once
// A small solver for the Yukon family, used by the tests to find a deal they
// can win and the moves that win it. It plays by the games' own rules on a
// plain copy of the table: any face-up tableau card moves with everything
// above it onto a card one rank higher (of the other colour, or of the same
// suit in Russian Solitaire) or, a King, onto an empty pile; a tableau top
// card goes to the first foundation that takes it (an Ace to the first empty
// one); a face-down card laid bare turns up.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace yukontest {

struct SCard {
  int suit = 0;
  int value = 0;  // 0 Ace ... 12 King
  bool up = false;
  bool operator==(const SCard&) const = default;
};

struct STable {
  std::vector<std::vector<SCard>> tableau;
  std::vector<std::vector<SCard>> foundation;
  bool operator==(const STable&) const = default;
};

// One move: a tableau top card to the foundations (toFoundation), or the
// cards of pile `from` from index `index` up onto pile `to`.
struct SMove {
  bool toFoundation = false;
  int from = 0;
  int index = 0;
  int to = 0;
};

enum class BuildRule { AlternateColours, SameSuit };

class YukonSolver {
 public:
  YukonSolver(BuildRule rule, int decks) : rule_(rule), decks_(decks) {}

  // The moves that win from `table`, or nothing within `nodeBudget` positions.
  std::optional<std::vector<SMove>> solve(const STable& table, std::size_t nodeBudget);

  // The foundation a double click would send the card to, or -1.
  static int foundationFor(const STable& table, const SCard& card);
  bool legalOnto(const SCard& moved, const std::vector<SCard>& dest) const;
  // Every legal move, the promising ones first.
  std::vector<SMove> legalMoves(const STable& table) const { return movesFor(table); }
  // Plays a move on the table (with the flip it causes).
  static void apply(STable& table, const SMove& move);

 private:
  bool search(STable& table, int depth);
  std::vector<SMove> movesFor(const STable& table) const;
  bool safeHome(const STable& table, const SCard& card) const;
  static std::string key(const STable& table);

  BuildRule rule_;
  int decks_;
  std::size_t budget_ = 0;
  std::size_t nodes_ = 0;
  bool restricted_ = false;
  std::unordered_set<std::string> seen_;
  std::vector<SMove> path_;
};

}  // namespace yukontest

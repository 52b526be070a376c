#pragma once
// The move generator of the Yukon family for the tests' solver core
// (tests/support/Solver.h), used to find a deal the tests can win and the
// moves that win it. It plays by the games' own rules on a plain copy of the
// table: any face-up tableau card moves with everything above it onto a card
// one rank higher (of the other colour, or of the same suit in Russian
// Solitaire) or, a King, onto an empty pile; a tableau top card goes to the
// first foundation that takes it (an Ace to the first empty one); a
// face-down card laid bare turns up.
#include <string>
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

struct YukonRules {
  using State = STable;
  using Move = SMove;

  BuildRule rule = BuildRule::AlternateColours;
  int decks = 1;
  // Only the moves that lay a card bare, empty a pile or free a card for
  // the foundations (the large two-deck tables need that to be solved).
  bool restricted = false;

  // Every legal move, the promising ones first; a move to the foundations
  // that can never be wrong comes alone.
  std::vector<SMove> moves(const STable& table) const;
  STable apply(const STable& table, const SMove& move) const;
  bool won(const STable& table) const;
  std::string key(const STable& table) const;

  // The foundation a double click would send the card to, or -1.
  static int foundationFor(const STable& table, const SCard& card);
  bool legalOnto(const SCard& moved, const std::vector<SCard>& dest) const;
  // Plays a move on the table (with the turn it causes).
  static void play(STable& table, const SMove& move);

 private:
  bool safeHome(const STable& table, const SCard& card) const;
};

// The moves that win from `table`: first with the restricted moves, then
// with every move, each search within `nodeLimit` positions; empty when
// neither wins.
std::vector<SMove> solveYukon(const STable& table, BuildRule rule, int decks, int nodeLimit, bool* solved);

}  // namespace yukontest

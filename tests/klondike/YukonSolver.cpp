/*
 * Supplies the Yukon rules to the generic solver and runs the search for a winning line. moves
 * lists the candidates in order of promise, apply plays one on a copy of the table, key gives
 * equivalent tables the same text, and won recognises the end. The same rules serve the fixture,
 * which plays the first move offered, so a change in the ordering also changes which moves those
 * tests make.
 */
#include "tests/klondike/YukonSolver.h"

#include <algorithm>

#include "tests/support/Solver.h"

namespace yukontest {

namespace {
// Suits 1 and 2 share one colour, the other two the other; callers only compare results.
int colour(const SCard& c) { return (c.suit == 1 || c.suit == 2) ? 1 : 0; }
}  // namespace

int YukonRules::foundationFor(const STable& table, const SCard& card) {
  // With two decks, two foundations may fit the same card; the lowest index wins.
  for (std::size_t f = 0; f < table.foundation.size(); ++f) {
    const auto& pile = table.foundation[f];
    if (card.value == 0) {
      if (pile.empty()) return static_cast<int>(f);
    } else if (!pile.empty() && pile.back().suit == card.suit && pile.back().value + 1 == card.value) {
      return static_cast<int>(f);
    }
  }
  return -1;
}

bool YukonRules::legalOnto(const SCard& moved, const std::vector<SCard>& dest) const {
  // Value 12 is the King. Otherwise the top card must be exactly one higher: a Seven (6) goes on
  // an Eight (7).
  if (dest.empty()) return moved.value == 12;
  const SCard& top = dest.back();
  if (top.value != moved.value + 1) return false;
  return rule == BuildRule::SameSuit ? top.suit == moved.suit : colour(top) != colour(moved);
}

void YukonRules::play(STable& table, const SMove& move) {
  auto& from = table.tableau[static_cast<std::size_t>(move.from)];
  if (move.toFoundation) {
    // Looked up again because a foundation move does not carry its target. The move must be legal
    // for this table: a result of -1 would index outside the foundations.
    const int f = foundationFor(table, from.back());
    table.foundation[static_cast<std::size_t>(f)].push_back(from.back());
    from.pop_back();
  } else {
    auto& to = table.tableau[static_cast<std::size_t>(move.to)];
    // `from` and `to` must be different piles, since a vector cannot insert a range of itself;
    // moves never pairs a pile with itself.
    to.insert(to.end(), from.begin() + move.index, from.end());
    from.erase(from.begin() + move.index, from.end());
  }
  if (!from.empty()) from.back().up = true;
}

STable YukonRules::apply(const STable& table, const SMove& move) const {
  STable next = table;
  play(next, move);
  return next;
}

bool YukonRules::won(const STable& table) const {
  // Play takes cards out of the tableau only to the foundations, so an empty tableau means all of
  // them are home.
  return std::all_of(table.tableau.begin(), table.tableau.end(), [](const auto& pile) { return pile.empty(); });
}

// A card is safe to send home when no card it could hold is still in play.
bool YukonRules::safeHome(const STable& table, const SCard& card) const {
  // Only an Ace could be laid on a Two, and Aces can go home themselves, so neither rank is worth
  // holding back.
  if (card.value <= 1) return true;
  int home = 0;
  for (const auto& pile : table.foundation) {
    for (const SCard& c : pile) {
      if (c.value != card.value - 1) continue;
      if (rule == BuildRule::SameSuit ? c.suit == card.suit : colour(c) != colour(card)) ++home;
    }
  }
  // Counts the cards one rank lower that could be laid on this one. A red Seven in one deck needs
  // both black Sixes home; with two decks it needs four, or two when building in suit.
  const int needed = (rule == BuildRule::SameSuit ? 1 : 2) * decks;
  return home >= needed;
}

std::string YukonRules::key(const STable& table) const {
  std::vector<std::string> piles;
  for (const auto& pile : table.tableau) {
    std::string s;
    // Codes run from 1 to 52 face down and from 65 to 116 face up, so none equals the '|' (124)
    // that ends a pile. A face-up card of suit 2 and value 12 gives 26 + 12 + 64 + 1 = 103.
    for (const SCard& c : pile) s.push_back(static_cast<char>(c.suit * 13 + c.value + (c.up ? 64 : 0) + 1));
    piles.push_back(s);
  }
  // Sorting makes tables that differ only in the order of their columns count as one position.
  std::sort(piles.begin(), piles.end());
  std::string k;
  for (const auto& p : piles) k += p + '|';
  // The top card is enough, as a foundation holds its suit's run from the Ace up to it. An empty
  // one is -1, stored as 1.
  std::vector<int> tops;
  for (const auto& pile : table.foundation)
    tops.push_back(pile.empty() ? -1 : pile.back().suit * 13 + pile.back().value);
  std::sort(tops.begin(), tops.end());
  for (int t : tops) k.push_back(static_cast<char>(t + 2));
  return k;
}

std::vector<SMove> YukonRules::moves(const STable& table) const {
  std::vector<SMove> home, reveal, empty, other;
  const int n = static_cast<int>(table.tableau.size());
  for (int i = 0; i < n; ++i) {
    const auto& pile = table.tableau[static_cast<std::size_t>(i)];
    if (pile.empty()) continue;
    if (pile.back().up && foundationFor(table, pile.back()) >= 0) {
      SMove m{true, i, static_cast<int>(pile.size()) - 1, 0};
      // Returned alone, dropping the moves gathered so far, which spares the search pointless
      // branches.
      if (safeHome(table, pile.back())) return {m};
      home.push_back(m);
    }
    for (int k = 0; k < static_cast<int>(pile.size()); ++k) {
      if (!pile[static_cast<std::size_t>(k)].up) continue;
      const SCard& card = pile[static_cast<std::size_t>(k)];
      bool triedEmpty = false;
      for (int j = 0; j < n; ++j) {
        if (j == i) continue;
        const auto& dest = table.tableau[static_cast<std::size_t>(j)];
        if (!legalOnto(card, dest)) continue;
        if (dest.empty()) {
          // A King already at the bottom gains nothing; one empty pile is as
          // good as another.
          if (k == 0 || triedEmpty) continue;
          triedEmpty = true;
        }
        SMove m{false, i, k, j};
        // Sorted by what the move leaves behind: a face-down card to turn, an empty pile, or a
        // face-up card. In a restricted search the last kind counts only if that bared card could
        // go home at once.
        if (k > 0 && !pile[static_cast<std::size_t>(k - 1)].up)
          reveal.push_back(m);
        else if (k == 0)
          empty.push_back(m);
        else if (!restricted || foundationFor(table, pile[static_cast<std::size_t>(k - 1)]) >= 0)
          other.push_back(m);
      }
    }
  }
  // Deep piles first: their face-down cards are the hardest to reach.
  auto depth = [&table](const SMove& m) {
    int down = 0;
    for (const SCard& c : table.tableau[static_cast<std::size_t>(m.from)]) down += c.up ? 0 : 1;
    return down;
  };
  // The sort is stable, so equal depths keep pile order and the same table always yields the same
  // list.
  std::stable_sort(reveal.begin(), reveal.end(), [&](const SMove& a, const SMove& b) { return depth(a) > depth(b); });
  std::vector<SMove> all = home;
  all.insert(all.end(), reveal.begin(), reveal.end());
  all.insert(all.end(), empty.begin(), empty.end());
  all.insert(all.end(), other.begin(), other.end());
  return all;
}

std::vector<SMove> solveYukon(const STable& table, BuildRule rule, int decks, int nodeLimit, bool* solved) {
  // The restricted search has fewer branches but can miss a win, so the full one follows with its
  // own nodeLimit. `solved` must not be null, as it is written on either outcome.
  for (bool restricted : {true, false}) {
    const YukonRules rules{rule, decks, restricted};
    gametest::Solver<YukonRules> solver(rules, nodeLimit, 601);
    gametest::SearchResult result;
    std::vector<SMove> moves = solver.solve(table, &result);
    if (result.solved) {
      *solved = true;
      return moves;
    }
  }
  *solved = false;
  return {};
}

}  // namespace yukontest

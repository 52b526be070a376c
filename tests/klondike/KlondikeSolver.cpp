/*
 * Supplies the Klondike rules to the generic search in gametest::Solver and wraps that search in a
 * single call. solve turns a Table into a State with empty foundations and hands the solver a
 * Rules object, whose methods forward to the local functions here. movesOf lists candidate moves,
 * applyMove plays one on a copy of the state with the help of lift, and keyOf writes a position as
 * text. A move names only a card and a target, so it has meaning only for the state it was
 * generated from.
 */
#include "tests/klondike/KlondikeSolver.h"

#include <algorithm>

#include "tests/support/Solver.h"

namespace klondikesolver {

namespace {

// Values run from 0 (Ace) to 12 (King). Card 13, a red Ace, fits on card 1, a black Two, since 0 +
// 1 == 1.
bool fitsOn(int card, int onto) { return isRed(card) != isRed(onto) && valueOf(card) + 1 == valueOf(onto); }

// The count on a foundation is also the value it wants next: an empty one wants value 0, one with
// three cards wants value 3.
bool goesHome(const State& s, int card) { return s.home[static_cast<std::size_t>(suitOf(card))] == valueOf(card); }

// A card that no tableau card will ever need to lie on.
bool safeHome(const State& s, int card) {
  const int v = valueOf(card);
  // Only an Ace could lie on a Two, and an Ace can go straight to its foundation.
  if (v <= 1) return true;
  for (int suit = 0; suit < 4; ++suit) {
    const bool opposite = ((suit == 1 || suit == 2) != isRed(card));
    // For value 5, both foundations of the other colour need at least 5 cards: values 0 to 4 are
    // then home, including the two cards of value 4 that could have lain on this one.
    if (opposite && s.home[static_cast<std::size_t>(suit)] < v) return false;
  }
  return true;
}

std::string keyOf(const State& s) {
  std::string k;
  for (int c = 0; c < 7; ++c) {
    // The letter is read by its place at the start of a column, so it may coincide with a card's
    // character. Cards span '0' to 'c' (48 + 51 = 99) and never equal the '|' that ends a column.
    k += static_cast<char>('a' + s.table.faceDown[static_cast<std::size_t>(c)]);
    for (int card : s.table.columns[static_cast<std::size_t>(c)]) k += static_cast<char>('0' + card);
    k += '|';
  }
  // Pool order does not affect play, so a sorted copy gives equal positions equal keys.
  std::vector<int> pool = s.table.pool;
  std::sort(pool.begin(), pool.end());
  for (int card : pool) k += static_cast<char>('0' + card);
  return k;
}

// Takes the card (and what lies on it) from where it is; answers the cards.
std::vector<int> lift(State& s, int card) {
  auto& pool = s.table.pool;
  if (auto it = std::find(pool.begin(), pool.end(), card); it != pool.end()) {
    pool.erase(it);
    return {card};
  }
  for (std::size_t c = 0; c < 7; ++c) {
    auto& column = s.table.columns[c];
    auto it = std::find(column.begin(), column.end(), card);
    if (it == column.end()) continue;
    std::vector<int> run(it, column.end());
    column.erase(it, column.end());
    int& down = s.table.faceDown[c];
    // With 3 face-down cards and one face-up card lifted, the size falls to 3, equal to down, so
    // the new top card turns up and down becomes 2. If face-up cards remain, the size stays
    // larger.
    if (down > 0 && down == static_cast<int>(column.size())) --down;
    return run;
  }
  return {};
}

State applyMove(const State& from, const Move& move) {
  State s = from;
  std::vector<int> cards = lift(s, move.card);
  if (move.toColumn < 0) {
    // Just one card is counted, so a move home must name a column's last card or a pool card, as
    // movesOf does.
    ++s.home[static_cast<std::size_t>(suitOf(move.card))];
  } else {
    auto& column = s.table.columns[static_cast<std::size_t>(move.toColumn)];
    column.insert(column.end(), cards.begin(), cards.end());
  }
  return s;
}

std::vector<Move> movesOf(const State& s) {
  std::vector<Move> homeMoves;
  for (const auto& column : s.table.columns) {
    if (!column.empty() && goesHome(s, column.back())) homeMoves.push_back({column.back(), -1});
  }
  for (int card : s.table.pool) {
    if (goesHome(s, card)) homeMoves.push_back({card, -1});
  }
  for (const Move& m : homeMoves) {
    if (safeHome(s, m.card)) return {m};  // played at once, no choice to explore
  }

  std::vector<Move> uncover, other, fromPool;
  // Empty columns are interchangeable, so only the first is offered as a target.
  int firstEmpty = -1;
  for (int c = 0; c < 7; ++c) {
    if (s.table.columns[static_cast<std::size_t>(c)].empty()) {
      firstEmpty = c;
      break;
    }
  }
  for (int from = 0; from < 7; ++from) {
    const auto& column = s.table.columns[static_cast<std::size_t>(from)];
    const int down = s.table.faceDown[static_cast<std::size_t>(from)];
    for (int k = down; k < static_cast<int>(column.size()); ++k) {
      const int card = column[static_cast<std::size_t>(k)];
      // A part of the run moves only to let the card beneath it go home.
      if (k > down && !goesHome(s, column[static_cast<std::size_t>(k - 1)])) continue;
      for (int to = 0; to < 7; ++to) {
        if (to == from) continue;
        const auto& dest = s.table.columns[static_cast<std::size_t>(to)];
        bool legal;
        if (dest.empty())
          legal = to == firstEmpty && valueOf(card) == 12 && k > 0;
        else
          legal = fitsOn(card, dest.back());
        if (!legal) continue;
        (k == down && down > 0 ? uncover : other).push_back({card, to});
      }
    }
  }
  for (int card : s.table.pool) {
    for (int to = 0; to < 7; ++to) {
      const auto& dest = s.table.columns[static_cast<std::size_t>(to)];
      const bool legal = dest.empty() ? (to == firstEmpty && valueOf(card) == 12) : fitsOn(card, dest.back());
      if (legal) fromPool.push_back({card, to});
    }
  }
  // Uncovering the deepest column first frees the most.
  std::stable_sort(uncover.begin(), uncover.end(), [&s](const Move& a, const Move& b) {
    // Ranks a move by the face-down cards in its source column; the stable sort keeps equal ones
    // in column order.
    auto depth = [&s](const Move& m) {
      for (std::size_t c = 0; c < 7; ++c) {
        const auto& column = s.table.columns[c];
        if (std::find(column.begin(), column.end(), m.card) != column.end()) return s.table.faceDown[c];
      }
      return 0;
    };
    return depth(a) > depth(b);
  });
  std::vector<Move> all = homeMoves;
  all.insert(all.end(), uncover.begin(), uncover.end());
  all.insert(all.end(), fromPool.begin(), fromPool.end());
  all.insert(all.end(), other.begin(), other.end());
  return all;
}

}  // namespace

std::vector<Move> Rules::moves(const State& s) const { return movesOf(s); }
State Rules::apply(const State& s, const Move& move) const { return applyMove(s, move); }
bool Rules::won(const State& s) const { return s.home[0] + s.home[1] + s.home[2] + s.home[3] == 52; }
std::string Rules::key(const State& s) const { return keyOf(s); }

std::optional<std::vector<Move>> solve(const Table& table, int maxStates) {
  State start;
  // The foundations start at zero, so the table must hold all 52 cards for won to be reachable.
  start.table = table;
  const Rules rules;
  gametest::Solver<Rules> solver(rules, maxStates);
  gametest::SearchResult result;
  std::vector<Move> line = solver.solve(start, &result);
  if (!result.solved) return std::nullopt;
  return line;
}

}  // namespace klondikesolver

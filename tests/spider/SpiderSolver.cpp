/*
 * Models the Spider table as plain values so that a search can try moves without a window. moves
 * gives a pruned list with the most promising first, apply returns the table after one of them,
 * and key turns a table into text for comparing positions. In every pile the last element is the
 * top card. apply does not check its move, so it should be given one that moves returned for the
 * same state.
 */
#include "tests/spider/SpiderSolver.h"

#include <algorithm>

namespace spidertest {

namespace {

void turnUpTop(std::vector<SCard>& pile) {
  if (!pile.empty()) pile.back().up = true;
}

// A run is a king (value 12) thirteen cards from the top, then the same suit falling by one to
// value 0. In a pile of 20 the king must be at index 7. Only the king's face is tested, relying on
// cards above a face-up card being face up too.
bool completeRunOnTop(const std::vector<SCard>& pile) {
  if (pile.size() < 13) return false;
  const std::size_t start = pile.size() - 13;
  const SCard& king = pile[start];
  if (!king.up || king.value != 12) return false;
  for (std::size_t i = start + 1; i < pile.size(); ++i) {
    if (pile[i].suit != king.suit || pile[i].value + 1 != pile[i - 1].value) return false;
  }
  return true;
}

}  // namespace

// Returns the index of the lowest card that can move together with the top one. Face-up values 9,
// 5, 4, 3 give 1, because 5 does not follow 9. An empty pile or a face-down top gives the pile's
// size, so the loop in moves has nothing to try.
int SpiderRules::runStart(const std::vector<SCard>& pile) const {
  if (pile.empty() || !pile.back().up) return static_cast<int>(pile.size());
  int k = static_cast<int>(pile.size()) - 1;
  while (k > 0) {
    const SCard& under = pile[static_cast<std::size_t>(k - 1)];
    const SCard& card = pile[static_cast<std::size_t>(k)];
    if (!under.up || card.value + 1 != under.value) break;
    if (sameSuit_ && under.suit != pile.back().suit) break;
    --k;
  }
  return k;
}

std::vector<SMove> SpiderRules::moves(const SState& state) const {
  const int n = static_cast<int>(state.tableau.size());
  for (int i = 0; i < n; ++i) {
    const auto& pile = state.tableau[static_cast<std::size_t>(i)];
    if (completeRunOnTop(pile)) {
      // A finished run is returned as the only move, so the search does not branch while one is
      // waiting.
      SMove move;
      move.kind = SMove::ToFoundation;
      move.from = i;
      move.index = static_cast<int>(pile.size()) - 13;
      return {move};
    }
  }
  struct Scored {
    SMove move;
    int score;
  };
  std::vector<Scored> scored;
  int firstEmpty = -1;
  for (int j = 0; j < n; ++j) {
    if (state.tableau[static_cast<std::size_t>(j)].empty()) {
      firstEmpty = j;
      break;
    }
  }
  for (int i = 0; i < n; ++i) {
    const auto& pile = state.tableau[static_cast<std::size_t>(i)];
    const int size = static_cast<int>(pile.size());
    // Each k is a possible split: the cards from k to the top move and the rest stay.
    for (int k = runStart(pile); k < size; ++k) {
      const SCard& card = pile[static_cast<std::size_t>(k)];
      const bool bares = k > 0 && !pile[static_cast<std::size_t>(k - 1)].up;
      // A run that sits in suit on the card under it gains nothing by moving.
      const bool seated = k > 0 && pile[static_cast<std::size_t>(k - 1)].up &&
                          pile[static_cast<std::size_t>(k - 1)].value == card.value + 1 &&
                          pile[static_cast<std::size_t>(k - 1)].suit == card.suit;
      if (seated) continue;
      for (int j = 0; j < n; ++j) {
        if (j == i) continue;
        const auto& dest = state.tableau[static_cast<std::size_t>(j)];
        if (dest.empty()) {
          // One empty pile stands for all; a whole pile gains nothing there.
          if (j != firstEmpty || k == 0) continue;
          // At most 40 plus 13 cards, so a move to an empty pile ranks below every move onto a
          // card, which starts at 100.
          scored.push_back({SMove{SMove::Run, i, k, j}, (bares ? 40 : 0) + (size - k)});
          continue;
        }
        if (dest.back().value != card.value + 1) continue;
        const bool inSuit = dest.back().suit == card.suit;
        // Three cards moved in suit off a face-down card score 100 + 60 + 30 + 3 = 193; the same
        // three emptying their pile score 183.
        const int score = 100 + (bares ? 60 : 0) + (k == 0 ? 50 : 0) + (inSuit ? 30 : 0) + (size - k);
        scored.push_back({SMove{SMove::Run, i, k, j}, score});
      }
    }
  }
  // A stable sort keeps equal scores in pile order, so the list is the same on each run.
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
  std::vector<SMove> result;
  for (const Scored& s : scored) result.push_back(s.move);
  // Dealing comes last, and is not offered while a pile is empty.
  if (!state.stock.empty() && firstEmpty < 0) result.push_back(SMove{SMove::Stock, 0, 0, 0});
  return result;
}

SState SpiderRules::apply(const SState& state, const SMove& move) const {
  SState next = state;
  switch (move.kind) {
    case SMove::Stock:
      // One card goes to each pile in order, face up, until the piles or the stock run out.
      for (auto& pile : next.tableau) {
        if (next.stock.empty()) break;
        SCard card = next.stock.back();
        next.stock.pop_back();
        card.up = true;
        pile.push_back(card);
      }
      break;
    case SMove::ToFoundation: {
      auto& pile = next.tableau[static_cast<std::size_t>(move.from)];
      pile.resize(pile.size() - 13);
      turnUpTop(pile);
      next.foundations += 1;
      break;
    }
    case SMove::Run: {
      auto& from = next.tableau[static_cast<std::size_t>(move.from)];
      auto& to = next.tableau[static_cast<std::size_t>(move.to)];
      // The cards are copied before the source is cut. The piles must differ, which moves ensures
      // by skipping j == i.
      to.insert(to.end(), from.begin() + move.index, from.end());
      from.resize(static_cast<std::size_t>(move.index));
      turnUpTop(from);
      break;
    }
  }
  return next;
}

// Suit 1, value 4 is coded 33 + 13 + 4 = 50 face down and 102 face up. Within one deal the stock's
// size tells which cards are left in it, and the finished runs follow from the cards that remain,
// so neither is spelled out. Piles are written in order, so swapping two different piles changes
// the key.
std::string SpiderRules::key(const SState& state) const {
  std::string text;
  text.reserve(160);
  for (const auto& pile : state.tableau) {
    for (const SCard& card : pile) text += static_cast<char>(33 + card.suit * 13 + card.value + (card.up ? 52 : 0));
    text += '|';
  }
  text += static_cast<char>(33 + state.stock.size());
  return text;
}

}  // namespace spidertest

#pragma once
// A move generator for the solver core (tests/support/Solver.h) for the open
// games of the family: Beleaguered Castle, Baker's Dozen and Flower Garden,
// whose every card lies face up from the deal. Single cards move: a top card
// (or any bouquet card) to the foundation of its suit, or onto a tableau pile
// whose top card is one rank higher whatever the suit, or onto an empty pile
// where the game allows it.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "framework/GameWindowController.h"
#include "games/freecell/FlowerGarden.h"
#include "views/CardPileView.h"

namespace thievestest {

struct OpenState {
  std::vector<std::vector<int>> tableau;  // cards as suit * 13 + value, bottom first
  std::vector<int> bouquet;
  std::array<int, 4> homes{};  // cards home per suit

  bool operator==(const OpenState&) const = default;
};

struct OpenMove {
  // from: a tableau pile, or -1 for the bouquet (then `index` is the card's
  // place in it); to: a tableau pile, or -1 for the foundations.
  int from = 0;
  int index = 0;
  int to = -1;
};

class OpenRules {
 public:
  using State = OpenState;
  using Move = OpenMove;

  // pruneBuilt: a card already lying on a card one rank higher never moves
  // onto another such card (that only trades places; it keeps solutions
  // short where empty piles take any card).
  explicit OpenRules(bool emptyTakesAny, bool pruneBuilt = false)
      : emptyTakesAny_(emptyTakesAny), pruneBuilt_(pruneBuilt) {}

  static int suit(int card) { return card / 13; }
  static int value(int card) { return card % 13; }

  std::vector<Move> moves(const State& s) const {
    std::vector<Move> out;
    const int n = static_cast<int>(s.tableau.size());
    auto home = [&s](int card) { return s.homes[static_cast<std::size_t>(suit(card))] == value(card); };
    for (int i = 0; i < n; ++i) {
      const auto& pile = s.tableau[static_cast<std::size_t>(i)];
      if (!pile.empty() && home(pile.back())) out.push_back({i, 0, -1});
    }
    for (int k = 0; k < static_cast<int>(s.bouquet.size()); ++k)
      if (home(s.bouquet[static_cast<std::size_t>(k)])) out.push_back({-1, k, -1});
    auto onto = [&](int card, int from, int index) {
      bool emptyTried = false;
      for (int j = 0; j < n; ++j) {
        if (j == from) continue;
        const auto& dest = s.tableau[static_cast<std::size_t>(j)];
        if (dest.empty()) {
          // One empty pile is as good as another; a lone card gains nothing.
          if (!emptyTakesAny_ || emptyTried) continue;
          if (from >= 0 && s.tableau[static_cast<std::size_t>(from)].size() == 1) continue;
          emptyTried = true;
          out.push_back({from, index, j});
        } else if (value(card) + 1 == value(dest.back()) && !(pruneBuilt_ && built(s, from, card))) {
          out.push_back({from, index, j});
        }
      }
    };
    for (int i = 0; i < n; ++i) {
      const auto& pile = s.tableau[static_cast<std::size_t>(i)];
      if (!pile.empty()) onto(pile.back(), i, 0);
    }
    for (int k = 0; k < static_cast<int>(s.bouquet.size()); ++k) onto(s.bouquet[static_cast<std::size_t>(k)], -1, k);
    return out;
  }

  // The card already lies on a card one rank higher.
  static bool built(const State& s, int from, int card) {
    if (from < 0) return false;
    const auto& pile = s.tableau[static_cast<std::size_t>(from)];
    return pile.size() >= 2 && value(pile[pile.size() - 2]) == value(card) + 1;
  }

  State apply(const State& s, const Move& m) const {
    State t = s;
    int card;
    if (m.from < 0) {
      card = t.bouquet[static_cast<std::size_t>(m.index)];
      t.bouquet.erase(t.bouquet.begin() + m.index);
    } else {
      card = t.tableau[static_cast<std::size_t>(m.from)].back();
      t.tableau[static_cast<std::size_t>(m.from)].pop_back();
    }
    if (m.to < 0)
      t.homes[static_cast<std::size_t>(suit(card))] += 1;
    else
      t.tableau[static_cast<std::size_t>(m.to)].push_back(card);
    return t;
  }

  bool won(const State& s) const { return s.homes[0] + s.homes[1] + s.homes[2] + s.homes[3] == 52; }

  // The piles are alike, so their order does not matter to the position.
  std::string key(const State& s) const {
    std::vector<std::string> piles;
    for (const auto& pile : s.tableau) piles.emplace_back(pile.begin(), pile.end());
    std::sort(piles.begin(), piles.end());
    std::string k(s.bouquet.begin(), s.bouquet.end());
    for (const std::string& p : piles) k += '|' + p;
    return k;
  }

 private:
  bool emptyTakesAny_;
  bool pruneBuilt_;
};

// The game's table as the solver sees it.
inline OpenState openStateOf(GameWindowController* game) {
  OpenState s;
  auto numbers = [](const CardPileView* view) {
    std::vector<int> out;
    for (const CardPtr& card : view->cardPile()->cards()) out.push_back(card->suit() * 13 + card->value());
    return out;
  };
  for (const CardPileView* view : game->tableau) s.tableau.push_back(numbers(view));
  for (const CardPileView* view : game->foundation) {
    for (int card : numbers(view)) s.homes[static_cast<std::size_t>(OpenRules::suit(card))] += 1;
  }
  if (auto* garden = dynamic_cast<FlowerGarden*>(game)) {
    if (garden->reservePileView) s.bouquet = numbers(garden->reservePileView);
  }
  return s;
}

}  // namespace thievestest

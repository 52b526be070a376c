/*
 * Turns the table of an open game into plain integers and works out from them which moves exist,
 * what table a move leaves and a string that stands for a position. Each of() reads the pile views
 * once and splits what it finds: the changing part goes out through the start pointer, the fixed
 * part stays in the rules object. From then on moves(), apply() and key() work on the model alone
 * and touch no widget. apply() does not check a move, so it must get one that moves() gave for the
 * same state.
 */
#include "tests/pyramid/PyramidSolvers.h"

#include "cards/CardPile.h"
#include "framework/GameWindowController.h"
#include "tests/pyramid/PyramidFixture.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"

namespace pyramidtest {

namespace {

// Gives 0 to 51 for suits 0 to 3 and values 0 to 12, where 0 is the Ace and 12 the King. Suit 2
// with value 4 is 30, which codeOf writes as 5H.
int numberOf(const CardPtr& card) { return card->suit() * 13 + card->value(); }
int valueOf(int card) { return card % 13; }
int suitOf(int card) { return card / 13; }

std::vector<int> numbers(const CardPileView* view) {
  std::vector<int> out;
  for (const CardPtr& card : view->cardPile()->cards()) out.push_back(numberOf(card));
  return out;
}

// Fills the cells and the mask together: bit i is set exactly when cells[i] holds a card, and an
// empty slot keeps -1 with its bit clear. The mask is what changes later; the cells stay as read
// here.
void readSlots(GameWindowController* game, std::array<int, 28>& cells, std::uint32_t& mask) {
  mask = 0;
  cells.fill(-1);
  const CardPile* pile = pyramidOf(game)->cardPile();
  for (int i = 0; i < 28 && i < pile->cardCount(); ++i) {
    CardPtr card = pile->cardAtIndex(i);
    // An empty slot is skipped but keeps its index, so the cards after it stay in their own slots.
    if (!card || CardPile::isNilCard(card)) continue;
    cells[static_cast<std::size_t>(i)] = numberOf(card);
    mask |= 1u << i;
  }
}

// Cards 0 to 51 become the characters '0' to 'c'. None of them is the '|' that opens a list, so
// the same cards split differently over the piles give different keys.
void appendList(std::string& key, const std::vector<int>& cards) {
  key += '|';
  for (int c : cards) key += static_cast<char>('0' + c);
}

Action clickAt(const std::string& pile, const std::string& code) { return Action{Action::Click, pile, code, "", ""}; }

}  // namespace

// The order of the letters fixes the meaning of the numbers. The card must be 0 to 51, as the -1
// of an empty cell would index before the strings.
std::string codeOf(int card) {
  static const char* ranks = "A23456789TJQK";
  static const char* suits = "CDHS";
  return std::string{ranks[valueOf(card)], suits[suitOf(card)]};
}

bool coveredIn(std::uint32_t mask, int slot) {
  const int row = PyramidPileView::getRow(slot);
  // The bottom row has nothing below it. Without this return slot 27 would shift the mask by 34
  // and 35, which is undefined for 32 bits.
  if (row >= 6) return false;
  // Slot 4, in the middle of row 2, is covered by slots 7 and 8.
  const int left = slot + row + 1;
  return ((mask >> left) & 1u) || ((mask >> (left + 1)) & 1u);
}

// ---------------------------------------------------------------------------
// Pyramid and Giza

PairRules PairRules::of(GameWindowController* game, State* start) {
  PairRules rules;
  State s;
  readSlots(game, rules.cells, s.mask);
  if (auto* p = dynamic_cast<Pyramid*>(game)) {
    rules.pyramidGame = true;
    // The order must match the piles on the next line, and apply() relies on it too: index 0 is
    // play, index 1 is heap.
    rules.pileNames = {"play", "heap"};
    s.piles = {numbers(p->playPile), numbers(p->wastePile)};
    s.stock = numbers(p->stockPile);
    s.pass = p->passCount;
  } else {
    rules.pyramidGame = false;
    // Names and piles grow together, so place 100 + i finds both. The stock stays empty and the
    // pass stays 1.
    for (std::size_t i = 0; i < game->tableau.size(); ++i) {
      rules.pileNames.push_back("t" + std::to_string(i + 1));
      s.piles.push_back(numbers(game->tableau[i]));
    }
  }
  s.discarded = game->discardPile->cardPile()->cardCount();
  *start = s;
  return rules;
}

// Collects the cards free to be taken, then offers Kings, pairs and last the stock.
std::vector<PairMove> PairRules::moves(const State& s) const {
  struct Place {
    int where;
    int card;
  };
  std::vector<Place> available;
  for (int i = 27; i >= 0; --i) {
    if ((s.mask >> i) & 1u && !coveredIn(s.mask, i)) available.push_back({i, cells[static_cast<std::size_t>(i)]});
  }
  for (std::size_t i = 0; i < s.piles.size(); ++i) {
    if (!s.piles[i].empty()) available.push_back({100 + static_cast<int>(i), s.piles[i].back()});
  }
  // Places below 100 are pyramid slots; 100 and up are piles, counted from 100.
  auto pileOf = [this](int where) {
    return where < 100 ? std::string("pyramid") : pileNames[static_cast<std::size_t>(where - 100)];
  };
  std::vector<Move> out;
  for (const Place& p : available) {
    if (valueOf(p.card) == 12) out.push_back(Move{Move::King, p.where, -1, clickAt(pileOf(p.where), codeOf(p.card))});
  }
  for (std::size_t i = 0; i < available.size(); ++i) {
    // Starting at i + 1 offers each pair once and never a card with itself.
    for (std::size_t j = i + 1; j < available.size(); ++j) {
      const Place& a = available[i];
      const Place& b = available[j];
      // Values count from 0, so ranks adding up to 13 give 11 here: a 5 and an 8 are 4 + 7. A King
      // (12) can have no partner.
      if (valueOf(a.card) + valueOf(b.card) != 11) continue;
      out.push_back(Move{Move::Pair, a.where, b.where,
                         Action{Action::Drag, pileOf(a.where), codeOf(a.card), pileOf(b.where), codeOf(b.card)}});
    }
  }
  if (pyramidGame) {
    // Turning the heap over needs a card in play or heap; otherwise apply() would take a card from
    // an empty stock.
    const bool recycle = s.stock.empty() && s.pass < 3 && (!s.piles[0].empty() || !s.piles[1].empty());
    if (!s.stock.empty() || recycle) out.push_back(Move{Move::Stock, -1, -1, clickAt("stock", "")});
  }
  return out;
}

PairState PairRules::apply(const State& s, const Move& m) const {
  State n = s;
  // Counts one discard for each card taken, so a pair adds two towards the 52 of a win.
  auto take = [&n](int where) {
    if (where < 100)
      n.mask &= ~(1u << where);
    else
      n.piles[static_cast<std::size_t>(where - 100)].pop_back();
    n.discarded += 1;
  };
  switch (m.kind) {
    case Move::King:
      take(m.a);
      break;
    case Move::Pair:
      take(m.a);
      take(m.b);
      break;
    case Move::Stock: {
      std::vector<int>& play = n.piles[0];
      std::vector<int>& heap = n.piles[1];
      // Turning over and dealing the first card are one move. Heap 1, 2 with 3 in play becomes the
      // stock 3, 2, 1, whose back card 1 is dealt first, so the cards return in their old order.
      if (n.stock.empty()) {
        n.pass += 1;
        heap.insert(heap.end(), play.begin(), play.end());
        play.clear();
        n.stock.assign(heap.rbegin(), heap.rend());
        heap.clear();
      } else if (!play.empty()) {
        heap.push_back(play.back());
        play.clear();
      }
      // Play is empty by now in all three cases, so a stock move leaves exactly one card in it.
      play.push_back(n.stock.back());
      n.stock.pop_back();
      break;
    }
  }
  return n;
}

std::string PairRules::key(const State& s) const {
  std::string key = std::to_string(s.mask) + ':' + std::to_string(s.pass);
  if (pyramidGame) {
    for (const auto& pile : s.piles) appendList(key, pile);
    appendList(key, s.stock);
  } else {
    // These piles only lose cards from the back, so their sizes tell their contents. Pyramid's
    // play and heap also gain cards and need full lists.
    for (const auto& pile : s.piles) key += static_cast<char>('0' + pile.size());
  }
  return key;
}

// ---------------------------------------------------------------------------
// Pyramid Golf and Golf

GolfRules GolfRules::of(GameWindowController* game, State* start) {
  GolfRules rules;
  State s;
  if (dynamic_cast<PyramidGolf*>(game)) {
    rules.pyramidGame = true;
    readSlots(game, rules.cells, s.mask);
  } else {
    rules.pyramidGame = false;
    // The cast is unchecked: a game that is not Pyramid Golf must be a Golf here.
    rules.kingStops = static_cast<Golf*>(game)->kingStopsSequence;
    for (CardPileView* view : game->tableau) s.columns.push_back(numbers(view));
  }
  s.stock = numbers(game->stockPile);
  const std::vector<int> waste = numbers(game->discardPile);
  s.waste = static_cast<int>(waste.size());
  s.wasteTop = waste.empty() ? -1 : waste.back();
  *start = s;
  return rules;
}

std::vector<GolfMove> GolfRules::moves(const State& s) const {
  std::vector<Move> out;
  auto fits = [this](int card, int top) {
    if (top < 0) return false;
    const int c = valueOf(card), w = valueOf(top);
    // The remainder joins the ends: King and Ace fit each other, as (12 + 1) % 13 is 0. Golf below
    // has no such wrap.
    if (pyramidGame) return (c + 1) % 13 == w || (w + 1) % 13 == c;
    if (w == 12 && kingStops) return false;
    return c + 1 == w || w + 1 == c;
  };
  if (pyramidGame) {
    for (int i = 27; i >= 0; --i) {
      const int card = cells[static_cast<std::size_t>(i)];
      // The mask has to be asked first, since cells keeps the number of a card already played.
      if ((s.mask >> i) & 1u && !coveredIn(s.mask, i) && fits(card, s.wasteTop))
        out.push_back(Move{i, clickAt("pyramid", codeOf(card))});
    }
  } else {
    for (std::size_t i = 0; i < s.columns.size(); ++i) {
      if (!s.columns[i].empty() && fits(s.columns[i].back(), s.wasteTop))
        out.push_back(Move{static_cast<int>(i), clickAt("t" + std::to_string(i + 1), codeOf(s.columns[i].back()))});
    }
  }
  if (!s.stock.empty()) out.push_back(Move{-1, clickAt("stock", "")});
  return out;
}

GolfState GolfRules::apply(const State& s, const Move& m) const {
  State n = s;
  if (m.from < 0) {
    n.wasteTop = n.stock.back();
    n.stock.pop_back();
  } else if (pyramidGame) {
    n.mask &= ~(1u << m.from);
    n.wasteTop = cells[static_cast<std::size_t>(m.from)];
  } else {
    n.wasteTop = n.columns[static_cast<std::size_t>(m.from)].back();
    n.columns[static_cast<std::size_t>(m.from)].pop_back();
  }
  // A card reaches the waste in all three cases, so the count grows by one a move.
  n.waste += 1;
  return n;
}

std::string GolfRules::key(const State& s) const {
  // The stock loses cards only from its top, so its size is enough. The waste top must be
  // included, because the same cards played in another order can leave another one showing.
  std::string key = std::to_string(s.mask) + ':' + std::to_string(s.stock.size()) + ':' + std::to_string(s.wasteTop);
  for (const auto& column : s.columns) key += static_cast<char>('0' + column.size());
  return key;
}

// ---------------------------------------------------------------------------
// Aces Up

AcesRules AcesRules::of(GameWindowController* game, State* start) {
  State s;
  for (std::size_t i = 0; i < 4 && i < game->tableau.size(); ++i) s.piles[i] = numbers(game->tableau[i]);
  s.stock = numbers(game->stockPile);
  s.discarded = game->discardPile->cardPile()->cardCount();
  *start = s;
  return AcesRules{};
}

std::vector<AcesMove> AcesRules::moves(const State& s) const {
  // The Ace has value 0 but ranks above the King, hence 13.
  auto rank = [](int card) { return valueOf(card) == 0 ? 13 : valueOf(card); };
  std::vector<Move> out;
  for (int i = 0; i < 4; ++i) {
    const auto& pile = s.piles[static_cast<std::size_t>(i)];
    if (pile.empty() || valueOf(pile.back()) == 0) continue;
    for (int j = 0; j < 4; ++j) {
      const auto& other = s.piles[static_cast<std::size_t>(j)];
      if (j == i || other.empty()) continue;
      if (suitOf(other.back()) == suitOf(pile.back()) && rank(other.back()) > rank(pile.back())) {
        out.push_back(Move{Move::Discard, i, -1, clickAt("t" + std::to_string(i + 1), codeOf(pile.back()))});
        // One higher card is enough; going on could offer the same discard twice.
        break;
      }
    }
  }
  int empty = -1;
  // Only the leftmost empty pile becomes a target, so a card has at most one such move.
  for (int j = 0; j < 4 && empty < 0; ++j) {
    if (s.piles[static_cast<std::size_t>(j)].empty()) empty = j;
  }
  if (empty >= 0) {
    // Aces first: an Ace alone on a pile is out of the way for good.
    for (int pass = 0; pass < 2; ++pass) {
      for (int i = 0; i < 4; ++i) {
        const auto& pile = s.piles[static_cast<std::size_t>(i)];
        // A card alone on its pile is left out, as moving it would only change which pile is
        // empty. Pass 0 lets Aces through, pass 1 the other cards.
        if (pile.size() < 2 || (valueOf(pile.back()) == 0) != (pass == 0)) continue;
        out.push_back(Move{Move::ToEmpty, i, empty,
                           Action{Action::Drag, "t" + std::to_string(i + 1), codeOf(pile.back()),
                                  "t" + std::to_string(empty + 1), ""}});
      }
    }
  }
  if (!s.stock.empty()) out.push_back(Move{Move::Deal, -1, -1, clickAt("stock", "")});
  return out;
}

AcesState AcesRules::apply(const State& s, const Move& m) const {
  State n = s;
  switch (m.kind) {
    case Move::Discard:
      n.piles[static_cast<std::size_t>(m.from)].pop_back();
      n.discarded += 1;
      break;
    case Move::ToEmpty:
      n.piles[static_cast<std::size_t>(m.to)].push_back(n.piles[static_cast<std::size_t>(m.from)].back());
      n.piles[static_cast<std::size_t>(m.from)].pop_back();
      break;
    case Move::Deal:
      // Deals from the back of the stock to piles 0 to 3 in turn and stops early if the stock runs
      // out.
      for (auto& pile : n.piles) {
        if (n.stock.empty()) break;
        pile.push_back(n.stock.back());
        n.stock.pop_back();
      }
      break;
  }
  return n;
}

std::string AcesRules::key(const State& s) const {
  std::string key = std::to_string(s.stock.size());
  // Cards can move between piles here, so sizes would not do and the full lists go in.
  for (const auto& pile : s.piles) appendList(key, pile);
  return key;
}

}  // namespace pyramidtest

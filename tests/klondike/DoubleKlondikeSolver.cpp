/*
 * Implements the rules and move ordering that the solver core searches with, on plain numbers.
 * moves lists candidates for a State, play carries one out, and key condenses a position so that
 * repeats can be recognised. play checks nothing itself, so a move must first pass isLegal or come
 * from moves. foundationFor is the one place that picks a foundation, and both the generator and
 * the legality check rely on its answer.
 */
#include "tests/klondike/DoubleKlondikeSolver.h"

#include <algorithm>

namespace solver {

// Card 22 is suit 1, value 9, so it reads "TD", or "td" face down.
std::string name(Card c, bool faceUp) {
  // The short card notation of the game tests: "TH", "kh" face down.
  std::string text{"A23456789TJQK"[valueOf(c)], "CDHS"[suitOf(c)]};
  if (!faceUp) text = {"a23456789tjqk"[valueOf(c)], "cdhs"[suitOf(c)]};
  return text;
}

int State::cardsHome() const {
  int home = 0;
  for (const Foundation& f : foundations) home += f.count;
  return home;
}

// Moves shift cards between piles without changing this total, so a position is won once cardsHome
// reaches it.
int State::cardCount() const {
  int count = static_cast<int>(stock.size() + waste.size()) + cardsHome();
  for (const Column& c : tableau) count += static_cast<int>(c.cards.size());
  return count;
}

std::string State::describe() const {
  std::string text = "stock";
  for (Card c : stock) text += " " + name(c, false);
  text += "\nwaste";
  for (Card c : waste) text += " " + name(c);
  for (const Column& column : tableau) {
    text += "\ncolumn";
    for (std::size_t i = 0; i < column.cards.size(); ++i)
      text += " " + name(column.cards[i], static_cast<int>(i) >= column.faceDown);
  }
  // A foundation is shown by its top card, so count 5 in hearts prints "5H". The suit test comes
  // first because an empty one has no top card to name.
  for (const Foundation& f : foundations)
    text += "\nfoundation " + (f.suit < 0 ? std::string("-") : name(makeCard(f.suit, f.count - 1)));
  text += "\npasses " + std::to_string(passes) + "\n";
  return text;
}

std::string Move::describe() const {
  switch (kind) {
    case StockClick:
      return "stock";
    case WasteToTableau:
      return "waste->column " + std::to_string(to);
    case WasteToFoundation:
      return "waste->foundation " + std::to_string(to);
    case TableauToTableau:
      return "column " + std::to_string(from) + "[" + std::to_string(index) + "]->column " + std::to_string(to);
    case TableauToFoundation:
      return "column " + std::to_string(from) + "->foundation " + std::to_string(to);
  }
  return "?";
}

bool Model::canStack(Card moving, const Column& onto) const {
  // Value 12 is the King. On a column with cards the moving card must be exactly one lower, so
  // nothing stacks on an Ace.
  if (onto.cards.empty()) return valueOf(moving) == 12;
  Card top = onto.cards.back();
  if (valueOf(moving) + 1 != valueOf(top)) return false;
  return options_.rules == Rules::Klondike ? colourOf(moving) != colourOf(top) : suitOf(moving) == suitOf(top);
}

int Model::foundationFor(const State& s, Card c) const {
  for (std::size_t i = 0; i < s.foundations.size(); ++i) {
    const Foundation& f = s.foundations[i];
    // Values start at 0, so a foundation's count equals the value it takes next: with Ace to 5 on
    // it, count is 5 and the 6 (value 5) fits. When two foundations fit equally, the lower index
    // wins.
    if (valueOf(c) == 0 ? f.suit < 0 : (f.suit == suitOf(c) && f.count == valueOf(c))) return static_cast<int>(i);
  }
  return -1;
}

bool Model::isLegal(const State& s, const Move& m) const {
  const int columns = static_cast<int>(s.tableau.size());
  switch (m.kind) {
    case Move::StockClick:
      if (!s.stock.empty()) return true;
      if (options_.rules == Rules::Australian || s.waste.empty()) return false;
      // A limit of 2 allows a recycle at passes 0 and 1 and refuses it at 2. A negative limit
      // allows any number.
      return options_.recycleLimit < 0 || s.passes < options_.recycleLimit;
    case Move::WasteToTableau:
      return !s.waste.empty() && m.to >= 0 && m.to < columns && canStack(s.waste.back(), s.tableau[m.to]);
    case Move::WasteToFoundation:
      // Only the foundation that foundationFor picks is legal, even if another would fit. The m.to
      // >= 0 test keeps an unset -1 from matching the -1 that means no foundation.
      return !s.waste.empty() && m.to >= 0 && m.to == foundationFor(s, s.waste.back());
    case Move::TableauToTableau: {
      if (m.from < 0 || m.from >= columns || m.to < 0 || m.to >= columns || m.from == m.to) return false;
      const Column& from = s.tableau[m.from];
      // Face-down cards cannot be picked up, and the default index -1 is refused here too, before
      // it is used to reach a card.
      if (m.index < from.faceDown || m.index >= static_cast<int>(from.cards.size())) return false;
      // Klondike needs an unbroken run from the moved card to the top; Australian rules skip this
      // and take whatever lies above it.
      if (options_.rules == Rules::Klondike) {
        for (std::size_t i = m.index + 1; i < from.cards.size(); ++i) {
          Card below = from.cards[i - 1], above = from.cards[i];
          if (valueOf(above) + 1 != valueOf(below) || colourOf(above) == colourOf(below)) return false;
        }
      }
      return canStack(from.cards[m.index], s.tableau[m.to]);
    }
    case Move::TableauToFoundation: {
      if (m.from < 0 || m.from >= columns) return false;
      const Column& from = s.tableau[m.from];
      if (static_cast<int>(from.cards.size()) <= from.faceDown) return false;
      return m.to >= 0 && m.to == foundationFor(s, from.cards.back());
    }
  }
  return false;
}

void Model::play(State& s, const Move& m) const {
  auto home = [&s](Card c, int f) {
    s.foundations[f].suit = suitOf(c);
    s.foundations[f].count += 1;
  };
  auto uncover = [](Column& column) {
    // When the last face-up card leaves, the new top card is turned. With 3 face down and 1 face
    // up, removing the top leaves 3 cards and faceDown drops to 2. An emptied column already has
    // faceDown 0, since only face-up cards are moved.
    if (!column.cards.empty() && column.faceDown >= static_cast<int>(column.cards.size()))
      column.faceDown = static_cast<int>(column.cards.size()) - 1;
  };
  switch (m.kind) {
    case Move::StockClick: {
      if (s.stock.empty()) {
        // The waste is turned over: waste a, b, c becomes stock c, b, a, so a is drawn first
        // again. The same click then goes on to draw.
        s.stock.assign(s.waste.rbegin(), s.waste.rend());
        s.waste.clear();
        s.passes += 1;
      }
      const int draw = options_.rules == Rules::Australian ? 1 : options_.numDraw;
      // A short stock gives what it has: with 2 cards left and numDraw 3, two are turned.
      for (int i = 0; i < draw && !s.stock.empty(); ++i) {
        s.waste.push_back(s.stock.back());
        s.stock.pop_back();
      }
      break;
    }
    case Move::WasteToTableau:
      s.tableau[m.to].cards.push_back(s.waste.back());
      s.waste.pop_back();
      break;
    case Move::WasteToFoundation:
      home(s.waste.back(), m.to);
      s.waste.pop_back();
      break;
    case Move::TableauToTableau: {
      Column& from = s.tableau[m.from];
      Column& to = s.tableau[m.to];
      // Copy before the resize, which drops the moved cards from the source. The two columns must
      // differ, which isLegal ensures, as a vector cannot insert a range of itself.
      to.cards.insert(to.cards.end(), from.cards.begin() + m.index, from.cards.end());
      from.cards.resize(m.index);
      uncover(from);
      break;
    }
    case Move::TableauToFoundation: {
      Column& from = s.tableau[m.from];
      home(from.cards.back(), m.to);
      from.cards.pop_back();
      uncover(from);
      break;
    }
  }
}

// A card that no other card will ever need as its base.
bool Model::isSafeHome(const State& s, Card c) const {
  const int value = valueOf(c);
  // An Ace carries nothing, and a Two could carry only an Ace, which can go home itself.
  if (value <= 1) return true;
  if (options_.rules == Rules::Australian) return true;  // only its own suit's next lower card could use it
  // Every card of the other colour one lower is home already.
  const int needed = 2 * (static_cast<int>(s.foundations.size()) / 4);
  int home = 0;
  for (const Foundation& f : s.foundations) {
    // With eight foundations needed is 4. A red 6 (value 5) is safe once all four black
    // foundations hold at least 5 cards, Ace to 5, so no black 5 is left that might want it.
    if (f.suit >= 0 && colourOf(makeCard(f.suit, 0)) != colourOf(c) && f.count >= value) ++home;
  }
  return home >= needed;
}

std::vector<Move> Model::moves(const State& s) const {
  std::vector<Move> list;
  const int columns = static_cast<int>(s.tableau.size());
  // To the foundations.
  std::vector<Move> home;
  if (!s.waste.empty()) {
    int f = foundationFor(s, s.waste.back());
    if (f >= 0) home.push_back(Move{Move::WasteToFoundation, -1, -1, f});
  }
  for (int c = 0; c < columns; ++c) {
    const Column& column = s.tableau[c];
    if (static_cast<int>(column.cards.size()) <= column.faceDown) continue;
    int f = foundationFor(s, column.cards.back());
    if (f >= 0) home.push_back(Move{Move::TableauToFoundation, c, static_cast<int>(column.cards.size()) - 1, f});
  }
  for (const Move& m : home) {
    Card c = m.kind == Move::WasteToFoundation ? s.waste.back() : s.tableau[m.from].cards.back();
    // Returning this move alone prunes the search: delaying it gains nothing, so no alternatives
    // are listed.
    if (isSafeHome(s, c)) return {m};
  }

  // Column to column: runs that bare a card (face down, or one that can go
  // home next), or empty their column.
  std::vector<std::pair<int, Move>> shifts;
  for (int c = 0; c < columns; ++c) {
    const Column& from = s.tableau[c];
    const int size = static_cast<int>(from.cards.size());
    for (int i = from.faceDown; i < size; ++i) {
      Move m{Move::TableauToTableau, c, i, -1};
      int rank = -1;
      if (i == 0) {
        if (valueOf(from.cards[0]) == 12) continue;  // a King already heads its column
        rank = 1;
      } else if (i == from.faceDown) {
        // Runs lying directly on face-down cards come first, those over more hidden cards earlier:
        // 6 hidden gives rank 9, 1 hidden gives rank 4.
        rank = 3 + from.faceDown;
      } else if (foundationFor(s, from.cards[i - 1]) >= 0) {
        rank = 2;
      } else if (options_.rules == Rules::Australian) {
        // Australian groups can be split anywhere, so the remaining shifts are kept as a late
        // resort. In Klondike they are dropped.
        rank = 0;
      } else {
        continue;
      }
      bool toEmpty = false;
      for (int t = 0; t < columns; ++t) {
        if (t == c) continue;
        const bool empty = s.tableau[t].cards.empty();
        if (empty && toEmpty) continue;  // one empty column is as good as another
        m.to = t;
        if (!isLegal(s, m)) continue;
        if (empty) toEmpty = true;
        shifts.emplace_back(rank, m);
      }
    }
  }
  // The stable sort keeps column order within a rank, so the search order is repeatable.
  std::stable_sort(shifts.begin(), shifts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [rank, m] : shifts) {
    if (rank > 0) list.push_back(m);
  }
  // Home moves that are not certain to be harmless follow the useful shifts. Waste plays, rank 0
  // shifts and the stock click come after them.
  list.insert(list.end(), home.begin(), home.end());
  if (!s.waste.empty()) {
    bool toEmpty = false;
    for (int t = 0; t < columns; ++t) {
      const bool empty = s.tableau[t].cards.empty();
      if (empty && toEmpty) continue;
      Move m{Move::WasteToTableau, -1, -1, t};
      if (!isLegal(s, m)) continue;
      if (empty) toEmpty = true;
      list.push_back(m);
    }
  }
  for (const auto& [rank, m] : shifts) {
    if (rank == 0) list.push_back(m);
  }
  Move click{Move::StockClick, -1, -1, -1};
  if (isLegal(s, click)) list.push_back(click);
  return list;
}

// Positions that differ only in the recycles made are one position when the
// recycles are unlimited.
std::string Model::key(const State& s) const {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  for (Card c : s.stock) mix(c);
  // Cards go up to 51, so the marks from 200 on cannot be mistaken for one. They keep pile borders
  // in the key: card 5 in the stock mixes 5, 200, 201, but in the waste 200, 5, 201.
  mix(200);
  for (Card c : s.waste) mix(c);
  mix(201);
  for (const Column& column : s.tableau) {
    mix(202 + static_cast<std::uint64_t>(column.faceDown));
    for (Card c : column.cards) mix(c);
  }
  // The count stays below 32, so suit and count never overlap: three diamonds give 2 * 32 + 3 =
  // 67, an empty foundation 0.
  for (const Foundation& f : s.foundations) mix(static_cast<std::uint64_t>(f.suit + 1) * 32 + static_cast<std::uint64_t>(f.count));
  if (options_.recycleLimit >= 0) mix(static_cast<std::uint64_t>(s.passes));
  // The string holds the raw bytes of the hash, good for comparing but not for printing.
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

}  // namespace solver

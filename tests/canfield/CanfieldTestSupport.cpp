/*
 * Brings a Canfield game into a chosen position, searches for a winning line from it and plays on
 * the table with simulated mouse events. A test sets the position with arrange() or dealNumber(),
 * solverDealOf() turns it into plain card numbers, and solve() returns the moves to replay through
 * the click and drag helpers. Both sides list a pile from bottom to top, so the card indexes in a
 * solver move fit the real piles. The short pile keys such as "T1" are shared by the fixture's
 * helpers, and the mouse helpers depend on the pile views being laid out first.
 */
#include "tests/canfield/CanfieldTestSupport.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_set>

#include "cards/CardUndo.h"
#include "views/BackgroundView.h"
#include "views/ViewGeometry.h"

void RecordingCanfield::flyImage(const QImage& image, const QRectF& start, const QPointF& destination,
                                 double duration) {
  // Counts the flight and still lets the base class carry it out, so the game behaves as usual
  // while it is being counted.
  ++flights;
  Canfield::flyImage(image, start, destination, duration);
}

namespace canfield {

QString nameOf(const Card& card) { return QString::fromStdString(gametest::cardName(card)); }

// Compares by printed name and returns nullptr when no card matches, which arrange() uses to catch
// a misspelt name.
CardPtr findCard(const std::vector<CardPtr>& cards, const QString& name) {
  for (const CardPtr& card : cards) {
    if (nameOf(*card) == name) return card;
  }
  return nullptr;
}

// Lists the pile from bottom to top with face-down cards in brackets, so a card turned the wrong
// way shows up as a difference in the text.
QString describe(const CardPileView* view) {
  QStringList items;
  for (const CardPtr& card : view->cardPile()->cards())
    items << (card->faceUp() ? nameOf(*card) : QStringLiteral("[") + nameOf(*card) + QStringLiteral("]"));
  return items.join(' ');
}

// ---------------------------------------------------------------------------
// The solver

namespace {

// The solver numbers cards 0 to 51 as suit * 13 + value, with the Ace as value 0. Card 25 is thus
// suit 1, value 12, a King.
int suitOf(int card) { return card / 13; }
int valueOf(int card) { return card % 13; }
bool isRed(int card) { return suitOf(card) == 1 || suitOf(card) == 2; }
// card goes on top in the tableau: one rank lower (a King on an Ace), the
// other colour.
bool fitsTableau(int card, int top) { return isRed(card) != isRed(top) && (valueOf(card) + 1) % 13 == valueOf(top); }

// A whole position held by value, so that copying it is enough to return to it after a failed
// move.
struct State {
  std::vector<int> reserve;
  std::array<std::vector<int>, 4> tableau;
  std::array<int, 4> homes{};  // cards home per suit
  std::vector<int> stock;      // top at the back
  std::vector<int> waste;      // top at the back
  int base = 0;

  int homeCount() const { return homes[0] + homes[1] + homes[2] + homes[3]; }
  // A suit starts at the base value and wraps after the King: with base 11 and 3 cards home
  // (Queen, King, Ace) the next value is (11 + 3) % 13 = 1, a Two.
  bool fitsHome(int card) const { return valueOf(card) == (base + homes[suitOf(card)]) % 13; }

  std::uint64_t hash() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](int v) {
      h ^= static_cast<std::uint64_t>(v + 1);
      h *= 1099511628211ull;
    };
    auto list = [&mix](const std::vector<int>& cards) {
      // The length goes in before the cards, so moving a card across the border of two
      // neighbouring piles changes the hash. The offsets keep lengths and home counts apart from
      // card numbers. base is left out because it does not change during a search.
      mix(100 + static_cast<int>(cards.size()));
      for (int c : cards) mix(c);
    };
    list(reserve);
    for (const auto& pile : tableau) list(pile);
    for (int n : homes) mix(200 + n);
    list(stock);
    list(waste);
    return h;
  }

  // The refill of emptied tableau piles from the reserve.
  void refill() {
    // Each empty pile takes one card from the top of the reserve until that runs out. Moves that
    // take cards from the reserve, waste or tableau call this at the end, so an empty pile remains
    // after them only when the reserve is empty too.
    for (auto& pile : tableau) {
      if (pile.empty() && !reserve.empty()) {
        pile.push_back(reserve.back());
        reserve.pop_back();
      }
    }
  }
};

// A depth-first search with one working position: moves are applied to state_ and taken back when
// they lead nowhere, while path_ holds the moves up to the current position.
class Solver {
 public:
  Solver(const State& start, int nodeLimit) : state_(start), limit_(nodeLimit) {}

  bool run() { return search(0); }
  const std::vector<SolverMove>& moves() const { return path_; }

 private:
  // On true, path_ holds the complete solution. On false, state_ and path_ are as they were on
  // entry, which the caller's loops rely on. False means that nothing was found within the limits,
  // not that the deal cannot be won.
  bool search(int depth) {
    if (state_.homeCount() == 52) return true;
    if (nodes_ >= limit_ || depth > 900) return false;
    // A position is expanded only once. This also ends endless cycling through the stock and
    // moving a run to and fro.
    if (!seen_.insert(state_.hash()).second) return false;
    ++nodes_;

    auto attempt = [this, depth](const SolverMove& move, const std::function<void()>& apply) {
      // The copy is taken before apply() because the moves are not undone step by step but by
      // putting this copy back.
      State saved = state_;
      apply();
      path_.push_back(move);
      if (search(depth + 1)) return true;
      path_.pop_back();
      // This replaces the contents of the vectors but not the vector objects, so the callers'
      // references to piles stay valid. Iterators or references to single cards would not.
      state_ = std::move(saved);
      return false;
    };

    // Cards home first.
    auto homeFrom = [&](std::vector<int>& pile, char from, int index) {
      if (pile.empty() || !state_.fitsHome(pile.back())) return false;
      SolverMove move;
      move.kind = SolverMove::ToFoundation;
      move.from = from;
      move.fromIndex = index;
      move.cardIndex = static_cast<int>(pile.size()) - 1;
      std::vector<int>* which = &pile;
      return attempt(move, [this, which] {
        // The count is raised before the card is popped, since the suit is read from the card that
        // is still on top.
        state_.homes[suitOf(which->back())] += 1;
        which->pop_back();
        state_.refill();
      });
    };
    // The order of the attempts decides which solution is found first: cards home, then the
    // reserve, runs, the waste and last the stock.
    if (homeFrom(state_.reserve, 'R', 0)) return true;
    if (homeFrom(state_.waste, 'W', 0)) return true;
    for (int i = 0; i < 4; ++i) {
      if (homeFrom(state_.tableau[static_cast<std::size_t>(i)], 'T', i)) return true;
    }

    // A single card to the tableau.
    auto toTableau = [&](std::vector<int>& pile, char from) {
      if (pile.empty()) return false;
      for (int j = 0; j < 4; ++j) {
        auto& dest = state_.tableau[static_cast<std::size_t>(j)];
        // An empty pile is open only once the reserve is exhausted, because until then the refill
        // claims it. A card from the reserve therefore never goes to an empty pile by choice.
        bool legal = dest.empty() ? state_.reserve.empty() && from != 'R' : fitsTableau(pile.back(), dest.back());
        if (!legal) continue;
        SolverMove move;
        move.kind = SolverMove::ToTableau;
        move.from = from;
        move.cardIndex = static_cast<int>(pile.size()) - 1;
        move.toIndex = j;
        std::vector<int>* source = &pile;
        if (attempt(move, [this, source, j] {
              state_.tableau[static_cast<std::size_t>(j)].push_back(source->back());
              source->pop_back();
              state_.refill();
            }))
          return true;
      }
      return false;
    };
    if (toTableau(state_.reserve, 'R')) return true;

    // Runs between tableau piles.
    for (int i = 0; i < 4; ++i) {
      const auto& pile = state_.tableau[static_cast<std::size_t>(i)];
      const int n = static_cast<int>(pile.size());
      // The run grows downwards from the top card and stops at the first pair that does not fit,
      // since a longer run would contain the same gap. With values 9, 6, 5 in alternating colours,
      // k = 2 and k = 1 are tried and k = 0 is not.
      for (int k = n - 1; k >= 0; --k) {
        if (k < n - 1 && !fitsTableau(pile[static_cast<std::size_t>(k + 1)], pile[static_cast<std::size_t>(k)])) break;
        for (int j = 0; j < 4; ++j) {
          if (j == i) continue;
          const auto& dest = state_.tableau[static_cast<std::size_t>(j)];
          // k > 0 rules out moving a whole pile to an empty one, which would only swap the two
          // piles.
          bool legal = dest.empty() ? (state_.reserve.empty() && k > 0)
                                    : fitsTableau(pile[static_cast<std::size_t>(k)], dest.back());
          if (!legal) continue;
          SolverMove move;
          move.kind = SolverMove::ToTableau;
          move.from = 'T';
          move.fromIndex = i;
          move.cardIndex = k;
          move.toIndex = j;
          if (attempt(move, [this, i, j, k] {
                auto& src = state_.tableau[static_cast<std::size_t>(i)];
                auto& dst = state_.tableau[static_cast<std::size_t>(j)];
                // Append first, then erase, as the cards are copied out of src. i and j always
                // differ here, which insert() needs because it may not take a range from its own
                // vector.
                dst.insert(dst.end(), src.begin() + k, src.end());
                src.erase(src.begin() + k, src.end());
                state_.refill();
              }))
            return true;
        }
      }
    }
    if (toTableau(state_.waste, 'W')) return true;

    // The stock: one card turned, the waste turned over when the stock is out.
    if (!state_.stock.empty() || !state_.waste.empty()) {
      SolverMove move;
      move.kind = SolverMove::Stock;
      // Turning the waste over and drawing the next card count as one move. Reversing a waste of
      // 3, 7, 9 (9 on top) gives a stock of 9, 7, 3 with 3 on top, so the cards come again in the
      // old order. One of the two piles is non-empty, so back() has a card to read.
      if (attempt(move, [this] {
            if (state_.stock.empty()) {
              state_.stock.assign(state_.waste.rbegin(), state_.waste.rend());
              state_.waste.clear();
            }
            state_.waste.push_back(state_.stock.back());
            state_.stock.pop_back();
          }))
        return true;
    }
    return false;
  }

  State state_;
  int limit_;
  int nodes_ = 0;
  std::unordered_set<std::uint64_t> seen_;
  std::vector<SolverMove> path_;
};

}  // namespace

// The waste starts empty, and tableau piles beyond the fourth are ignored. solved is written in
// any case and must point to a bool; the returned list is empty when the search fails.
std::vector<SolverMove> solve(const SolverDeal& deal, int nodeLimit, bool* solved) {
  State start;
  start.base = deal.base;
  start.reserve = deal.reserve;
  for (std::size_t i = 0; i < 4 && i < deal.tableau.size(); ++i) start.tableau[i] = deal.tableau[i];
  // Only the number of cards per suit is kept, which assumes that the foundations hold unbroken
  // sequences starting at base.
  for (int card : deal.foundationCards) start.homes[static_cast<std::size_t>(suitOf(card))] += 1;
  start.stock = deal.stock;
  Solver solver(start, nodeLimit);
  *solved = solver.run();
  return *solved ? solver.moves() : std::vector<SolverMove>{};
}

}  // namespace canfield

// ---------------------------------------------------------------------------
// The fixture

void CanfieldTest::closeGame(Canfield* game) {
  game->window()->close();
  runPending();
  flushDeletes();
}

CardPileView* CanfieldTest::pileNamed(Canfield* game, const std::string& key) const {
  if (key == "R") return game->reservePile;
  if (key == "W") return game->discardPile;
  if (key == "S") return game->stockPile;
  // "T1" gives index 0. A key that is not two characters long gives 99, and "T0" wraps to a huge
  // unsigned number; both fail the size checks below and end in nullptr.
  const std::size_t index = static_cast<std::size_t>(key.size() == 2 ? key[1] - '1' : 99);
  if (key[0] == 'T' && index < game->tableau.size()) return game->tableau[index];
  if (key[0] == 'F' && index < game->foundation.size()) return game->foundation[index];
  return nullptr;
}

std::vector<CardPtr> CanfieldTest::allCards(Canfield* game) const {
  std::vector<CardPtr> cards;
  for (const char* key : {"S", "W", "R", "T1", "T2", "T3", "T4", "F1", "F2", "F3", "F4"}) {
    for (const CardPtr& card : pileNamed(game, key)->cardPile()->cards()) cards.push_back(card);
  }
  return cards;
}

QStringList CanfieldTest::describeTable(Canfield* game) const {
  QStringList lines;
  for (const char* key : {"S", "W", "R", "T1", "T2", "T3", "T4", "F1", "F2", "F3", "F4"})
    lines << QString::fromLatin1(key) + QStringLiteral(": ") + canfield::describe(pileNamed(game, key));
  return lines;
}

void CanfieldTest::arrange(Canfield* game, const std::map<std::string, QString>& piles, int base) {
  // The cards are gathered before the piles are emptied, for afterwards the piles could no longer
  // supply them. The count of 52 makes sure that none lies outside the piles searched.
  std::vector<CardPtr> cards = allCards(game);
  ASSERT_EQ(cards.size(), 52u);
  for (const char* key : {"S", "W", "R", "T1", "T2", "T3", "T4", "F1", "F2", "F3", "F4"})
    pileNamed(game, key)->cardPile()->empty();
  std::vector<CardPtr> placed;
  for (const auto& [key, names] : piles) {
    CardPileView* view = pileNamed(game, key);
    ASSERT_NE(view, nullptr) << key;
    for (const QString& name : names.split(' ', Qt::SkipEmptyParts)) {
      CardPtr card = canfield::findCard(cards, name);
      ASSERT_NE(card, nullptr) << name.toStdString();
      // A card named twice would end up in two piles at once, so the arrangement stops there.
      ASSERT_EQ(std::count(placed.begin(), placed.end(), card), 0) << name.toStdString() << " twice";
      card->setFaceUp(key != "S");
      view->cardPile()->addCard(card);
      placed.push_back(card);
    }
  }
  for (const CardPtr& card : cards) {
    if (std::count(placed.begin(), placed.end(), card)) continue;
    card->setFaceUp(false);
    // Cards not named go in at index 0, beneath the named stock cards, so a test decides what is
    // drawn first and the rest still adds up to 52.
    game->stockPile->cardPile()->insertCard(card, 0);
  }
  game->baseValue = base;
  game->setFoundationLabels(true);
  // Earlier undo steps describe the table before the rearrangement and no longer apply. The
  // counters and flags below are reset for the same reason.
  game->undoList->clearUndo();
  game->moveCount = 0;
  game->isWon = false;
  game->stockHasBeenClicked = false;
  if (game->superiorButton) game->superiorButton->setEnabled(true);
  if (game->drawButton) game->drawButton->setEnabled(true);
  game->setHintText();
  game->score(false);
  layOut(game);
}

void CanfieldTest::dealNumber(Canfield* game, int number) {
  game->emptyAllPiles();
  game->redealPile->empty();
  game->addDecks(*game->redealPile);
  game->shuffleDeck(*game->redealPile, number);
  game->gameNumber = number;
  game->deal(false, false);
  layOut(game);
}

canfield::SolverDeal CanfieldTest::solverDealOf(Canfield* game) const {
  auto numbers = [](const CardPileView* view) {
    std::vector<int> out;
    // The inverse of suitOf() and valueOf(): suit 2 with value 4 becomes 30, and 30 / 13 = 2, 30 %
    // 13 = 4. The waste is not carried over, so the position must have none; otherwise the solver
    // could never count 52 cards home.
    for (const CardPtr& card : view->cardPile()->cards()) out.push_back(card->suit() * 13 + card->value());
    return out;
  };
  canfield::SolverDeal deal;
  deal.base = game->baseValue;
  deal.reserve = numbers(game->reservePile);
  for (CardPileView* view : game->tableau) deal.tableau.push_back(numbers(view));
  for (CardPileView* view : game->foundation) {
    for (int card : numbers(view)) deal.foundationCards.push_back(card);
  }
  deal.stock = numbers(game->stockPile);
  return deal;
}

// ---------------------------------------------------------------------------
// Mouse events

void CanfieldTest::layOut(Canfield* game) {
  for (CardPileView* view : game->window()->findChildren<CardPileView*>()) gametest::layOut(view);
}

QPointF CanfieldTest::pointOnCard(CardPileView* view, const CardPtr& card) {
  // The rectangle comes from the view's current layout, so layOut() has to run after any change to
  // the pile; the helpers below do so before and after they act.
  QRectF rect = view->getRectForCard(card);
  const CardPile* pile = view->cardPile();
  QPointF point;
  if (card == pile->topCard()) {
    point = rect.center();
  } else {
    // A covered card shows its top strip (view coordinates, y up).
    point = QPointF(rect.x() + rect.width() / 2, rect.y() + rect.height() - 2);
  }
  return views::convertPoint(point, view, view->table());
}

void CanfieldTest::pressAt(CardPileView* view, QPointF tablePoint, Qt::KeyboardModifiers mods, quint64 gapMs) {
  mouse.press(view, tablePoint, mods, gapMs);
}

void CanfieldTest::moveTo(CardPileView* view, QPointF tablePoint) { mouse.move(view, tablePoint); }

void CanfieldTest::releaseAt(CardPileView* view, QPointF tablePoint) { mouse.release(view, tablePoint); }

void CanfieldTest::clickPile(Canfield* game, CardPileView* view) {
  layOut(game);
  CardPtr top = view->cardPile()->topCard();
  // An empty pile, such as a used-up stock, has no card to aim at, so the click goes to the middle
  // of its frame.
  mouse.click(view, top ? pointOnCard(view, top) : view->frame().center());
  layOut(game);
}

void CanfieldTest::doubleClickCard(Canfield* game, CardPileView* view, const CardPtr& card) {
  layOut(game);
  mouse.doubleClick(view, pointOnCard(view, card), 50);
  layOut(game);
}

void CanfieldTest::dragCard(Canfield* game, CardPileView* from, const CardPtr& card, CardPileView* to) {
  layOut(game);
  const QPointF start = pointOnCard(from, card);
  // The first step goes 4 to the right and 4 down before the pointer travels to the middle of the
  // target's frame, so the movement begins close to the pressed card.
  mouse.drag(from, start, start + QPointF(4, -4), to->frame().center());
  layOut(game);
}

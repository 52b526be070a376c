/*
 * Models Canfield as plain numbers for a solver and drives the real game window with mouse events,
 * so that a line found in the model can be replayed on the table. solverStateOf() reads the piles
 * into a SolverState, SolverRules lists and applies moves on copies of it, and playMove() turns
 * each move back into a click, double click or drag. Both sides count cards from the bottom of a
 * pile, so an index found by the solver is valid on the table only if the moves are played in
 * order from the same deal. The gestures need the drawn places of the cards, which is why the
 * views are laid out before and after each one.
 */
#include "tests/klondike/CanfieldFixture.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "cards/CardUndo.h"
#include "views/BackgroundView.h"
#include "views/ViewGeometry.h"

namespace canfieldtest {

// ---------------------------------------------------------------------------
// The move generator

namespace {

// Cards run from 0 to 51: card 27 is suit 2, value 1, because 27 = 2 * 13 + 1. Values start at 0
// for the Ace and end at 12 for the King.
int suitOf(int card) { return card / 13; }
int valueOf(int card) { return card % 13; }
bool isRed(int card) { return suitOf(card) == 1 || suitOf(card) == 2; }
// card goes on top in the tableau: one rank lower (a King on an Ace), the
// other colour.
bool fitsTableau(int card, int top) { return isRed(card) != isRed(top) && (valueOf(card) + 1) % 13 == valueOf(top); }
// Foundations start at the base rank and go round the corner. With base 10 and four cards of the
// suit home (10, 11, 12, 0), the next is (10 + 4) % 13 = 1.
bool fitsHome(const SolverState& s, int card) {
  return valueOf(card) == (s.base + s.homes[static_cast<std::size_t>(suitOf(card))]) % 13;
}

// The refill of emptied tableau piles from the reserve.
void refill(SolverState& s) {
  // Columns are filled in index order, one card each, until the reserve runs out. After this an
  // empty column means an empty reserve, which the move generator counts on.
  for (auto& pile : s.tableau) {
    if (pile.empty() && !s.reserve.empty()) {
      pile.push_back(s.reserve.back());
      s.reserve.pop_back();
    }
  }
}

// Returns a reference into s, so the caller changes the state itself. A stock move must not come
// here: it would fall through to the tableau.
std::vector<int>& source(SolverState& s, const SolverMove& move) {
  if (move.from == 'R') return s.reserve;
  if (move.from == 'W') return s.waste;
  return s.tableau[static_cast<std::size_t>(move.fromIndex)];
}

}  // namespace

std::vector<SolverMove> SolverRules::moves(const SolverState& s) const {
  std::vector<SolverMove> list;
  // Cards home first.
  auto home = [&](const std::vector<int>& pile, char from, int index) {
    // Only the top card of a pile can go home, hence the index size - 1.
    if (pile.empty() || !fitsHome(s, pile.back())) return;
    list.push_back({SolverMove::ToFoundation, from, index, static_cast<int>(pile.size()) - 1, 0});
  };
  home(s.reserve, 'R', 0);
  home(s.waste, 'W', 0);
  for (int i = 0; i < 4; ++i) home(s.tableau[static_cast<std::size_t>(i)], 'T', i);

  // A single card to the tableau.
  auto toTableau = [&](const std::vector<int>& pile, char from) {
    if (pile.empty()) return;
    for (int j = 0; j < 4; ++j) {
      const auto& dest = s.tableau[static_cast<std::size_t>(j)];
      // An empty column is open to the waste's card once the reserve is used up; until then
      // refill() has first claim on it.
      const bool legal = dest.empty() ? s.reserve.empty() && from != 'R' : fitsTableau(pile.back(), dest.back());
      if (legal) list.push_back({SolverMove::ToTableau, from, 0, static_cast<int>(pile.size()) - 1, j});
    }
  };
  toTableau(s.reserve, 'R');

  // Runs between tableau piles.
  for (int i = 0; i < 4; ++i) {
    const auto& pile = s.tableau[static_cast<std::size_t>(i)];
    const int n = static_cast<int>(pile.size());
    for (int k = n - 1; k >= 0; --k) {
      // k goes down from the top card, and the run from k upward can move only while each card
      // fits on the one below it. The first misfit ends the search, as every deeper start would
      // contain it too.
      if (k < n - 1 && !fitsTableau(pile[static_cast<std::size_t>(k + 1)], pile[static_cast<std::size_t>(k)])) break;
      for (int j = 0; j < 4; ++j) {
        if (j == i) continue;
        const auto& dest = s.tableau[static_cast<std::size_t>(j)];
        const bool legal =
            dest.empty() ? (s.reserve.empty() && k > 0) : fitsTableau(pile[static_cast<std::size_t>(k)], dest.back());
        if (legal) list.push_back({SolverMove::ToTableau, 'T', i, k, j});
      }
    }
  }
  toTableau(s.waste, 'W');

  // The stock: one card turned, the waste turned over when the stock is out.
  if (!s.stock.empty() || !s.waste.empty()) list.push_back({SolverMove::Stock, 'S', 0, -1, 0});
  return list;
}

SolverState SolverRules::apply(const SolverState& from, const SolverMove& move) const {
  // Works on a copy, so the caller's state stays usable for its other moves. The move must be one
  // that moves() listed for this very state.
  SolverState s = from;
  switch (move.kind) {
    case SolverMove::Stock:
      if (s.stock.empty()) {
        // The first card turned comes up first again: a waste of 5, 8, 11 with 11 on top becomes a
        // stock of 11, 8, 5 with 5 on top. Turning the waste over and drawing the next card are
        // one move.
        s.stock.assign(s.waste.rbegin(), s.waste.rend());
        s.waste.clear();
      }
      s.waste.push_back(s.stock.back());
      s.stock.pop_back();
      break;
    case SolverMove::ToFoundation: {
      std::vector<int>& pile = source(s, move);
      // Counted before the card is popped, since the suit is read from it.
      s.homes[static_cast<std::size_t>(suitOf(pile.back()))] += 1;
      pile.pop_back();
      refill(s);
      break;
    }
    case SolverMove::ToTableau: {
      std::vector<int>& pile = source(s, move);
      auto& dest = s.tableau[static_cast<std::size_t>(move.toIndex)];
      // The source and destination must be different piles, which moves() sees to; inserting a
      // vector's own range into itself is not allowed.
      dest.insert(dest.end(), pile.begin() + move.cardIndex, pile.end());
      pile.erase(pile.begin() + move.cardIndex, pile.end());
      refill(s);
      break;
    }
  }
  return s;
}

bool SolverRules::won(const SolverState& s) const { return s.homes[0] + s.homes[1] + s.homes[2] + s.homes[3] == 52; }

// Folds the table into 64 bits and returns them as raw bytes, which may include zeros, so the key
// is no printable text. The base rank is not mixed in: apply() never changes it, so keys are meant
// for comparing positions of one deal.
std::string SolverRules::key(const SolverState& s) const {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](int v) {
    h ^= static_cast<std::uint64_t>(v + 1);
    h *= 1099511628211ull;
  };
  auto list = [&mix](const std::vector<int>& cards) {
    // The length goes in ahead of the cards so that the pile boundaries count: 1, 2 | 3 and 1 | 2,
    // 3 get different input.
    mix(100 + static_cast<int>(cards.size()));
    for (int c : cards) mix(c);
  };
  list(s.reserve);
  for (const auto& pile : s.tableau) list(pile);
  for (int n : s.homes) mix(200 + n);
  list(s.stock);
  list(s.waste);
  return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

}  // namespace canfieldtest

// ---------------------------------------------------------------------------
// The fixture

CardPileView* CanfieldTest::pileNamed(Canfield* game, const std::string& name) const {
  if (name == "reserve") return game->reservePile;
  return gametest::view(game, name);
}

std::vector<CardPtr> CanfieldTest::allCards(Canfield* game) const {
  std::vector<CardPtr> cards;
  for (const auto& [name, pile] : describeTable(game)) {
    (void)pile;
    for (const CardPtr& card : pileNamed(game, name)->cardPile()->cards()) cards.push_back(card);
  }
  return cards;
}

gametest::Layout CanfieldTest::describeTable(Canfield* game) const {
  gametest::Layout table = gametest::describeTable(game);
  table["reserve"] = gametest::describe(game->reservePile);
  return table;
}

void CanfieldTest::arrange(Canfield* game, const gametest::Layout& piles, int base) {
  // The layout is built from the cards already on the table, so a full deck must be there to start
  // with.
  ASSERT_EQ(allCards(game).size(), 52u);
  // The reserve is no standard pile: its cards are laid out here, from
  // those the standard piles leave.
  gametest::Layout standard = piles;
  standard.erase("reserve");
  // Copied before the reserve is emptied, so that its cards are on hand for the standard piles as
  // well.
  spare = game->reservePile->cardPile()->cards();
  game->reservePile->cardPile()->empty();
  gametest::arrange(game, standard, spare);
  if (auto it = piles.find("reserve"); it != piles.end()) {
    std::istringstream tokens(it->second);
    std::string token;
    while (tokens >> token) {
      const gametest::ParsedCode p = gametest::parseCode(token);
      auto card = std::find_if(spare.begin(), spare.end(),
                               [&p](const CardPtr& c) { return c->suit() == p.suit && c->value() == p.value; });
      // Fails when a card is named twice or already lies in another pile, because each card used
      // is taken out of spare.
      ASSERT_NE(card, spare.end()) << "no card " << token << " left for the reserve";
      (*card)->setFaceUp(p.faceUp);
      game->reservePile->cardPile()->addCard(*card);
      spare.erase(card);
    }
  }
  for (const CardPtr& card : spare) {
    card->setFaceUp(false);
    // Index 0 is the bottom, so the cards named for the stock stay on top and are turned first.
    game->stockPile->cardPile()->insertCard(card, 0);
  }
  spare.clear();
  game->baseValue = base;
  game->setFoundationLabels(true);
  // Earlier undo steps belong to the table just replaced.
  game->undoList->clearUndo();
  game->moveCount = 0;
  game->isWon = false;
  game->stockHasBeenClicked = false;
  if (game->superiorButton) game->superiorButton->setEnabled(true);
  if (game->drawButton) game->drawButton->setEnabled(true);
  game->setHintText();
  game->score(false);
  // Comes last, when every pile has its final cards, so that presses find them where they are
  // drawn.
  layOut(game);
}

void CanfieldTest::dealNumber(Canfield* game, int number) {
  gametest::dealNumber(game, number);
  layOut(game);
}

canfieldtest::SolverState CanfieldTest::solverStateOf(Canfield* game) const {
  auto numbers = [](const CardPileView* view) {
    std::vector<int> out;
    for (const CardPtr& card : view->cardPile()->cards()) out.push_back(card->suit() * 13 + card->value());
    return out;
  };
  canfieldtest::SolverState s;
  s.base = game->baseValue;
  s.reserve = numbers(game->reservePile);
  for (std::size_t i = 0; i < 4 && i < game->tableau.size(); ++i) s.tableau[i] = numbers(game->tableau[i]);
  for (CardPileView* view : game->foundation) {
    // The suit is read from the card, so it does not matter which foundation pile holds which
    // suit.
    for (int card : numbers(view)) s.homes[static_cast<std::size_t>(card / 13)] += 1;
  }
  s.stock = numbers(game->stockPile);
  s.waste = numbers(game->discardPile);
  return s;
}

void CanfieldTest::playMove(Canfield* game, const canfieldtest::SolverMove& move) {
  using canfieldtest::SolverMove;
  CardPileView* from = move.from == 'R'   ? game->reservePile
                       : move.from == 'W' ? game->discardPile
                       : move.from == 'S' ? game->stockPile
                                          : game->tableau[static_cast<std::size_t>(move.fromIndex)];
  switch (move.kind) {
    case SolverMove::Stock:
      clickPile(game, game->stockPile);
      break;
    case SolverMove::ToFoundation: {
      CardPtr card = from->cardPile()->topCard();
      ASSERT_NE(card, nullptr);
      doubleClickCard(game, from, card);
      // Checks that the card left its pile, not where it went. A refilled column passes too, since
      // its new top is another card.
      ASSERT_NE(from->cardPile()->topCard(), card) << "the card went up";
      break;
    }
    case SolverMove::ToTableau: {
      // The index counts from the bottom, so this is the lowest card of the run, and the cards
      // above it are meant to come along.
      CardPtr card = from->cardPile()->cardAtIndex(move.cardIndex);
      ASSERT_NE(card, nullptr);
      CardPileView* to = game->tableau[static_cast<std::size_t>(move.toIndex)];
      dragCard(game, from, card, to);
      ASSERT_TRUE(to->cardPile()->indexOfCard(card) >= 0) << "dropped on tableau " << move.toIndex + 1;
      break;
    }
  }
}

// ---------------------------------------------------------------------------
// Mouse events

void CanfieldTest::layOut(Canfield* game) {
  for (CardPileView* view : game->window()->findChildren<CardPileView*>()) gametest::layOut(view);
}

QPointF CanfieldTest::pointOnCard(CardPileView* view, const CardPtr& card) {
  QPointF point = gametest::cardCorner(view, card);
  // The reserve's covered cards show a strip of a few points only: they are
  // pressed nearer their edge.
  if (view->objectName() == QStringLiteral("reservePile") && card != view->cardPile()->topCard()) {
    const QRectF rect = view->getRectForCard(card);
    // Two points inside the far edge is within the strip that stays visible.
    point.setY(rect.y() + rect.height() - 2);
  }
  // The press lands on that card, not on one that covers it.
  EXPECT_EQ(view->findCardAtPoint(point), card) << gametest::code(card);
  return views::convertPoint(point, view, view->table());
}

void CanfieldTest::pressAt(CardPileView* view, QPointF tablePoint, Qt::KeyboardModifiers mods, quint64 gapMs) {
  mouse.press(view, tablePoint, mods, gapMs);
}

void CanfieldTest::moveTo(CardPileView* view, QPointF tablePoint) { mouse.move(view, tablePoint); }

void CanfieldTest::releaseAt(CardPileView* view, QPointF tablePoint) { mouse.release(view, tablePoint); }

void CanfieldTest::clickPile(Canfield* game, CardPileView* view) {
  layOut(game);
  mouse.clickPile(view);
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
  // The drag passes through a point 3 away from the press in both directions before it heads for
  // the target pile.
  mouse.drag(from, start, start + QPointF(3, -3), gametest::pointOver(to));
  layOut(game);
}

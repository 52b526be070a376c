/*
 * Works out numbered deals apart from the games, reads an open game's piles into a small solver
 * position, ranks the moves from it and plays moves back with mouse events. Inside the solver a
 * card is a number, and in expected tables a two-letter code. For a winning line, findWinnableDeal
 * deals a number, reads it with stateOf and lets the solver search through FreeCellRules; playMove
 * can then play the answer. Positions are copies, so searching leaves the piles alone. Moves hold
 * indexes into the position before them, so a list must be played in order from its own deal.
 */
#include "tests/freecell/FreeCellFixture.h"

#include <QAction>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "cards/CardPile.h"
#include "cards/DeckGenerators.h"
#include "settings/Preferences.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/ViewGeometry.h"

namespace {

// The game windows are larger than the offscreen platform's usual screen.
const gametest::DesktopScreen desktopScreen;

// A letter's place is the card's number: value 0 is the Ace and 12 the King, and suits 0 to 3 are
// Clubs, Diamonds, Hearts and Spades.
const char kRanks[] = "A23456789TJQK";
const char kSuits[] = "CDHS";

std::string codeOf(int suit, int value) { return std::string{kRanks[value], kSuits[suit]}; }

int suitOf(int card) { return card / 13; }
int valueOf(int card) { return card % 13; }
bool isRed(int card) { return suitOf(card) == 1 || suitOf(card) == 2; }

int numberOf(const CardPtr& card) { return card->suit() * 13 + card->value(); }

}  // namespace

namespace freecelltest {

// ---------------------------------------------------------------------------
// Deals

std::vector<std::string> classicDrawOrder(unsigned number) {
  // Deal 1 traced: the state becomes 214013 + 2531011 = 2745024, its bits from 16 up give 41, and
  // 41 % 52 picks index 41, rank 10 of suit 1, the Jack of Diamonds.
  std::uint32_t state = number;
  auto rand = [&state] {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
  };
  // Index i is rank i / 4 of suit i % 4.
  std::vector<std::string> deck;
  for (int i = 0; i < 52; ++i) deck.push_back(codeOf(i % 4, i / 4));
  std::vector<std::string> drawn;
  int left = 52;
  for (int i = 0; i < 52; ++i) {
    const int j = rand() % left;
    drawn.push_back(deck[static_cast<std::size_t>(j)]);
    // The last undrawn card fills the gap, so no card is drawn twice. After index 41 goes in deal
    // 1, the King of Spades moves there and 51 cards are left. Shifting the cards down instead
    // would give different deals.
    deck[static_cast<std::size_t>(j)] = deck[static_cast<std::size_t>(--left)];
  }
  return drawn;
}

std::vector<std::string> wideDrawOrder(int number) {
  CardPile deck;
  deck.addDeck();
  set_CS_seed64(number);
  deck.shuffle();
  std::vector<std::string> drawn;
  for (int i = deck.cardCount() - 1; i >= 0; --i) {
    const CardPtr& card = deck.cardAtIndex(i);
    drawn.push_back(codeOf(card->suit(), card->value()));
  }
  return drawn;
}

gametest::Layout layoutOf(const GameWindowController* game, const std::vector<std::string>& drawn) {
  gametest::Layout table;
  for (const std::string& name : gametest::pileNames(game)) table[name] = "";
  auto put = [&table](const std::string& pile, const std::string& card) {
    std::string& cards = table[pile];
    if (!cards.empty()) cards += ' ';
    cards += card;
  };
  // Cards go round the columns one at a time: with 8 columns, k = 9 gives 9 % 8 + 1 = 2, so the
  // tenth card is the second one on t2.
  auto column = [](std::size_t k, std::size_t columns) { return "t" + std::to_string(k % columns + 1); };
  if (dynamic_cast<const SeaTowers*>(game)) {
    for (std::size_t k = 0; k < 50; ++k) put(column(k, 10), drawn[k]);
    put("c2", drawn[50]);
    put("c3", drawn[51]);
  } else if (dynamic_cast<const EightOff*>(game)) {
    for (std::size_t k = 0; k < 48; ++k) put(column(k, 8), drawn[k]);
    put("c4", drawn[48]);
    put("c3", drawn[49]);
    put("c2", drawn[50]);
    put("c1", drawn[51]);
  } else {
    // FreeCell and Baker's Game share this branch. 52 cards over 8 columns leave 4 over, so t1 to
    // t4 get seven cards and the others six.
    for (std::size_t k = 0; k < 52; ++k) put(column(k, 8), drawn[k]);
  }
  return table;
}

// ---------------------------------------------------------------------------
// The solver's rules

Rules rulesOf(const GameWindowController* game) {
  // The defaults are FreeCell's rules, and Baker's Game changes just the suit rule. Where empty
  // columns take Kings alone they cannot park other cards, so they must not lengthen the runs that
  // may move.
  Rules rules;
  if (dynamic_cast<const SeaTowers*>(game) || dynamic_cast<const EightOff*>(game)) {
    rules.inSuit = true;
    rules.emptyColumnsHelp = false;
    rules.kingsOnly = true;
  } else if (dynamic_cast<const BakersGame*>(game)) {
    rules.inSuit = true;
  }
  return rules;
}

// The 5 of Hearts fits on the 6 of Spades, as 4 + 1 = 5 and the colours differ, but not when
// building is in suit. No card has value 13, so a King fits on nothing.
bool FreeCellRules::fits(int card, int top) const {
  if (valueOf(card) + 1 != valueOf(top)) return false;
  return rules_.inSuit ? suitOf(card) == suitOf(top) : isRed(card) != isRed(top);
}

bool FreeCellRules::won(const State& state) const {
  return state.home[0] + state.home[1] + state.home[2] + state.home[3] == 52;
}

// Columns and cells are sorted, so positions that differ merely in which column or cell holds what
// share one key.
std::string FreeCellRules::key(const State& state) const {
  std::vector<std::string> columns;
  for (const auto& column : state.tableau) {
    std::string text;
    // Adding 1 gives codes 1 to 52, clear of the zero byte and of the '|' (124) that ends a
    // column. The cells below add 2 because an empty one is -1.
    for (int card : column) text.push_back(static_cast<char>(card + 1));
    columns.push_back(text);
  }
  std::sort(columns.begin(), columns.end());
  std::vector<int> cells = state.cells;
  std::sort(cells.begin(), cells.end());
  std::string key;
  for (const std::string& column : columns) key += column + '|';
  for (int card : cells) key.push_back(static_cast<char>(card + 2));
  for (int n : state.home) key.push_back(static_cast<char>(n + 1));
  return key;
}

// Answers the candidate moves with the best first, or one move alone when a card can go home at no
// cost. An empty answer means a dead end or the depth limit.
std::vector<SolverMove> FreeCellRules::moves(const State& state) const {
  if (state.depth >= kMaxDepth) return {};
  std::vector<Move> home, toColumns, toCells, toEmpty;
  int emptyCells = 0;
  int firstEmptyCell = -1;
  for (int i = 0; i < static_cast<int>(state.cells.size()); ++i) {
    if (state.cells[static_cast<std::size_t>(i)] >= 0) continue;
    ++emptyCells;
    if (firstEmptyCell < 0) firstEmptyCell = i;
  }
  int emptyColumns = 0;
  int firstEmptyColumn = -1;
  for (int i = 0; i < static_cast<int>(state.tableau.size()); ++i) {
    if (!state.tableau[static_cast<std::size_t>(i)].empty()) continue;
    ++emptyColumns;
    if (firstEmptyColumn < 0) firstEmptyColumn = i;
  }
  // With 2 empty cells and 1 empty column, a run of (2 + 1) * (1 + 1) = 6 cards can move onto a
  // card, but 3 into the empty column, which cannot also serve as working space.
  const int runLimit = rules_.emptyColumnsHelp ? (emptyCells + 1) * (emptyColumns + 1) : emptyCells + 1;
  const int emptyLimit = rules_.emptyColumnsHelp ? (emptyCells + 1) * emptyColumns : emptyCells + 1;

  // A card that nothing left in play could be built on goes home at once.
  auto safe = [this, &state](int card) {
    // In suit, the one card that could lie on this one is the next lower of its suit, and goesHome
    // has already shown that to be home.
    if (rules_.inSuit) return true;
    for (int s = 0; s < 4; ++s) {
      // A red 5 has value 4, so both black suits need at least four cards home; otherwise a black
      // 4 may still need the red 5 to lie on.
      if (isRed(s * 13) != isRed(card) && state.home[static_cast<std::size_t>(s)] < valueOf(card)) return false;
    }
    return true;
  };
  auto goesHome = [&state](int card) { return state.home[static_cast<std::size_t>(suitOf(card))] == valueOf(card); };
  auto kingRule = [this](int card) { return !rules_.kingsOnly || valueOf(card) == 12; };

  for (int i = 0; i < static_cast<int>(state.cells.size()); ++i) {
    const int card = state.cells[static_cast<std::size_t>(i)];
    if (card < 0) continue;
    if (goesHome(card)) {
      // For a move home, `to` stays 0 and carries no meaning: apply() finds the foundation by the
      // card's suit.
      Move move{Move::ToFoundation, true, i, 0, 0};
      if (safe(card)) return {move};
      home.push_back(move);
    }
    for (int j = 0; j < static_cast<int>(state.tableau.size()); ++j) {
      const auto& dest = state.tableau[static_cast<std::size_t>(j)];
      if (dest.empty()) {
        if (j == firstEmptyColumn && kingRule(card)) toEmpty.push_back(Move{Move::ToColumn, true, i, 0, j});
      } else if (fits(card, dest.back())) {
        toColumns.push_back(Move{Move::ToColumn, true, i, 0, j});
      }
    }
  }
  for (int i = 0; i < static_cast<int>(state.tableau.size()); ++i) {
    const auto& column = state.tableau[static_cast<std::size_t>(i)];
    if (column.empty()) continue;
    const int n = static_cast<int>(column.size());
    if (goesHome(column.back())) {
      Move move{Move::ToFoundation, false, i, n - 1, 0};
      if (safe(column.back())) return {move};
      home.push_back(move);
    }
    for (int k = n - 1; k >= 0; --k) {
      // The walk starts at the top card and stops where two neighbours do not fit, since the cards
      // from k on must form one run to move together.
      if (k < n - 1 && !fits(column[static_cast<std::size_t>(k + 1)], column[static_cast<std::size_t>(k)])) break;
      const int length = n - k;
      if (length > runLimit) break;
      const int card = column[static_cast<std::size_t>(k)];
      for (int j = 0; j < static_cast<int>(state.tableau.size()); ++j) {
        const auto& dest = state.tableau[static_cast<std::size_t>(j)];
        if (j == i) continue;
        if (dest.empty()) {
          // Empty columns are alike, so just the first is tried. k > 0 rules out shifting a whole
          // column there, which would give a position with the same key.
          if (j == firstEmptyColumn && k > 0 && length <= emptyLimit && kingRule(card))
            toEmpty.push_back(Move{Move::ToColumn, false, i, k, j});
        } else if (fits(card, dest.back())) {
          toColumns.push_back(Move{Move::ToColumn, false, i, k, j});
        }
      }
    }
    if (firstEmptyCell >= 0) toCells.push_back(Move{Move::ToCell, false, i, n - 1, firstEmptyCell});
  }
  std::vector<Move> all = home;
  all.insert(all.end(), toColumns.begin(), toColumns.end());
  all.insert(all.end(), toCells.begin(), toCells.end());
  all.insert(all.end(), toEmpty.begin(), toEmpty.end());
  // The most promising first: by how near the next cards of each suit come
  // to the top, and by the room left (a stable sort keeps the kinds' order
  // among equals).
  std::vector<std::pair<int, Move>> scored;
  // The score is negated so that the ascending sort puts the highest first. Each candidate is
  // applied to a copy of the position.
  for (const Move& move : all) scored.emplace_back(-score(apply(state, move)), move);
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  all.clear();
  for (const auto& [points, move] : scored) all.push_back(move);
  return all;
}

int FreeCellRules::score(const State& state) const {
  int points = 0;
  for (int n : state.home) points += 20 * n;
  for (const auto& column : state.tableau) {
    if (column.empty()) {
      points += 12;
      continue;
    }
    // Every card above the next card a foundation wants costs.
    for (std::size_t i = 0; i < column.size(); ++i) {
      const int card = column[i];
      // If the next card wanted is at index 2 of a seven-card column, four cards lie above it and
      // cost 3 * 4 = 12 points.
      if (state.home[static_cast<std::size_t>(suitOf(card))] == valueOf(card))
        points -= 3 * static_cast<int>(column.size() - 1 - i);
    }
    // Cards lying on a card they fit on are sorted.
    for (std::size_t i = 1; i < column.size(); ++i) {
      if (fits(column[i], column[i - 1])) points += 1;
    }
  }
  for (int card : state.cells) points += card < 0 ? 4 : 0;
  return points;
}

SolverState FreeCellRules::apply(const State& state, const Move& move) const {
  State next = state;
  next.depth += 1;
  std::vector<int> moving;
  if (move.fromCell) {
    moving.push_back(next.cells[static_cast<std::size_t>(move.from)]);
    next.cells[static_cast<std::size_t>(move.from)] = -1;
  } else {
    auto& column = next.tableau[static_cast<std::size_t>(move.from)];
    // The cards are copied out before the erase and keep their order, so the run's lowest card
    // lands on the target first.
    moving.assign(column.begin() + move.index, column.end());
    column.erase(column.begin() + move.index, column.end());
  }
  switch (move.kind) {
    case Move::ToFoundation:
      next.home[static_cast<std::size_t>(suitOf(moving.front()))] += 1;
      break;
    case Move::ToCell:
      next.cells[static_cast<std::size_t>(move.to)] = moving.front();
      break;
    case Move::ToColumn: {
      auto& dest = next.tableau[static_cast<std::size_t>(move.to)];
      dest.insert(dest.end(), moving.begin(), moving.end());
      break;
    }
  }
  return next;
}

// ---------------------------------------------------------------------------
// The fixture

void FreeCellTest::SetUp() {
  GameTest::SetUp();
  gametest::forgetSavedState(host->iniPath, {"FreeCell", "Baker's Game", "Sea Towers", "Eight Off"});
  useCardSize(CardSizeSmall);
}

void FreeCellTest::useCardSize(int size) {
  prefs->setCardSize(size);
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), size);
}

void FreeCellTest::dealNumber(GameWindowController* game, int number) { gametest::dealNumber(game, number); }

// The order matters: if initialize() first ran after srandom(), its clock seed would replace this
// one and the deal would no longer be repeatable.
void FreeCellTest::newGameWithSeed(GameWindowController* game, unsigned seed) {
  CardPile::initialize();  // seeds random() from the clock on first use
  srandom(seed);
  game->newGameButton->trigger();
}

SolverState FreeCellTest::stateOf(const GameWindowController* game) {
  SolverState state;
  for (const CardPileView* view : game->tableau) {
    std::vector<int> column;
    for (const CardPtr& card : view->cardPile()->cards()) column.push_back(numberOf(card));
    state.tableau.push_back(column);
  }
  for (const CardPileView* view : game->freecell) {
    const CardPtr top = view->cardPile()->topCard();
    // The -1 keeps an empty cell's place in the list, so a cell's index in a move is also its
    // index in game->freecell.
    state.cells.push_back(top ? numberOf(top) : -1);
  }
  for (const CardPileView* view : game->foundation) {
    for (const CardPtr& card : view->cardPile()->cards()) state.home[static_cast<std::size_t>(card->suit())] += 1;
  }
  return state;
}

// Deals on the real table, so the game's current deal is lost. When no search succeeds, the last
// number tried stays on the table and the list is empty. `number` may be null.
std::vector<SolverMove> FreeCellTest::findWinnableDeal(GameWindowController* game, int first, int tries,
                                                       int nodeLimit, int* number) {
  FreeCellRules rules(rulesOf(game));
  for (int n = first; n < first + tries; ++n) {
    dealNumber(game, n);
    gametest::Solver<FreeCellRules> solver(rules, nodeLimit);
    gametest::SearchResult result;
    std::vector<SolverMove> moves = solver.solve(stateOf(game), &result);
    if (result.solved) {
      if (number) *number = n;
      return moves;
    }
  }
  if (number) *number = 0;
  return {};
}

std::vector<SolverMove> FreeCellTest::someMoves(const GameWindowController* game, int count) {
  FreeCellRules rules(rulesOf(game));
  SolverState state = stateOf(game);
  std::set<std::string> seen{rules.key(state)};
  std::vector<SolverMove> played;
  // Stops early when the moves lead just to seen positions, or after kMaxDepth moves, because
  // apply() raises the depth and moves() then answers nothing.
  while (static_cast<int>(played.size()) < count) {
    bool moved = false;
    for (const SolverMove& move : rules.moves(state)) {
      SolverState next = rules.apply(state, move);
      if (!seen.insert(rules.key(next)).second) continue;
      played.push_back(move);
      state = next;
      moved = true;
      break;
    }
    if (!moved) break;
  }
  return played;
}

QPointF FreeCellTest::pointOnCard(CardPileView* view, const CardPtr& card) {
  return views::convertPoint(gametest::cardCorner(view, card), view, view->table());
}

void FreeCellTest::dragCard(CardPileView* from, const CardPtr& card, CardPileView* to) {
  // cardOn() answers null for a missing card. ASSERT leaves just this helper, so the calling test
  // runs on with the failure recorded.
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  const QPointF end = gametest::pointOver(to);
  mouse.drag(from, start, start + QPointF(6, -6), end);
}

void FreeCellTest::dragCard(GameWindowController* game, const std::string& from, const std::string& card,
                            const std::string& to) {
  CardPileView* source = gametest::view(game, from);
  CardPileView* target = gametest::view(game, to);
  ASSERT_TRUE(source && target) << from << " or " << to;
  dragCard(source, cardOn(game, from, card), target);
}

void FreeCellTest::dragToNowhere(CardPileView* from, const CardPtr& card) {
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  // The table's bottom strip, under every pile.
  const QPointF end(start.x(), 2);
  mouse.drag(from, start, start + QPointF(6, -6), end);
}

void FreeCellTest::doubleClickCard(CardPileView* view, const CardPtr& card) {
  ASSERT_TRUE(card);
  mouse.doubleClick(view, pointOnCard(view, card), 40, QEvent::MouseButtonDblClick);
}

void FreeCellTest::doubleClickCard(GameWindowController* game, const std::string& pile, const std::string& card) {
  CardPileView* view = gametest::view(game, pile);
  ASSERT_TRUE(view) << pile;
  doubleClickCard(view, cardOn(game, pile, card));
}

// The indexes are looked up in the live piles, so the table must be in the position the move was
// generated for. A run is picked up by its lowest card, at move.index.
void FreeCellTest::playMove(GameWindowController* game, const SolverMove& move) {
  CardPileView* from = move.fromCell ? game->freecell[static_cast<std::size_t>(move.from)]
                                     : game->tableau[static_cast<std::size_t>(move.from)];
  switch (move.kind) {
    case SolverMove::ToFoundation:
      doubleClickCard(from, from->cardPile()->topCard());
      break;
    case SolverMove::ToCell:
      dragCard(from, from->cardPile()->topCard(), game->freecell[static_cast<std::size_t>(move.to)]);
      break;
    case SolverMove::ToColumn:
      dragCard(from, move.fromCell ? from->cardPile()->topCard() : from->cardPile()->cardAtIndex(move.index),
               game->tableau[static_cast<std::size_t>(move.to)]);
      break;
  }
}

// When the view is null the answer is null with no failure recorded here; a card missing from a
// known pile records one, with what the pile holds.
CardPtr FreeCellTest::cardOn(GameWindowController* game, const std::string& pile, const std::string& card) {
  CardPileView* view = gametest::view(game, pile);
  if (!view) return nullptr;
  for (const CardPtr& c : view->cardPile()->cards()) {
    if (gametest::code(c) == card) return c;
  }
  ADD_FAILURE() << "no " << card << " on " << pile << ": " << gametest::describe(view);
  return nullptr;
}

int FreeCellTest::cardsOnTable(GameWindowController* game) {
  int count = 0;
  for (const std::string& name : gametest::pileNames(game)) count += gametest::view(game, name)->cardPile()->cardCount();
  return count;
}

}  // namespace freecelltest

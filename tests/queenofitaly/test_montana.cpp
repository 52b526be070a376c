// Montana through real mouse clicks on its grid: the deal pinned card for
// card, the moves into gaps and the gap fills, the row scores, the drag that
// always returns, both reshuffles with what they keep in place, a won deal
// played by clicks only, and the saved game.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <map>
#include <set>
#include <sstream>

#include "framework/SavedGameFile.h"
#include "games/queenofitaly/Montana.h"
#include "settings/Preferences.h"
#include "tests/queenofitaly/QueenofItalyFixture.h"
#include "tests/support/PaintedPixels.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace queenofitalytest;

namespace {

std::string cellName(int r, int c) { return "t" + std::to_string(r * 13 + c + 1); }

// Rows written as 13 codes each, "--" for a gap.
gametest::Layout grid(const std::vector<std::string>& rows) {
  gametest::Layout layout;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::istringstream in(rows[r]);
    std::string token;
    for (int c = 0; c < 13 && in >> token; ++c) {
      if (token != "--") layout[cellName(static_cast<int>(r), c)] = token;
    }
  }
  return layout;
}

class MontanaTest : public FamilyTest {
 protected:
  Montana* openGame() { return open<Montana>(); }
  CardPileView* cellOf(Montana* game, int r, int c) { return game->cell(r, c); }
  int gaps(Montana* game) {
    int n = 0;
    for (CardPileView* view : game->tableau) n += view->cardPile()->cardCount() == 0 ? 1 : 0;
    return n;
  }
  int acesOnGrid(Montana* game) {
    int n = 0;
    for (CardPileView* view : game->tableau) {
      CardPtr top = view->cardPile()->topCard();
      if (top && top->value() == CardValueAce) ++n;
    }
    return n;
  }
  bool stockHoldsTheAces(Montana* game) {
    const CardPile* stock = game->stockPile->cardPile();
    std::set<int> suits;
    for (const CardPtr& card : stock->cards()) {
      if (card->value() != CardValueAce) return false;
      suits.insert(card->suit());
    }
    return stock->cardCount() == 4 && suits.size() == 4;
  }
  // The length of row r's run from a Two in column 0.
  int run(Montana* game, int r) {
    CardPtr previous = game->cell(r, 0)->cardPile()->topCard();
    if (!previous || previous->value() != 1) return 0;
    int n = 1;
    while (n < 13) {
      CardPtr card = game->cell(r, n)->cardPile()->topCard();
      if (!card || card->suit() != previous->suit() || card->value() != previous->value() + 1) break;
      previous = card;
      ++n;
    }
    return n;
  }
  // Deal 617 with the Two of Clubs alone at the start of row 0: the cell
  // after it a gap, or with wrongCard a card that does not follow.
  void loneTwoOfClubs(Montana* game, bool wrongCard) {
    dealNumber(game, 617);
    auto swapCells = [](CardPileView* a, CardPileView* b) {
      CardPtr ca = a->cardPile()->dealTopCard();
      CardPtr cb = b->cardPile()->dealTopCard();
      if (cb) a->cardPile()->addCard(cb);
      if (ca) b->cardPile()->addCard(ca);
    };
    CardPileView* two = nullptr;
    for (CardPileView* view : game->tableau) {
      CardPtr top = view->cardPile()->topCard();
      if (top && top->value() == 1 && top->suit() == CardSuitClubs) two = view;
    }
    ASSERT_NE(two, nullptr);
    swapCells(game->cell(0, 0), two);
    CardPileView* gap = nullptr;
    for (CardPileView* view : game->tableau) {
      if (view != game->cell(0, 0) && view->cardPile()->cardCount() == 0) gap = view;
    }
    if (game->cell(0, 1)->cardPile()->cardCount() != 0) swapCells(game->cell(0, 1), gap);
    if (wrongCard) {
      // Any card but the Three of Clubs.
      for (CardPileView* view : game->tableau) {
        CardPtr top = view->cardPile()->topCard();
        if (view != game->cell(0, 0) && top && !(top->suit() == CardSuitClubs && top->value() == 2)) {
          swapCells(game->cell(0, 1), view);
          break;
        }
      }
    }
    layOut(game);
  }
  void clickCell(Montana* game, int r, int c) {
    layOut(game);
    clickPile(game->cell(r, c));
    layOut(game);
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// The deal

TEST_F(MontanaTest, DealLaysTheShuffledDeckColumnByColumnAndTakesOutTheAces) {
  Montana* game = openGame();
  ASSERT_NE(game, nullptr);
  for (int number : {game->gameNumber, 617}) {
    SCOPED_TRACE(number);
    if (number != game->gameNumber) dealNumber(game, number);
    const std::vector<std::string> deck = shuffledDeck(number, 1);
    // The k-th card taken (from the top of the deck) lies in row k mod 4,
    // column k div 4; the Aces go under the stock in reading order.
    std::vector<std::string> aces;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 13; ++c) {
        const std::string expected = deck[static_cast<std::size_t>(51 - (4 * c + r))];
        if (expected[0] == 'A') {
          aces.insert(aces.begin(), expected);
          EXPECT_EQ(gametest::describe(game->cell(r, c)), "") << r << "," << c;
        } else {
          EXPECT_EQ(gametest::describe(game->cell(r, c)), expected) << r << "," << c;
        }
      }
    }
    std::string stock;
    for (const std::string& ace : aces) stock += (stock.empty() ? "" : " ") + ace;
    EXPECT_EQ(gametest::describe(game->stockPile), stock);
    EXPECT_EQ(gaps(game), 4);
    EXPECT_EQ(game->moveCount, 0);
    EXPECT_EQ(game->redealCount(), 0);
    EXPECT_FALSE(game->undoList->canUndo());
  }
  // Restart lays out the same grid and takes out the same Aces.
  const gametest::Layout dealt = table(game);
  game->redealButton->trigger();
  EXPECT_EQ(table(game), dealt);
}

// ---------------------------------------------------------------------------
// Clicks

namespace {

struct ClickCase {
  const char* name;
  std::vector<std::string> rows;
  int r, c;  // the cell clicked
  std::map<std::string, std::string> expected;  // cells that change
};

const std::vector<ClickCase>& clickCases() {
  static const std::vector<ClickCase> cases = {
      {"a Two goes to the first empty cell of the first column",
       {"2C 5S", "-- 6S", "9D 8D 2H", "-- 7C"}, 2, 2, {{cellName(1, 0), "2H"}, {cellName(2, 2), ""}}},
      {"a Two stays while the first column is full",
       {"2C", "3D", "9D 8D 2H", "KC"}, 2, 2, {}},
      {"a Two already in the first column moves to an empty cell above it",
       {"--", "3D", "9D", "2H"}, 3, 0, {{cellName(0, 0), "2H"}, {cellName(3, 0), ""}}},
      {"a card goes into the gap right of its lower card",
       {"2C 5S", "9H 4D 5D --", "KH", "QS 6D"}, 3, 1, {{cellName(1, 3), "6D"}, {cellName(3, 1), ""}}},
      {"a card whose lower card has no gap beside it stays",
       {"2C 5S", "9H 4D 5D 8C", "KH", "QS 6D --"}, 3, 1, {}},
      {"a card whose lower card lies in the last column stays",
       {"2C -- -- -- -- -- -- -- -- -- -- -- 5D", "9H", "KH", "QS 6D"}, 3, 1, {}},
      {"a gap brings the card one higher than its left neighbour",
       {"2C 5S", "9H 4D 5D --", "KH", "QS 6D"}, 1, 3, {{cellName(1, 3), "6D"}, {cellName(3, 1), ""}}},
      {"a gap right of a King stays empty",
       {"2C KS --", "9H", "KH", "QS 6D"}, 0, 2, {}},
      {"a gap right of another gap stays empty",
       {"2C -- --", "9H", "KH 3C", "QS 6D"}, 0, 2, {}},
      {"a first-column gap beside a Three brings the Two of its suit, even from the first column",
       {"-- 3H", "2H 5C", "2S 9D", "QS 2D"}, 0, 0, {{cellName(0, 0), "2H"}, {cellName(1, 0), ""}}},
      {"a first-column gap beside another card brings the first Two outside the first column",
       {"-- 9H", "2H 5C", "QS 9D 2S", "KD 2D"}, 0, 0, {{cellName(0, 0), "2S"}, {cellName(2, 2), ""}}},
      {"a first-column gap with no Two outside the first column stays empty",
       {"-- 9H", "2H 5C", "2S 9D", "2D KD"}, 0, 0, {}},
  };
  return cases;
}

class MontanaClicks : public MontanaTest, public ::testing::WithParamInterface<std::size_t> {};

}  // namespace

TEST_P(MontanaClicks, ClickThroughTheMouse) {
  const ClickCase& k = clickCases()[GetParam()];
  SCOPED_TRACE(k.name);
  Montana* game = openGame();
  ASSERT_NE(game, nullptr);
  arrange(game, grid(k.rows));
  const gametest::Layout before = table(game);

  clickCell(game, k.r, k.c);
  EXPECT_EQ(table(game), changed(before, k.expected));
  EXPECT_EQ(game->moveCount, k.expected.empty() ? 0 : 1);
  EXPECT_EQ(cardsOnTable(game), 52);

  EXPECT_EQ(undoAll(game), k.expected.empty() ? 0 : 1);
  EXPECT_EQ(table(game), before);
  EXPECT_EQ(game->moveCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Montana, MontanaClicks, ::testing::Range<std::size_t>(0, clickCases().size()));

TEST_F(MontanaTest, ADragAlwaysFliesBackAndAPressOnAnEmptiedCellLiftsNothing) {
  Montana* game = openGame();
  ASSERT_NE(game, nullptr);
  arrange(game, grid({"2C 5S", "9H 4D 5D --", "KH", "QS 6D"}));
  const gametest::Layout before = table(game);
  // Every press is a click first: the King of Hearts has nowhere to go, so
  // it can be lifted; dropped on a gap or on a card, it flies back.
  drag(game->cell(2, 0), "KH", game->cell(1, 3));
  drag(game->cell(2, 0), "KH", game->cell(0, 1));
  EXPECT_EQ(table(game), before);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(InputState::isDragging());

  // The press itself moves 6D (a click), and the motion that follows finds
  // its cell empty: nothing is lifted, nothing lost.
  layOut(game);
  CardPileView* from = game->cell(3, 1);
  const QPointF start = at(from, card(from, "6D"));
  mouse.press(from, start);
  mouse.move(from, start + QPointF(6, -6));
  mouse.move(from, gametest::pointOver(game->cell(2, 5)));
  mouse.release(from, gametest::pointOver(game->cell(2, 5)));
  EXPECT_EQ(gametest::describe(game->cell(1, 3)), "6D");
  EXPECT_EQ(gametest::describe(from), "");
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_EQ(cardsOnTable(game), 52);
  EXPECT_EQ(game->moveCount, 1);
}

TEST_F(MontanaTest, RowsScoreTheirRunFromATwo) {
  Montana* game = openGame();
  ASSERT_NE(game, nullptr);
  struct Case {
    std::vector<std::string> rows;
    int score;
  };
  const std::vector<Case> cases = {
      {{"2H 3H 4H 5S"}, 3},
      {{"3H 4H 5H"}, 0},
      {{"-- 3H 4H"}, 0},
      {{"2H 3H -- 5H"}, 2},
      {{"2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS"}, 12},
      {{"2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS", "2H 3H", "", "2C"}, 15},
  };
  for (const Case& k : cases) {
    arrange(game, grid(k.rows));
    EXPECT_EQ(game->score(false), k.score) << k.rows.front();
    EXPECT_EQ(game->scoreField->text(), QString("Score: %1").arg(k.score));
  }
}

// ---------------------------------------------------------------------------
// Winning by clicks

TEST_F(MontanaTest, ArrangedDealWonByClicksAlone) {
  Montana* game = openGame();
  ASSERT_NE(game, nullptr);
  // Each row runs Two to Queen of its suit; the Kings lie one row off, in
  // the last column, and the gaps wait after the Queens.
  const char* suits = "CDHS";
  std::vector<std::string> rows;
  for (int r = 0; r < 4; ++r) {
    std::string row;
    for (const char* rank : {"2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q"}) row += std::string(rank) + suits[r] + " ";
    row += std::string("-- K") + suits[(r + 3) % 4];
    rows.push_back(row);
  }
  arrange(game, grid(rows));
  for (CardPtr& ace : spare) game->stockPile->cardPile()->addCard(ace);
  spare.clear();
  ASSERT_EQ(game->score(false), 44);
  // As if the deal had been played this far (a win of fewer moves than the
  // confirm count is not recorded).
  game->moveCount = 10;

  // A click on a King, then clicks on the gaps its going leaves.
  click(game->cell(1, 12), "KC");
  EXPECT_EQ(gametest::describe(game->cell(0, 11)), "KC");
  clickCell(game, 1, 11);  // brings KD from row 2
  clickCell(game, 2, 11);  // brings KH from row 3
  ASSERT_FALSE(game->isWon);
  clickCell(game, 3, 11);  // brings KS from row 0
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->moveCount, 14);
  EXPECT_EQ(game->totalCount, 48);
  EXPECT_EQ(stats("Montana").gamesWon, 1);
  EXPECT_FALSE(SavedGameFile::exists("Montana"));
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
  EXPECT_FALSE(game->redealButton->isEnabled());
  // A reshuffle after the win is refused.
  const gametest::Layout won = table(game);
  game->backgroundView->stopAnimation();
  game->shuffleRemaining(nullptr);
  EXPECT_EQ(table(game), won);
  EXPECT_EQ(game->redealCount(), 0);
}

namespace {

// The solver's view of Montana: 52 cells (-1 a gap, else suit * 13 + value),
// a move is a click on the card of that cell.
struct MontanaRules {
  using State = std::vector<int>;
  using Move = int;
  static int value(int card) { return card % 13; }
  static int suit(int card) { return card / 13; }
  int target(const State& s, int from) const {
    const int card = s[static_cast<std::size_t>(from)];
    if (card < 0) return -1;
    if (value(card) == 1) {
      for (int r = 0; r < 4; ++r)
        if (s[static_cast<std::size_t>(r * 13)] < 0) return r * 13;
      return -1;
    }
    for (int i = 0; i < 52; ++i) {
      if (i % 13 == 0 || s[static_cast<std::size_t>(i)] >= 0) continue;
      if (s[static_cast<std::size_t>(i - 1)] == card - 1) return i;
    }
    return -1;
  }
  std::vector<Move> moves(const State& s) const {
    std::vector<Move> out;
    for (int i = 0; i < 52; ++i) {
      const int t = target(s, i);
      if (t < 0) continue;
      // A Two moved within the first column gains nothing.
      if (i % 13 == 0 && t % 13 == 0) continue;
      out.push_back(i);
    }
    return out;
  }
  State apply(const State& s, Move m) const {
    State n = s;
    const int t = target(s, m);
    n[static_cast<std::size_t>(t)] = n[static_cast<std::size_t>(m)];
    n[static_cast<std::size_t>(m)] = -1;
    return n;
  }
  bool won(const State& s) const {
    for (int r = 0; r < 4; ++r) {
      const int first = s[static_cast<std::size_t>(r * 13)];
      if (first < 0 || value(first) != 1) return false;
      for (int c = 1; c < 12; ++c)
        if (s[static_cast<std::size_t>(r * 13 + c)] != first + c) return false;
    }
    return true;
  }
  std::string key(const State& s) const { return std::string(s.begin(), s.end()); }
};

}  // namespace

TEST_F(MontanaTest, ADealFoundByTheSolverWonByClicks) {
  prefs->setDoAnimation(false);
  Montana* game = openGame();
  ASSERT_NE(game, nullptr);
  MontanaRules rules;
  auto stateOf = [this, game](int number) {
    dealNumber(game, number);
    MontanaRules::State s;
    for (CardPileView* view : game->tableau) {
      CardPtr top = view->cardPile()->topCard();
      s.push_back(top ? top->suit() * 13 + top->value() : -1);
    }
    return s;
  };
  std::vector<int> moves;
  const int number = gametest::findWinnableDeal(rules, stateOf, 1, 400, 20000, &moves);
  ASSERT_GT(number, 0) << "no winnable deal found";
  SCOPED_TRACE(number);
  dealNumber(game, number);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_FALSE(game->isWon);
    const int from = moves[i];
    clickPile(game->tableau[static_cast<std::size_t>(from)]);
    layOut(game);
    ASSERT_EQ(game->moveCount, static_cast<int>(i + 1)) << "move " << i;
  }
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(stats("Montana").gamesWon, 1);
  EXPECT_FALSE(SavedGameFile::exists("Montana"));
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
}

// ---------------------------------------------------------------------------
// Reshuffles

TEST_F(MontanaTest, ReshufflesKeepEveryRunAndTheGapAfterIt) {
  Montana* game = openGame();
  ASSERT_NE(game, nullptr);
  for (const bool wrongCard : {false, true}) {
    SCOPED_TRACE(wrongCard ? "a wrong card after the Two" : "a gap after the Two");
    ASSERT_NO_FATAL_FAILURE(loneTwoOfClubs(game, wrongCard));
    // A move first, so there is something the reshuffle takes off the
    // history: a gap elsewhere filled by its click.
    CardPileView* gap = nullptr;
    for (int r = 0; r < 4 && !gap; ++r) {
      for (int c = 1; c < 13 && !gap; ++c) {
        CardPtr left = game->cell(r, c - 1)->cardPile()->topCard();
        if ((r != 0 || c != 1) && game->cell(r, c)->cardPile()->cardCount() == 0 && left &&
            left->value() != CardValueKing)
          gap = game->cell(r, c);
      }
    }
    ASSERT_NE(gap, nullptr);
    clickPile(gap);
    ASSERT_EQ(gap->cardPile()->cardCount(), 1);
    ASSERT_TRUE(game->undoList->canUndo());
    const int moves = game->moveCount;
    layOut(game);
    int runs[4];
    std::vector<gametest::Layout> runCells(4);
    for (int r = 0; r < 4; ++r) {
      runs[r] = run(game, r);
      for (int c = 0; c < runs[r]; ++c) runCells[r][cellName(r, c)] = gametest::describe(game->cell(r, c));
    }
    ASSERT_EQ(runs[0], 1);

    game->reshuffles.button()->click();
    EXPECT_EQ(game->redealCount(), 1);
    EXPECT_EQ(gametest::describe(game->cell(0, 0)), "2C");
    EXPECT_EQ(gametest::describe(game->cell(0, 1)), "");
    for (int r = 0; r < 4; ++r) {
      for (const auto& [name, cards] : runCells[r]) EXPECT_EQ(gametest::describe(pile(game, name)), cards) << name;
      if (runs[r] > 0 && runs[r] < 13) {
        EXPECT_EQ(gametest::describe(game->cell(r, runs[r])), "") << "row " << r;
      }
    }
    EXPECT_EQ(gaps(game), 4);
    EXPECT_EQ(acesOnGrid(game), 0);
    EXPECT_TRUE(stockHoldsTheAces(game));
    EXPECT_EQ(cardsOnTable(game), 52);
    EXPECT_FALSE(game->undoList->canUndo());
    EXPECT_EQ(game->moveCount, moves);
    EXPECT_EQ(game->reshuffles.button()->text(), "1 Shuffle Remaining");
    EXPECT_TRUE(game->reshuffles.button()->isEnabled());
    EXPECT_TRUE(game->validateMenuItem(menuItem(game, "Shuffle Remaining")));
  }

  // The second, by the menu item, is the last.
  QAction* item = menuItem(game, "Shuffle Remaining");
  ASSERT_NE(item, nullptr);
  item->trigger();
  EXPECT_EQ(game->redealCount(), 2);
  EXPECT_EQ(gaps(game), 4);
  EXPECT_TRUE(stockHoldsTheAces(game));
  EXPECT_EQ(game->reshuffles.button()->text(), "No Shuffles Remaining");
  EXPECT_FALSE(game->reshuffles.button()->isEnabled());
  EXPECT_FALSE(game->allowShuffleRemaining);
  EXPECT_FALSE(game->validateMenuItem(item));
  const gametest::Layout after = table(game);
  item->trigger();
  game->shuffleRemaining(nullptr);
  EXPECT_EQ(table(game), after);
  EXPECT_EQ(game->redealCount(), 2);

  // Restart gives both back.
  game->redealButton->trigger();
  EXPECT_EQ(game->redealCount(), 0);
  EXPECT_EQ(game->reshuffles.button()->text(), "2 Shuffles Remaining");
  EXPECT_TRUE(game->allowShuffleRemaining);
}

TEST_F(MontanaTest, AReshuffleLeavesTheNewGridOnTheScreen) {
  Montana* game = openGame();
  ASSERT_NE(game, nullptr);
  runPending();
  for (const bool animation : {false, true}) {
    SCOPED_TRACE(animation ? "with animation" : "without animation");
    prefs->setDoAnimation(animation);
    // Row 0's run keeps the cell after it as its gap: the card gathered from
    // there leaves the screen too.
    ASSERT_NO_FATAL_FAILURE(loneTwoOfClubs(game, true));
    ASSERT_FALSE(gametest::repaintedPixels(game->window()).isNull());
    game->reshuffles.button()->click();
    runPending();
    ASSERT_EQ(gametest::describe(game->cell(0, 1)), "");
    const QImage shown = gametest::paintedPixels(game->window());
    EXPECT_EQ(gametest::pixelDifference(gametest::repaintedPixels(game->window()), shown), "");
  }
}

// ---------------------------------------------------------------------------
// The saved game

TEST_F(MontanaTest, SavedMidGameComesBackWithItsReshuffleAndHistory) {
  Montana* game = openGame();
  ASSERT_NE(game, nullptr);
  const int number = game->gameNumber;
  const gametest::Layout dealt = table(game);
  game->shuffleRemaining(nullptr);
  // Three moves by clicks on the gaps that can be filled.
  MontanaRules rules;
  for (int made = 0; made < 3;) {
    MontanaRules::State s;
    for (CardPileView* view : game->tableau) {
      CardPtr top = view->cardPile()->topCard();
      s.push_back(top ? top->suit() * 13 + top->value() : -1);
    }
    const std::vector<int> moves = rules.moves(s);
    if (moves.empty()) break;
    clickPile(game->tableau[static_cast<std::size_t>(moves.front())]);
    layOut(game);
    ++made;
  }
  const int moved = game->moveCount;
  ASSERT_GT(moved, 0);
  const gametest::Layout middle = table(game);
  closeGame(game);
  ASSERT_TRUE(SavedGameFile::exists("Montana"));

  Montana* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(table(again), middle);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, moved);
  EXPECT_EQ(again->redealCount(), 1);
  EXPECT_EQ(again->reshuffles.button()->text(), "1 Shuffle Remaining");
  EXPECT_TRUE(again->allowShuffleRemaining);
  EXPECT_EQ(undoAll(again), moved);
  EXPECT_EQ(again->moveCount, 0);
  // Restart after the reopen deals the deal it began with.
  again->redealButton->trigger();
  EXPECT_EQ(table(again), dealt);
  EXPECT_EQ(again->redealCount(), 0);
}

TEST_F(MontanaTest, DamagedSavedGamesAreRefused) {
  Montana* game = openGame();
  ASSERT_NE(game, nullptr);
  closeGame(game);
  const std::vector<std::string> good = savedNumbers("Montana");
  const std::size_t custom = customBlockStart(good, true, false, 1);
  ASSERT_LT(custom, good.size());
  ASSERT_EQ(good[custom], "0");
  // The reshuffle count outside 0-2 (a negative one would give more
  // reshuffles), and a cell holding two cards.
  std::vector<std::vector<std::string>> damaged;
  for (const char* bad : {"-1", "3", "x"}) {
    auto numbers = good;
    numbers[custom] = bad;
    damaged.push_back(numbers);
  }
  {
    // The stock's first Ace moved onto the first cell that holds a card.
    auto numbers = good;
    // stock block: tag, count (4), then the Aces; tableau: count, blocks.
    const std::size_t firstCell = 3 + 2 + 3 * 4 + 1;
    std::size_t i = firstCell;
    while (numbers[i + 1] == "0") i += 2;
    const std::vector<std::string> ace(numbers.begin() + 5, numbers.begin() + 8);
    numbers[i + 1] = "2";
    numbers.insert(numbers.begin() + static_cast<long>(i + 5), ace.begin(), ace.end());
    numbers.erase(numbers.begin() + 5, numbers.begin() + 8);
    numbers[4] = "3";
    damaged.push_back(numbers);
  }
  for (const auto& numbers : damaged) {
    writeSavedNumbers("Montana", numbers);
    Montana* reopened = openGame();
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(SavedGameFile::exists("Montana"));
    EXPECT_EQ(reopened->redealCount(), 0);
    EXPECT_EQ(gaps(reopened), 4);
    EXPECT_EQ(reopened->moveCount, 0);
    reopened->window()->close();
    runPending();
    flushDeletes();
  }
  // The good file still opens.
  writeSavedNumbers("Montana", good);
  Montana* reopened = openGame();
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(SavedGameFile::exists("Montana"));
}

#pragma once
// What the tests of FreeCell, Baker's Game, Sea Towers and Eight Off share:
// what each game is expected to be (typed-test traits), the classic numbered
// deals worked out here from the classic generator, a move generator for the
// shared solver core, and a fixture that lays out tables and plays them with
// real mouse events on the real pile views.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <array>
#include <string>
#include <vector>

#include "games/freecell/BakersGame.h"
#include "games/freecell/EightOff.h"
#include "games/freecell/FreeCell.h"
#include "games/freecell/SeaTowers.h"
#include "tests/support/GameTestSupport.h"
#include "views/CardPileView.h"

namespace freecelltest {

// ---- The classic numbered deals ----

// The cards of classic deal n in the order the classic generator draws
// them, in the short notation ("JD", "2D" ...): a 32-bit linear congruential
// generator (state = state * 214013 + 2531011, output bits 16 to 30) picks
// each card from an array of the 52 cards Ace to King, Clubs, Diamonds,
// Hearts, Spades within a rank; the picked card's place takes the array's
// last card.
std::vector<std::string> classicDrawOrder(unsigned number);
// The cards a deck shuffled by the program's 64-bit generator gives, in the
// order a deal takes them (the pile's top card first).
std::vector<std::string> wideDrawOrder(int number);

// Where each game lays out the drawn cards, as a table in the notation
// (every pile named, the empty ones with "").
gametest::Layout layoutOf(const GameWindowController* game, const std::vector<std::string>& drawn);

// ---- The rules, as the solver plays them ----

struct Rules {
  bool inSuit = false;
  bool emptyColumnsHelp = true;
  bool kingsOnly = false;
};
Rules rulesOf(const GameWindowController* game);

// A card as a number: suit * 13 + value.
struct SolverState {
  std::vector<std::vector<int>> tableau;
  std::vector<int> cells;     // -1 for an empty cell
  std::array<int, 4> home{};  // cards home per suit
  int depth = 0;              // moves from the start (not part of the position)
};

struct SolverMove {
  enum Kind { ToFoundation, ToColumn, ToCell } kind = ToFoundation;
  bool fromCell = false;
  int from = 0;   // column or cell
  int index = 0;  // the lowest card moved, in a column
  int to = 0;     // column or cell
};

// The move generator the shared solver core searches with. Paths end at
// kMaxDepth moves, so the search's recursion stays shallow.
class FreeCellRules {
 public:
  using State = SolverState;
  using Move = SolverMove;
  static constexpr int kMaxDepth = 300;
  explicit FreeCellRules(const Rules& rules) : rules_(rules) {}
  std::vector<Move> moves(const State& state) const;
  State apply(const State& state, const Move& move) const;
  bool won(const State& state) const;
  std::string key(const State& state) const;

 private:
  bool fits(int card, int top) const;
  // How promising a position looks (higher is better).
  int score(const State& state) const;
  Rules rules_;
};

// ---- Each game's expectations ----

template <class G>
struct Traits;

template <>
struct Traits<FreeCell> {
  static constexpr const char* name = "FreeCell";
  static constexpr const char* layout = "FreeCell";
  static constexpr const char* help = "free_cell.html";
  static constexpr int columns = 8, cells = 4;
  static std::vector<int> columnSizes() { return {7, 7, 7, 7, 6, 6, 6, 6}; }
  static std::vector<int> cellSizes() { return {0, 0, 0, 0}; }
  static constexpr int dealSounds = 7;
  static constexpr bool classic = true;  // deals up to the limit by the classic generator
  static constexpr int classicLimit = 1000000;
  static constexpr int searchFrom = 2;  // the first deal the win test tries
};
template <>
struct Traits<BakersGame> : Traits<FreeCell> {
  static constexpr const char* name = "Baker's Game";
  static constexpr const char* layout = "BakersGame";
  static constexpr const char* help = "bakers_game.html";
};
template <>
struct Traits<SeaTowers> {
  static constexpr const char* name = "Sea Towers";
  static constexpr const char* layout = "SeaTowers";
  static constexpr const char* help = "seatowers.html";
  static constexpr int columns = 10, cells = 4;
  static std::vector<int> columnSizes() { return std::vector<int>(10, 5); }
  static std::vector<int> cellSizes() { return {0, 1, 1, 0}; }
  static constexpr int dealSounds = 6;
  static constexpr bool classic = false;
  static constexpr int classicLimit = 0;
  static constexpr int searchFrom = 1;
};
template <>
struct Traits<EightOff> {
  static constexpr const char* name = "Eight Off";
  static constexpr const char* layout = "EightOff";
  static constexpr const char* help = "eight_off.html";
  static constexpr int columns = 8, cells = 8;
  static std::vector<int> columnSizes() { return std::vector<int>(8, 6); }
  static std::vector<int> cellSizes() { return {1, 1, 1, 1, 0, 0, 0, 0}; }
  static constexpr int dealSounds = 7;
  static constexpr bool classic = true;
  static constexpr int classicLimit = 32000;
  static constexpr int searchFrom = 2;
};

// A game that records its card flights and what its deck holder showed
// during each.
template <class G>
class Recording : public G {
 public:
  void flyImage(const QImage& image, const QRectF& start, const QPointF& destination, double duration) override {
    CardPileView* holder = this->dealHolder();
    holderVisible.push_back(holder ? holder->maxVisibleCards() : -1);
    G::flyImage(image, start, destination, duration);
  }
  std::vector<int> holderVisible;  // one entry per flight
};

// ---- The fixture ----

class FreeCellTest : public gametest::GameTest {
 protected:
  // Quiet settings, no settings file, no saved games of these games.
  void SetUp() override;

  void useCardSize(int size);

  // Deals number n as a saved game of that number would be restarted: the
  // game's own generator shuffles its deck, then the deal runs.
  static void dealNumber(GameWindowController* game, int number);
  // New Game, dealt with the C library's generator seeded with `seed`.
  static void newGameWithSeed(GameWindowController* game, unsigned seed);

  static SolverState stateOf(const GameWindowController* game);
  // Deals numbers from `first` on until the solver wins one within the node
  // limit; answers its moves and leaves that deal on the table (number 0
  // when none was found).
  static std::vector<SolverMove> findWinnableDeal(GameWindowController* game, int first, int tries, int nodeLimit,
                                                  int* number);

  // `count` legal moves from the table as it lies, each the solver's first
  // choice that leads to a position not seen before (fewer when it runs out).
  static std::vector<SolverMove> someMoves(const GameWindowController* game, int count);

  // ---- Real mouse events ----
  // The point of the card's strip that always shows, on the table.
  QPointF pointOnCard(CardPileView* view, const CardPtr& card);
  // Presses the card, moves over `to` and lets go there.
  void dragCard(CardPileView* from, const CardPtr& card, CardPileView* to);
  void dragCard(GameWindowController* game, const std::string& from, const std::string& card, const std::string& to);
  // Presses the card and lets go over no pile.
  void dragToNowhere(CardPileView* from, const CardPtr& card);
  void doubleClickCard(CardPileView* view, const CardPtr& card);
  void doubleClickCard(GameWindowController* game, const std::string& pile, const std::string& card);
  // One solver move with the mouse: a double click home, a drag otherwise.
  void playMove(GameWindowController* game, const SolverMove& move);

  static CardPtr cardOn(GameWindowController* game, const std::string& pile, const std::string& card);
  // The cards on all the game's piles.
  static int cardsOnTable(GameWindowController* game);

  gametest::TableMouse mouse;
};

template <class G>
class FreeCellFamily : public FreeCellTest {
 protected:
  using Game = G;
  using T = Traits<G>;
  G* openGame() { return this->template open<G>(); }
};

using FamilyGames = ::testing::Types<FreeCell, BakersGame, SeaTowers, EightOff>;

struct GameNames {
  template <class G>
  static std::string GetName(int) {
    return Traits<G>::layout;
  }
};

}  // namespace freecelltest

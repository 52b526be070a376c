#pragma once
// What the tests of the Scorpion family share: each game's constants, the
// table as the deal lays it out for a game number (worked out here from the
// shuffled deck and each game's dealing order), a model of the rules for the
// solver core (tests/support/Solver.h), and real mouse events on the pile
// views.
#include <gtest/gtest.h>

#include <QPointF>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/GameTestSupport.h"

class CardPileView;

namespace scorpiontest {

enum class Kind { Scorpion, Scorpion2, DoubleScorpion, SimpleSimon };

// ---- The solver's table ----

struct SCard {
  int suit = 0;
  int value = 0;  // 0 Ace ... 12 King
  bool up = false;
  bool operator==(const SCard&) const = default;
};

struct SState {
  std::vector<std::vector<SCard>> piles;  // bottom card first
  std::vector<SCard> stock;               // bottom card first
  bool operator==(const SState&) const = default;
};

// A stock click, or the cards of pile `from` from `index` up onto pile `to`.
struct SMove {
  bool stock = false;
  int from = 0;
  int index = 0;
  int to = 0;
};

// The games' rules on a plain table: Scorpion's (any face-up card with
// everything on it, onto the next higher card of its suit, a King group onto
// a space, bared cards turn up, the stock deals onto piles 1 to 3), or Simple
// Simon's (only a one-suit run is picked up; onto any card one rank higher;
// anything onto a space).
class ScorpionRules {
 public:
  using State = SState;
  using Move = SMove;

  ScorpionRules(bool simpleSimon, int winningScore) : simon_(simpleSimon), winning_(winningScore) {}

  std::vector<Move> moves(const State& state) const;
  State apply(const State& state, const Move& move) const;
  bool won(const State& state) const { return score(state) == winning_; }
  std::string key(const State& state) const;

  // The score as the games count it: a point for each face-up card on the
  // face-up card of its suit one rank higher, one more for each pile that is
  // exactly one suit from King down to Ace.
  static int score(const State& state);

 private:
  bool simon_;
  int winning_;
};

// What the tests expect of each game.
struct GameInfo {
  Kind kind;
  const char* name;       // gameName, settings section, saved game
  const char* className;  // registry row
  const char* layout;     // the small layout's name
  const char* help;
  int winningScore;
  int countsForConfirm;
  int decks;
  int piles;
};
const GameInfo& infoOf(Kind kind);
// Test names and messages show a game by its name.
void PrintTo(Kind kind, std::ostream* out);
const std::vector<Kind>& allKinds();
ScorpionRules rulesOf(Kind kind);

// The table of game `number`: the decks in deck order shuffled by the deck
// generator seeded with the number, dealt from the top in the game's order.
SState expectedDeal(Kind kind, int number);

// The game number New Game draws after srandom(seed).
int gameNumberForSeed(unsigned seed);

class ScorpionTest : public gametest::GameTest {
 protected:
  // The quiet settings with small cards, no saved games.
  void SetUp() override;
  // Opens the game of that kind (nullptr when its window does not open).
  GameWindowController* openKind(Kind kind);
  // The card size of the next game opened, as the game list sets it.
  void useCardSize(int size);

  // New Game with the C library's generator seeded with `seed`.
  static void newGameWithSeed(GameWindowController* game, unsigned seed);
  // The table as the solver sees it.
  static SState stateOf(const GameWindowController* game);

  // ---- Real mouse events ----
  // The card of that code on the view, looked for from the top.
  static CardPtr cardNamed(const CardPileView* view, const std::string& code);
  // A point of the table on the card's visible corner.
  static QPointF pointOn(CardPileView* view, const CardPtr& card);
  // Presses the card, moves over `dest` and lets go there.
  void dragCard(CardPileView* from, const CardPtr& card, CardPileView* dest);
  void dragCard(GameWindowController* game, const std::string& from, const std::string& card, const std::string& to);
  // Presses the card and lets go off every pile.
  void dragToNowhere(CardPileView* from, const CardPtr& card);
  // A press and release on the card (or on the pile where it has none).
  void click(CardPileView* view, const CardPtr& card = nullptr);
  // Two presses in quick succession.
  void doubleClick(CardPileView* view, const CardPtr& card);
  // Plays a solver move with the mouse.
  void play(GameWindowController* game, const SMove& move);

  gametest::TableMouse mouse;
};

}  // namespace scorpiontest

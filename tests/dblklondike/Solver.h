#pragma once
// A small patience solver for the tests: a model of a Klondike-style table
// (stock, waste, tableau columns with face-down cards at their bottom,
// foundations built up in suit from the Ace), its moves under Double
// Klondike's or Australian Patience's rules, and a depth-first search with a
// node budget that finds a winning sequence of moves for a deal.
//
// The tests deal a game, read its table into a State, let the solver find a
// win, then play each move with the mouse on the game's pile views and
// compare the game's table with the state the model expects after it.
//
// No Qt here: the model is plain numbers.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace solver {

// A card: suit * 13 + value (suit 0 clubs, 1 diamonds, 2 hearts, 3 spades;
// value 0 the Ace ... 12 the King).
using Card = std::uint8_t;
inline int suitOf(Card c) { return c / 13; }
inline int valueOf(Card c) { return c % 13; }
inline int colourOf(Card c) { return (suitOf(c) == 1 || suitOf(c) == 2) ? 1 : 0; }
inline Card makeCard(int suit, int value) { return static_cast<Card>(suit * 13 + value); }
std::string name(Card c);

enum class Rules {
  // Down in alternating colours, a face-up run moves as a whole, a King (or a
  // King-led run) fills an empty column; the stock turns numDraw cards and is
  // recycled up to recycleLimit times (-1: any number).
  Klondike,
  // Down in suit, any card moves with every card above it, a King-led group
  // fills an empty column; the stock turns one card and is never recycled.
  Australian,
};

struct Options {
  Rules rules = Rules::Klondike;
  int numDraw = 3;
  int recycleLimit = -1;
};

struct Column {
  std::vector<Card> cards;  // bottom first
  int faceDown = 0;         // the first faceDown cards lie face down
  bool operator==(const Column&) const = default;
};

struct Foundation {
  int suit = -1;  // -1 while empty
  int count = 0;  // cards on it (its top card's value + 1)
  bool operator==(const Foundation&) const = default;
};

struct State {
  std::vector<Card> stock;  // top card last (face down)
  std::vector<Card> waste;  // top card last (face up)
  std::vector<Column> tableau;
  std::vector<Foundation> foundations;
  int passes = 0;  // recycles of the waste made so far
  bool operator==(const State&) const = default;
  int cardsHome() const;
  int cardCount() const;
  std::string describe() const;
};

struct Move {
  enum Kind { StockClick, WasteToTableau, WasteToFoundation, TableauToTableau, TableauToFoundation };
  Kind kind = StockClick;
  int from = -1;   // source column
  int index = -1;  // index in the source column of the moved run's bottom card
  int to = -1;     // destination column or foundation
  std::string describe() const;
};

class Model {
 public:
  explicit Model(Options options) : options_(options) {}

  // Whether the move is legal in s.
  bool isLegal(const State& s, const Move& m) const;
  // Plays a legal move: cards moved, a bared face-down card turned up, stock
  // clicks drawn (with the recycle first when the stock is empty).
  void apply(State& s, const Move& m) const;
  // The foundation a card goes to (an Ace to the first empty one, any other
  // card to the first one it fits), or -1.
  int foundationFor(const State& s, Card c) const;
  // The candidate moves of s in the order the search tries them; a move to
  // the foundations that can never be wrong comes alone.
  std::vector<Move> moves(const State& s) const;
  bool canStack(Card moving, const Column& onto) const;
  bool isWon(const State& s) const { return s.cardsHome() == s.cardCount(); }
  // Whether the recycles made tell positions apart (a limit on them).
  bool countsPasses() const { return options_.recycleLimit >= 0; }

 private:
  bool isSafeHome(const State& s, Card c) const;
  Options options_;
};

class Solver {
 public:
  explicit Solver(Options options) : model_(options) {}
  // A winning sequence from s, or nothing when none was found within
  // nodeBudget searched positions.
  std::optional<std::vector<Move>> solve(const State& s, long nodeBudget);
  long nodesSearched() const { return nodes_; }

 private:
  // Deeper lines are given up (the search recurses once per move).
  static constexpr std::size_t kMaxDepth = 2000;
  bool search(const State& s);
  Model model_;
  long budget_ = 0;
  long nodes_ = 0;
  std::unordered_set<std::uint64_t> visited_;
  std::vector<Move> path_;
};

}  // namespace solver

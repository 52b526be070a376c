#pragma once
// The move generator of Double Klondike and Australian Patience for the
// tests' solver core (tests/support/Solver.h): a model of a Klondike-style
// table (stock, waste, tableau columns with face-down cards at their bottom,
// foundations built up in suit from the Ace) and its moves under either
// game's rules.
//
// The tests deal a game, read its table into a State, let the solver core
// find a win, then play each move with the mouse on the game's pile views
// and compare the game's table with the state the model expects after it.
//
// No Qt here: the model is plain numbers.
#include <cstdint>
#include <string>
#include <vector>

namespace solver {

// A card: suit * 13 + value (suit 0 clubs, 1 diamonds, 2 hearts, 3 spades;
// value 0 the Ace ... 12 the King).
using Card = std::uint8_t;
inline int suitOf(Card c) { return c / 13; }
inline int valueOf(Card c) { return c % 13; }
inline int colourOf(Card c) { return (suitOf(c) == 1 || suitOf(c) == 2) ? 1 : 0; }
inline Card makeCard(int suit, int value) { return static_cast<Card>(suit * 13 + value); }
// The card in the short card notation ("TH", or "th" face down).
std::string name(Card c, bool faceUp = true);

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

// The rules of one game, as the solver core wants them.
class Model {
 public:
  using State = solver::State;
  using Move = solver::Move;

  explicit Model(Options options) : options_(options) {}

  // Whether the move is legal in s.
  bool isLegal(const State& s, const Move& m) const;
  // Plays a legal move: cards moved, a bared face-down card turned up, stock
  // clicks drawn (with the recycle first when the stock is empty).
  void play(State& s, const Move& m) const;
  State apply(const State& s, const Move& m) const {
    State next = s;
    play(next, m);
    return next;
  }
  // The foundation a card goes to (an Ace to the first empty one, any other
  // card to the first one it fits), or -1.
  int foundationFor(const State& s, Card c) const;
  // The candidate moves of s in the order the search tries them; a move to
  // the foundations that can never be wrong comes alone.
  std::vector<Move> moves(const State& s) const;
  bool canStack(Card moving, const Column& onto) const;
  bool won(const State& s) const { return s.cardsHome() == s.cardCount(); }
  // Equal for positions the search need not tell apart: the recycles made
  // count only where their number is limited.
  std::string key(const State& s) const;

 private:
  bool isSafeHome(const State& s, Card c) const;
  Options options_;
};

// Lines deeper than this are given up (the search recurses once a move).
constexpr std::size_t kMaxDepth = 2000;

}  // namespace solver

/*
 * Backs the Scorpion family's tests with a small model of the rules and helpers that drive the
 * real game windows. expectedDeal works out the table of a game number, and stateOf reads a real
 * table into the same SState, so the two can be compared directly. ScorpionRules lists, applies
 * and scores moves on such states without touching a window, and play carries a chosen move out
 * with the mouse. Seeds go through the C library's one shared generator, so a seed has to be set
 * right before the number is drawn.
 */
#include "tests/spider/ScorpionFixture.h"

#include <QAction>
#include <algorithm>
#include <cstdlib>

#include "cards/Card.h"
#include "cards/CardPile.h"
#include "cards/DeckGenerators.h"
#include "games/spider/DoubleScorpion.h"
#include "games/spider/Scorpion.h"
#include "games/spider/Scorpion2.h"
#include "games/spider/SimpleSimon.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"

namespace {

// The game windows are larger than the offscreen platform's usual screen.
const gametest::DesktopScreen desktopScreen;

constexpr int kKing = 12;

// Tells whether `card` continues the suit run of `under`: value 6 on value 7 of the same suit
// does. Face-down cards are not looked at here, so callers check `up` themselves where it matters.
bool downInSuit(const scorpiontest::SCard& card, const scorpiontest::SCard& under) {
  return card.suit == under.suit && card.value + 1 == under.value;
}

}  // namespace

namespace scorpiontest {

// ---------------------------------------------------------------------------
// The games

const GameInfo& infoOf(Kind kind) {
  // The rows stand in the order of the Kind enumerators, since the lookup below uses the enum
  // value as index. A new kind needs its row at the matching place.
  static const GameInfo infos[] = {
      {Kind::Scorpion, "Scorpion", "Scorpion", "Scorpion", "scorpion.html", 52, 5, 1, 7},
      {Kind::Scorpion2, "Scorpion II", "Scorpion2", "Scorpion", "scorpion2.html", 52, 5, 1, 7},
      {Kind::DoubleScorpion, "Double Scorpion", "DoubleScorpion", "DoubleScorpion", "dbl_scorpion.html", 104, 8, 2, 10},
      {Kind::SimpleSimon, "Simple Simon", "SimpleSimon", "DoubleScorpion", "simple_simon.html", 52, 5, 1, 10},
  };
  return infos[static_cast<int>(kind)];
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Kind.
void PrintTo(Kind kind, std::ostream* out) { *out << infoOf(kind).name; }

const std::vector<Kind>& allKinds() {
  static const std::vector<Kind> kinds = {Kind::Scorpion, Kind::Scorpion2, Kind::DoubleScorpion, Kind::SimpleSimon};
  return kinds;
}

// The winning score is the full count of ScorpionRules::score: a finished suit gives 12 pairs and
// 1 for the whole pile, so four suits make 52 and the eight of Double Scorpion 104.
ScorpionRules rulesOf(Kind kind) { return ScorpionRules(kind == Kind::SimpleSimon, infoOf(kind).winningScore); }

SState expectedDeal(Kind kind, int number) {
  CardPile deck;
  for (int d = 0; d < infoOf(kind).decks; ++d) deck.addDeck();
  // Seeded right before the shuffle, so that the game number decides the order of the cards.
  set_CS_seed64(number);
  deck.shuffle();
  SState state;
  state.piles.resize(static_cast<std::size_t>(infoOf(kind).piles));
  // The assertion leaves just this lambda, which returns nothing; it could not stand in
  // expectedDeal itself, which returns a value. After a failure the dealing loops run on.
  auto deal = [&deck, &state](int pile, bool up) {
    CardPtr card = deck.dealTopCard();
    ASSERT_TRUE(card);
    state.piles[static_cast<std::size_t>(pile)].push_back(SCard{card->suit(), card->value(), up});
  };
  switch (kind) {
    case Kind::Scorpion:
    case Kind::Scorpion2: {
      // Seven rows of seven; the first three rows of the four (Scorpion II:
      // three) leftmost piles face down.
      const int downPiles = kind == Kind::Scorpion ? 4 : 3;
      // 7 x 7 = 49 cards go out, which leaves 3 of the 52 for the stock.
      for (int row = 0; row < 7; ++row)
        for (int pile = 0; pile < 7; ++pile) deal(pile, !(row < 3 && pile < downPiles));
      break;
    }
    case Kind::DoubleScorpion:
      // Ten rows of ten, the first four rows of piles 1 to 5 face down, then
      // one face-up card more on each of piles 1 to 4.
      for (int row = 0; row < 10; ++row)
        for (int pile = 0; pile < 10; ++pile) deal(pile, !(row < 4 && pile < 5));
      // With the 100 cards of the rows these four use up both decks, so the stock stays empty.
      for (int pile = 0; pile < 4; ++pile) deal(pile, true);
      break;
    // Indexes 0 to 2 get 8 cards each (24), indexes 3 to 9 get 7 down to 1 (28): all 52, with no
    // stock.
    case Kind::SimpleSimon:
      // Eight rows over ten piles, all face up; from pile 4 on each pile
      // stops one row earlier than the one before.
      for (int row = 0; row < 8; ++row)
        for (int pile = 0; pile < 10; ++pile)
          if (pile < 3 || row < 10 - pile) deal(pile, true);
      break;
  }
  // The order of the deck is kept, so the back of `stock` is the next card to deal, which is where
  // apply takes it from.
  for (const CardPtr& card : deck.cards()) state.stock.push_back(SCard{card->suit(), card->value(), false});
  return state;
}

int gameNumberForSeed(unsigned seed) {
  // This has to come before srandom: on its first use it would otherwise overwrite the seed, and
  // the number would change from run to run.
  CardPile::initialize();  // seeds the generator from the clock on first use
  srandom(seed);
  return newGameNumber();
}

// ---------------------------------------------------------------------------
// The rules for the solver

int ScorpionRules::score(const State& state) {
  int count = 0;
  for (const auto& pile : state.piles) {
    // front() and back() below need at least one card.
    if (pile.empty()) continue;
    bool complete = true;
    for (std::size_t j = 0; j + 1 < pile.size(); ++j) {
      if (!pile[j].up || !pile[j + 1].up) continue;
      if (downInSuit(pile[j + 1], pile[j]))
        ++count;
      else
        complete = false;
    }
    // An unbroken run with a King at the bottom and an Ace on top holds all thirteen cards. A lone
    // King has no break either, but its top card is not an Ace, so it earns nothing.
    if (complete && pile.front().up && pile.front().value == kKing && pile.back().up && pile.back().value == 0) ++count;
  }
  return count;
}

// Ranks run from 0, a move onto a card that bares a face-down one, to 7, a move that takes a card
// off its own suit run. The order steers the search toward progress; it does not change which
// moves are listed.
std::vector<SMove> ScorpionRules::moves(const State& state) const {
  // Each move with a rank: lower ranks are tried first.
  std::vector<std::pair<int, SMove>> ranked;
  const int n = static_cast<int>(state.piles.size());
  int firstEmpty = -1;
  for (int p = 0; p < n; ++p)
    if (state.piles[static_cast<std::size_t>(p)].empty() && firstEmpty < 0) firstEmpty = p;

  for (int from = 0; from < n; ++from) {
    const auto& pile = state.piles[static_cast<std::size_t>(from)];
    const int size = static_cast<int>(pile.size());
    for (int index = 0; index < size; ++index) {
      const SCard& moving = pile[static_cast<std::size_t>(index)];
      if (!moving.up) continue;
      // Simple Simon lifts a card only when everything above it continues its suit downward. In
      // the other games any face-up card takes along whatever lies on it.
      if (simon_) {
        bool run = true;
        for (int i = index + 1; i < size && run; ++i)
          run = downInSuit(pile[static_cast<std::size_t>(i)], pile[static_cast<std::size_t>(i - 1)]);
        if (!run) continue;
      }
      // Null for the bottom card of a pile. `reveals` needs a face-down card below and the other
      // two flags a face-up one, so it never holds together with them.
      const SCard* under = index > 0 ? &pile[static_cast<std::size_t>(index - 1)] : nullptr;
      const bool reveals = under && !under->up;
      const bool onSuit = under && under->up && downInSuit(moving, *under);
      const bool onRank = under && under->up && moving.value + 1 == under->value;
      // A suit run is offered only from its head: with 9H 8H 7H on top of a pile, the move starts
      // at the 9H, not at the 8H or 7H.
      if (simon_ && onSuit) continue;
      for (int to = 0; to < n; ++to) {
        if (to == from) continue;
        const auto& dest = state.piles[static_cast<std::size_t>(to)];
        int rank;
        if (dest.empty()) {
          // One space stands for all; a whole pile gains nothing there.
          if (to != firstEmpty || index == 0) continue;
          if (!simon_ && moving.value != kKing) continue;
          // Filling a space pays off when it turns a card up; otherwise it ranks behind even the
          // stock.
          rank = reveals ? 1 : 6;
        } else {
          const SCard& top = dest.back();
          if (top.value != moving.value + 1) continue;
          const bool sameSuit = top.suit == moving.suit;
          if (!simon_ && !sameSuit) continue;
          // A 7H lying on the 8S gains nothing by going to the 8C, and could go back and forth
          // forever; going to the 8H is still offered.
          if (simon_ && onRank && !sameSuit) continue;
          if (reveals)
            rank = 0;
          else if (sameSuit && !onSuit)
            rank = 2;
          else if (index == 0)
            rank = 3;
          else if (onSuit)
            rank = 7;
          else
            rank = 4;
        }
        ranked.push_back({rank, SMove{false, from, index, to}});
      }
    }
  }
  // The stock comes after the moves that build or reveal, but before filling a space for no card
  // revealed and before breaking a run.
  if (!state.stock.empty()) ranked.push_back({5, SMove{true, 0, 0, 0}});
  // Stable, so moves of equal rank keep the order of source pile, card and destination, and a
  // search repeats exactly.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<SMove> out;
  for (const auto& entry : ranked) out.push_back(entry.second);
  return out;
}

// Works on a copy and does not check the rules, so `move` should come from moves() for this same
// state.
SState ScorpionRules::apply(const State& state, const Move& move) const {
  State next = state;
  if (move.stock) {
    // One click deals a single face-up card to each of the first three piles, or fewer if the
    // stock runs out.
    for (std::size_t p = 0; p < 3 && p < next.piles.size() && !next.stock.empty(); ++p) {
      SCard card = next.stock.back();
      next.stock.pop_back();
      card.up = true;
      next.piles[p].push_back(card);
    }
    return next;
  }
  auto& from = next.piles[static_cast<std::size_t>(move.from)];
  auto& to = next.piles[static_cast<std::size_t>(move.to)];
  // Copied before being erased. The two piles must differ, because a vector cannot insert a range
  // of itself; moves() never pairs a pile with itself.
  to.insert(to.end(), from.begin() + move.index, from.end());
  from.erase(from.begin() + move.index, from.end());
  if (!from.empty()) from.back().up = true;
  return next;
}

// Each card becomes one character, for example suit 1, value 5 is 'A' + 18 = 'S', with '~' after
// it when face down and '|' closing each pile. The stock needs just its size: its cards leave from
// the top in a fixed order, so within one deal the size tells which remain. Keys of different
// deals are not comparable.
std::string ScorpionRules::key(const State& state) const {
  std::string text;
  for (const auto& pile : state.piles) {
    for (const SCard& card : pile) {
      text += static_cast<char>('A' + card.suit * 13 + card.value);
      if (!card.up) text += '~';
    }
    text += '|';
  }
  text += std::to_string(state.stock.size());
  return text;
}

// ---------------------------------------------------------------------------
// The fixture

void ScorpionTest::SetUp() {
  // The base set-up goes first, as the lines below use `host` and `prefs`. The names forgotten
  // next are the `name` entries of infoOf, not the class names.
  GameTest::SetUp();
  // A clean slate also when the tests share one process.
  gametest::forgetSavedState(host->iniPath, {"Scorpion", "Scorpion II", "Double Scorpion", "Simple Simon"});
  useCardSize(CardSizeSmall);
}

GameWindowController* ScorpionTest::openKind(Kind kind) {
  switch (kind) {
    case Kind::Scorpion:
      return open<Scorpion>();
    case Kind::Scorpion2:
      return open<Scorpion2>();
    case Kind::DoubleScorpion:
      return open<DoubleScorpion>();
    case Kind::SimpleSimon:
      return open<SimpleSimon>();
  }
  return nullptr;
}

// The preference and the drawn card images have to change together, or views and pictures would
// disagree on the size.
void ScorpionTest::useCardSize(int size) {
  prefs->setCardSize(size);
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), size);
}

// Seeds in the same order as gameNumberForSeed, so expectedDeal with that function's number
// predicts this table.
void ScorpionTest::newGameWithSeed(GameWindowController* game, unsigned seed) {
  CardPile::initialize();
  srandom(seed);
  game->newGameButton->trigger();
}

SState ScorpionTest::stateOf(const GameWindowController* game) {
  SState state;
  auto copy = [](const CardPileView* view) {
    std::vector<SCard> cards;
    for (const CardPtr& card : view->cardPile()->cards()) cards.push_back(SCard{card->suit(), card->value(), card->faceUp()});
    return cards;
  };
  for (const CardPileView* view : game->tableau) state.piles.push_back(copy(view));
  // A game without a stock pile gives an empty stock, just as expectedDeal does for it.
  if (game->stockPile) state.stock = copy(game->stockPile);
  return state;
}

// With two decks a code can occur twice in a pile; the upper card wins. A miss is recorded as a
// failure and answers nullptr, which the drag helpers then stop on.
CardPtr ScorpionTest::cardNamed(const CardPileView* view, const std::string& code) {
  const std::vector<CardPtr>& cards = view->cardPile()->cards();
  for (auto it = cards.rbegin(); it != cards.rend(); ++it)
    if (gametest::code(*it) == code) return *it;
  ADD_FAILURE() << "no " << code << " in " << gametest::describe(view);
  return nullptr;
}

// Converted to the table's coordinates, because a drag begins on one view and ends on another.
QPointF ScorpionTest::pointOn(CardPileView* view, const CardPtr& card) {
  return views::convertPoint(gametest::cardCorner(view, card), view, view->table());
}

void ScorpionTest::dragCard(CardPileView* from, const CardPtr& card, CardPileView* dest) {
  ASSERT_TRUE(card);
  const QPointF start = pointOn(from, card);
  const QPointF end = gametest::pointOver(dest);
  mouse.drag(from, start, (start + end) / 2, end);
}

void ScorpionTest::dragCard(GameWindowController* game, const std::string& from, const std::string& card,
                            const std::string& to) {
  CardPileView* source = gametest::view(game, from);
  CardPileView* target = gametest::view(game, to);
  ASSERT_TRUE(source && target) << from << " " << to;
  dragCard(source, cardNamed(source, card), target);
}

void ScorpionTest::dragToNowhere(CardPileView* from, const CardPtr& card) {
  ASSERT_TRUE(card);
  const QPointF start = pointOn(from, card);
  // The table's bottom strip, below every pile.
  const QPointF end(start.x(), 2);
  mouse.press(from, start);
  mouse.move(from, end);
  mouse.release(from, end);
}

// Without a card the click lands on the pile's own area, which makes an empty pile clickable.
void ScorpionTest::click(CardPileView* view, const CardPtr& card) {
  mouse.click(view, card ? pointOn(view, card) : gametest::pointOver(view));
}

void ScorpionTest::doubleClick(CardPileView* view, const CardPtr& card) {
  ASSERT_TRUE(card);
  mouse.doubleClick(view, pointOn(view, card), 40, QEvent::MouseButtonDblClick);
}

void ScorpionTest::play(GameWindowController* game, const SMove& move) {
  if (move.stock) {
    click(game->stockPile, game->stockPile->cardPile()->topCard());
    return;
  }
  // Pile and card indexes carry over unchanged, since stateOf copies the tableau in its order and
  // each pile from the bottom.
  CardPileView* from = game->tableau[static_cast<std::size_t>(move.from)];
  dragCard(from, from->cardPile()->cardAtIndex(move.index), game->tableau[static_cast<std::size_t>(move.to)]);
}

}  // namespace scorpiontest

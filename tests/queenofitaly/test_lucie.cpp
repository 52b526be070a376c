// La Belle Lucie through real mouse events on its fans: the deal pinned from
// the shuffled deck, drags, clicks and double clicks, the draw by
// Option-click or right-click, the two shuffles, autoplay, a deal won with
// the solver's moves, the saved game and damaged saves.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <algorithm>
#include <array>
#include <sstream>
#include <map>
#include <set>

#include "framework/SavedGameFile.h"
#include "games/queenofitaly/LaBelleLucie.h"
#include "settings/Preferences.h"
#include "tests/queenofitaly/QueenofItalyFixture.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace queenofitalytest;

namespace {

// Drives a La Belle Lucie window with simulated mouse events and compares the resulting piles,
// counters and labels with layouts written as text. The tests open a game, arrange or deal a known
// table, act on it, and then check the table, the move count and the undo history together. Two
// independent models back this up: the deal is recomputed from the shuffled deck, and a small rule
// set mirrors what a click does, so that a solver can find a deal to win and each click can be
// checked against it.
class LucieTest : public FamilyTest {
 protected:
  LaBelleLucie* openGame() { return open<LaBelleLucie>(); }
  // Sizes come in fan order, with empty fans as 0, so a whole layout can be compared with one
  // vector.
  std::vector<int> fanSizes(LaBelleLucie* game) {
    std::vector<int> sizes;
    for (CardPileView* fan : game->tableau) sizes.push_back(fan->cardPile()->cardCount());
    return sizes;
  }
  // Fan and position are dropped on purpose: a shuffle may put a card anywhere, but a lost or
  // doubled card still changes the multiset.
  std::multiset<std::string> fanCards(LaBelleLucie* game) {
    std::multiset<std::string> cards;
    for (CardPileView* fan : game->tableau)
      for (const CardPtr& c : fan->cardPile()->cards()) cards.insert(gametest::code(c));
    return cards;
  }
};

}  // namespace

TEST_F(LucieTest, DealLaysTheShuffledDeckInSeventeenFansOfThreeAndOneOfOne) {
  LaBelleLucie* game = openGame();
  ASSERT_NE(game, nullptr);
  // The first pass checks the deal that opening the game made by itself, the second a deal chosen
  // by number.
  for (int number : {game->gameNumber, 617}) {
    SCOPED_TRACE(number);
    if (number != game->gameNumber) dealNumber(game, number);
    const std::vector<std::string> deck = shuffledDeck(number, 1);
    std::vector<std::string> fans(18);
    // Round one over all eighteen fans, rounds two and three over the first
    // seventeen.
    for (int k = 0; k < 52; ++k) {
      // For example, k = 17 is the lone card of the last fan, k = 18 starts the second round on
      // fan 0, and k = 35 brings fan 0 its third card.
      const int fan = k < 18 ? k : (k < 35 ? k - 18 : k - 35);
      std::string& text = fans[static_cast<std::size_t>(fan)];
      // Cards leave from the end of the deck, so k = 0 takes deck[51]. Appending keeps the text
      // bottom card first, the order in which the piles are described.
      text += (text.empty() ? "" : " ") + deck[static_cast<std::size_t>(51 - k)];
    }
    for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(gametest::describe(game->tableau[i]), fans[i]) << "fan " << i + 1;
    for (CardPileView* home : game->foundation) EXPECT_EQ(home->cardPile()->cardCount(), 0);
    EXPECT_EQ(game->foundation.front()->maxVisibleCards(), INT_MAX);
    EXPECT_EQ(game->drawsField->text(), "Draws: 1");
    EXPECT_EQ(game->reshuffles.button()->text(), "2 Shuffles Remaining");
    EXPECT_EQ(game->moveCount, 0);
  }
  // Restart must deal the same number again, not a new one.
  const gametest::Layout dealt = table(game);
  game->redealButton->trigger();
  EXPECT_EQ(table(game), dealt);
}

// ---------------------------------------------------------------------------
// Moves by the mouse

namespace {

using Act = Gesture;

// One gesture and its outcome. The expected layout names just the piles that change, with an empty
// text for a pile that is emptied; an empty layout means the gesture must be refused.
struct LucieCase {
  const char* name;
  gametest::Layout layout;
  Act act;
  const char* from;
  const char* card;
  const char* to;
  gametest::Layout expected;
  // A draw also counts as a move, so a case with this set still expects a move count of 1 and one
  // undo step.
  bool draws = false;  // the move is the draw
};

// The table is a static inside a function, built on first use, so it is ready when the parameter
// range below asks for its size, whatever the order of initialization.
const std::vector<LucieCase>& lucieCases() {
  static const std::vector<LucieCase> cases = {
      {"a fan's top card onto the next higher card of its suit",
       {{"t1", "9C 4H"}, {"t2", "KD 5H"}}, Act::Drag, "t1", "4H", "t2", {{"t1", "9C"}, {"t2", "KD 5H 4H"}}},
      {"onto another suit refused",
       {{"t1", "9C 4H"}, {"t2", "KD 5D"}}, Act::Drag, "t1", "4H", "t2", {}},
      {"onto an empty fan refused",
       {{"t1", "9C 4H"}, {"t2", "KD 5D"}}, Act::Drag, "t1", "4H", "t5", {}},
      {"a buried card is not lifted",
       {{"t1", "4H 9C"}, {"t2", "KD 5H"}}, Act::Drag, "t1", "4H", "t2", {}},
      {"a press sends an Ace to the first empty foundation, wherever it is dropped",
       {{"t1", "9C AH"}}, Act::Drag, "t1", "AH", "f3", {{"t1", "9C"}, {"f1", "AH"}}},
      {"the next card of the suit onto a foundation",
       {{"t1", "9C 2H"}, {"f2", "AH"}}, Act::Drag, "t1", "2H", "f2", {{"t1", "9C"}, {"f2", "AH 2H"}}},
      {"a press on a foundation's top card brings it back onto the fan it fits",
       {{"t1", "9C 3H"}, {"f2", "AH 2H"}}, Act::Drag, "f2", "2H", "t5", {{"t1", "9C 3H 2H"}, {"f2", "AH"}}},
      {"a foundation's card that fits no fan is not lifted",
       {{"t1", "9C 4H"}, {"f2", "AH 2H"}}, Act::Drag, "f2", "2H", "t1", {}},
      {"a click sends a card that fits both a foundation and a fan home",
       {{"t1", "9C 2H"}, {"t2", "3H"}, {"f1", "AH"}}, Act::Click, "t1", "2H", "", {{"t1", "9C"}, {"f1", "AH 2H"}}},
      {"a click sends a card onto the first fan it fits",
       {{"t1", "9C 2H"}, {"t2", "4C"}, {"t3", "3H"}, {"t4", "4H"}}, Act::Click, "t1", "2H", "",
       {{"t1", "9C"}, {"t3", "3H 2H"}}},
      {"a click on a card that fits nowhere moves nothing",
       {{"t1", "9C 2H"}, {"t2", "4C"}}, Act::Click, "t1", "2H", "", {}},
      {"a click moves an Ace alone on the third foundation to the first",
       {{"t1", "9C"}, {"f3", "AS"}}, Act::Click, "f3", "AS", "", {{"f1", "AS"}, {"f3", ""}}},
      {"a click moves an Ace alone on the first foundation to the second",
       {{"t1", "9C"}, {"f1", "AS"}}, Act::Click, "f1", "AS", "", {{"f1", ""}, {"f2", "AS"}}},
      {"a Command-click sends a card home only",
       {{"t1", "9C 2H"}, {"t2", "3H"}}, Act::CommandClick, "t1", "2H", "", {}},
      {"a double click sends an Ace home",
       {{"t1", "9C AD"}, {"t2", "2D"}}, Act::DoubleClick, "t1", "AD", "", {{"t1", "9C"}, {"f1", "AD"}}},
      {"a Command-click sends a card home",
       {{"t1", "9C 2D"}, {"f4", "AD"}}, Act::CommandClick, "t1", "2D", "", {{"t1", "9C"}, {"f4", "AD 2D"}}},
      {"an Option-click draws a buried card to the top of its fan",
       {{"t1", "9C 4H JS"}}, Act::OptionClick, "t1", "9C", "", {{"t1", "4H JS 9C"}}, true},
      {"a right-click draws as the Option-click does",
       {{"t1", "9C 4H JS"}}, Act::RightClick, "t1", "4H", "", {{"t1", "9C JS 4H"}}, true},
      {"the draw of a fan's top card does nothing",
       {{"t1", "9C 4H JS"}}, Act::OptionClick, "t1", "JS", "", {}},
      {"the draw on a foundation does nothing",
       {{"t1", "9C"}, {"f1", "AS 2S"}}, Act::RightClick, "f1", "AS", "", {}},
  };
  return cases;
}

// The parameter is an index into the table, so the test traces the case's name to make a failure
// readable.
class LucieMoves : public LucieTest, public ::testing::WithParamInterface<std::size_t> {};

}  // namespace

TEST_P(LucieMoves, MoveThroughTheMouse) {
  const LucieCase& k = lucieCases()[GetParam()];
  SCOPED_TRACE(k.name);
  LaBelleLucie* game = openGame();
  ASSERT_NE(game, nullptr);
  arrange(game, k.layout);
  // Taken after the arrangement, this is both the base for the expected changes and the state that
  // undo must restore.
  const gametest::Layout before = table(game);
  CardPileView* from = pile(game, k.from);
  CardPtr moving = card(from, k.card);
  ASSERT_NE(moving, nullptr);
  // A destination is looked up for a drag alone; the other gestures act where the card lies.
  perform(k.act, from, moving, k.act == Act::Drag ? pile(game, k.to) : nullptr);
  layOut(game);
  EXPECT_EQ(table(game), changed(before, k.expected));
  // For the refused 4H onto 5D the expected layout is empty, so the table must stay as it was,
  // with 0 moves counted and 0 steps to undo. An accepted case gives 1 and 1.
  const bool moved = !k.expected.empty();
  EXPECT_EQ(game->moveCount, moved ? 1 : 0);
  EXPECT_EQ(game->haveDrawn, k.draws);
  EXPECT_EQ(game->drawsField->text(), k.draws ? "Draws: 0" : "Draws: 1");
  EXPECT_EQ(cardsOnTable(game), 52);
  EXPECT_FALSE(InputState::isDragging());

  // Undo has to take back the counters with the cards: after a draw case the draw must be
  // available again.
  EXPECT_EQ(undoAll(game), moved ? 1 : 0);
  EXPECT_EQ(table(game), before);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->haveDrawn);
  EXPECT_EQ(game->drawsField->text(), "Draws: 1");
}

// The range leaves out its upper end, so the size itself is the right bound and a case added to
// the table is run without a change here.
INSTANTIATE_TEST_SUITE_P(LaBelleLucie, LucieMoves, ::testing::Range<std::size_t>(0, lucieCases().size()));

TEST_F(LucieTest, OneDrawPerDealAndNoneOnAWonDeal) {
  LaBelleLucie* game = openGame();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"t1", "9C 4H JS"}, {"t2", "2D 5C 8H"}});
  altClick(game->tableau[0], card(game->tableau[0], "9C"));
  ASSERT_EQ(gametest::describe(game->tableau[0]), "4H JS 9C");
  // A second draw, by either gesture, does nothing; nor does a shuffle give
  // the draw back.
  rightClick(game->tableau[1], card(game->tableau[1], "2D"));
  // After the first draw the 4H is at the bottom of its fan, a buried card that could be drawn if
  // the draw were not spent.
  altClick(game->tableau[0], card(game->tableau[0], "4H"));
  EXPECT_EQ(gametest::describe(game->tableau[0]), "4H JS 9C");
  EXPECT_EQ(gametest::describe(game->tableau[1]), "2D 5C 8H");
  // The handler is called directly with no sender. The shuffle moves the cards about but must
  // leave the spent draw spent.
  game->shuffleRemaining(nullptr);
  EXPECT_TRUE(game->haveDrawn);
  EXPECT_EQ(game->drawsField->text(), "Draws: 0");

  // On a won deal the draw does nothing, whatever the gesture.
  arrange(game, {{"t1", "9C 4H JS"}});
  // The draw is handed back by hand, so that the refusals below can come from the won state alone
  // and not from a draw already used.
  game->haveDrawn = false;
  game->isWon = true;
  altClick(game->tableau[0], card(game->tableau[0], "9C"));
  rightClick(game->tableau[0], card(game->tableau[0], "4H"));
  // This goes straight to the handler, past the mouse events, so the handler itself must refuse on
  // a won deal.
  game->optionClickedCard(card(game->tableau[0], "4H"), game->tableau[0]);
  EXPECT_EQ(gametest::describe(game->tableau[0]), "9C 4H JS");
  EXPECT_FALSE(game->haveDrawn);
}

TEST_F(LucieTest, SmartDragPrefersAFanToAFoundationExceptForAnAce) {
  // Every press is a click first (which sends such a card home), so the
  // smart drag's choice is seen on the drag frame itself.
  prefs->setSmartDragging(true);
  LaBelleLucie* game = openGame();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"t1", "9C 2H"}, {"t2", "KS"}, {"t3", "3H"}, {"t4", "AD"}, {"f1", "AH"}});
  // Starts a drag without a press and reports which pile was preset as its target. The top card is
  // put in a scratch pile while it stays on its fan, and the target is cleared before and after so
  // that one call cannot pass its result to the next.
  auto presetFor = [game](CardPileView* from) {
    CardPile pile;
    pile.addCard(from->cardPile()->topCard());
    from->setTargetView(nullptr);
    game->dragView = from;
    game->startDrag(&pile);
    CardPileView* target = from->targetView();
    from->setTargetView(nullptr);
    return target;
  };
  // The 2H fits both the AH on the first foundation and the 3H on the third fan, and the fan wins.
  // The AD takes the second foundation, the first empty one. The KS fits nowhere, so no target is
  // set.
  EXPECT_EQ(presetFor(game->tableau[0]), game->tableau[2]);
  EXPECT_EQ(presetFor(game->tableau[3]), game->foundation[1]);
  EXPECT_EQ(presetFor(game->tableau[1]), nullptr);
}

TEST_F(LucieTest, AutoplayClearsEveryFanTopThatFitsInFanOrder) {
  LaBelleLucie* game = openGame();
  ASSERT_NE(game, nullptr);
  // The Ace lies over the 4S, so the run goes AS from the third fan, 2S from the second, 3S from
  // the first, and then 4S from the third again: four moves. The 5H has no foundation to go to.
  arrange(game, {{"t1", "9C 3S"}, {"t2", "KD 2S"}, {"t3", "4S AS"}, {"t4", "5H"}});
  game->autoplayButton->click();
  ASSERT_TRUE(game->autoPlay);
  EXPECT_EQ(gametest::describe(game->foundation[0]), "AS 2S 3S 4S");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "9C");
  EXPECT_EQ(gametest::describe(game->tableau[1]), "KD");
  EXPECT_EQ(gametest::describe(game->tableau[2]), "");
  EXPECT_EQ(game->moveCount, 4);
  // The switch is also written to the stored options, not just kept in the open game.
  EXPECT_EQ(readOption("La Belle Lucie", "Autoplay"), "1");
  // Each automatic move is undone on its own.
  EXPECT_EQ(undoAll(game), 4);
}

// ---------------------------------------------------------------------------
// Shuffles

TEST_F(LucieTest, ShufflesLayTheFansOutAgainInThrees) {
  LaBelleLucie* game = openGame();
  ASSERT_NE(game, nullptr);
  struct Case {
    gametest::Layout homes;
    std::vector<int> sizes;
  };
  // With 2, 3 or 1 cards home, 50, 49 or 51 remain. That makes sixteen threes and a two, sixteen
  // threes and a one, or seventeen threes, and the fans after them stay empty.
  std::vector<int> sizes50(18, 0), sizes49(18, 0), sizes51(18, 0);
  for (int i = 0; i < 16; ++i) sizes50[static_cast<std::size_t>(i)] = sizes49[static_cast<std::size_t>(i)] = 3;
  sizes50[16] = 2;
  sizes49[16] = 1;
  for (int i = 0; i < 17; ++i) sizes51[static_cast<std::size_t>(i)] = 3;
  const std::vector<Case> cases = {
      {{{"f1", "AC 2C"}}, sizes50}, {{{"f1", "AC 2C"}, {"f2", "AD"}}, sizes49}, {{{"f1", "AC"}}, sizes51}};
  for (const Case& k : cases) {
    // A new deal also starts the shuffle count again, which is why every case can expect exactly
    // one shuffle used.
    dealNumber(game, 617);
    // The foundations' cards taken out of the fans, the rest left as dealt.
    gametest::Layout layout = table(game);
    std::set<std::string> home;
    for (const auto& [name, cards] : k.homes) {
      layout[name] = cards;
      std::istringstream in(cards);
      std::string c;
      while (in >> c) home.insert(c);
    }
    for (auto& [name, cards] : layout) {
      // Foundation entries were set just above and must keep their cards; names starting with t
      // are the fans.
      if (name[0] != 't') continue;
      std::istringstream in(cards);
      std::string c, kept;
      while (in >> c)
        if (!home.count(c)) kept += (kept.empty() ? "" : " ") + c;
      cards = kept;
    }
    arrange(game, layout);
    // A move first, so there is something the reshuffle takes off the
    // history: a card brought to the top of its fan, then built on the fan
    // whose top is one higher in its suit.
    CardPileView* from = nullptr;
    CardPileView* onto = nullptr;
    CardPtr lower;
    for (CardPileView* fan : game->tableau) {
      CardPtr top = fan->cardPile()->topCard();
      // Once a pair is found the remaining fans are passed over. An empty fan offers nothing to
      // build on, and no card is lower than an Ace.
      if (from || !top || top->value() == CardValueAce) continue;
      for (CardPileView* other : game->tableau) {
        if (other == fan) continue;
        for (const CardPtr& c : other->cardPile()->cards())
          if (c->suit() == top->suit() && c->value() == top->value() - 1) lower = c;
        // The lower card may be on a foundation or in this same fan; then the search goes on with
        // the next fan's top card.
        if (!lower) continue;
        from = other;
        onto = fan;
        break;
      }
    }
    ASSERT_NE(from, nullptr);
    // Removing and adding the card on the pile itself brings it to the top without a recorded
    // move, so the drag that follows is the one entry in the history.
    from->cardPile()->removeCard(lower);
    from->cardPile()->addCard(lower);
    drag(from, lower, onto);
    ASSERT_EQ(onto->cardPile()->topCard(), lower);
    ASSERT_TRUE(game->undoList->canUndo());
    const int moves = game->moveCount;
    // Taken after the drag and before the shuffle, so it holds exactly the cards that the shuffle
    // may lay out again.
    const auto before = fanCards(game);
    game->reshuffles.button()->click();
    EXPECT_EQ(fanSizes(game), k.sizes);
    EXPECT_EQ(fanCards(game), before);
    EXPECT_EQ(cardsOnTable(game), 52);
    EXPECT_EQ(game->redealCount(), 1);
    EXPECT_EQ(game->reshuffles.button()->text(), "1 Shuffle Remaining");
    // Undo cannot go back past a shuffle, yet the move count is kept: a shuffle neither counts as
    // a move nor resets the count.
    EXPECT_FALSE(game->undoList->canUndo());
    EXPECT_EQ(game->moveCount, moves);
  }
  // The second, by the menu item; the third is refused.
  QAction* item = menuItem(game, "Shuffle Remaining");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(game->validateMenuItem(item));
  item->trigger();
  EXPECT_EQ(game->redealCount(), 2);
  EXPECT_EQ(game->reshuffles.button()->text(), "No Shuffles Remaining");
  EXPECT_FALSE(game->reshuffles.button()->isEnabled());
  EXPECT_FALSE(game->validateMenuItem(item));
  const gametest::Layout after = table(game);
  // The button and the menu item are disabled by now, so the direct call checks that the handler
  // enforces the limit itself.
  game->shuffleRemaining(nullptr);
  EXPECT_EQ(table(game), after);

  // Restart gives both back; a won deal refuses a shuffle.
  game->redealButton->trigger();
  EXPECT_EQ(game->redealCount(), 0);
  EXPECT_TRUE(game->allowShuffleRemaining);
  // Set after the restart has given both shuffles back, so the refusal cannot come from a used-up
  // count.
  game->isWon = true;
  const gametest::Layout won = table(game);
  game->shuffleRemaining(nullptr);
  EXPECT_EQ(table(game), won);
  EXPECT_EQ(game->redealCount(), 0);
}

// ---------------------------------------------------------------------------
// A won deal

namespace {

// The solver's view: eighteen fans of cards (suit * 13 + value, bottom
// first) and the four suits' foundation heights; a move takes a fan's top
// card home (to == -1) or onto another fan.
struct LucieRules {
  // The home heights are indexed by suit, not by foundation pile, since it makes no difference to
  // the rules which pile a suit was started on.
  struct State {
    std::vector<std::vector<int>> fans;
    std::array<int, 4> home{};
  };
  // A move is a click on a fan's top card: home when it fits a foundation,
  // else onto the fan whose top card is the next higher of its suit.
  using Move = int;
  // Returns where a click sends the fan's top card: -1 for home, a fan's index, or -2 when it has
  // no move or the fan is empty. Home is tested first, as in the game.
  int target(const State& s, int from) const {
    const auto& fan = s.fans[static_cast<std::size_t>(from)];
    if (fan.empty()) return -2;
    const int c = fan.back();
    // Values start at 0 for the Ace, so a suit's height equals the value it needs next. Card 27 is
    // suit 2, value 1, and goes home when home[2] is 1.
    if (s.home[static_cast<std::size_t>(c / 13)] == c % 13) return -1;
    // A King has no higher card. Without this line the test for c + 1 would take the next suit's
    // Ace for one: King 12 plus 1 is 13, the Ace of suit 1.
    if (c % 13 == 12) return -2;
    for (int j = 0; j < 18; ++j) {
      const auto& other = s.fans[static_cast<std::size_t>(j)];
      if (j != from && !other.empty() && other.back() == c + 1) return j;
    }
    return -2;
  }
  // Moves that take a card home come first, then those onto fans, each group in fan order. A move
  // is the index of the fan to click.
  std::vector<Move> moves(const State& s) const {
    std::vector<Move> home, fans;
    for (int i = 0; i < 18; ++i) {
      const int t = target(s, i);
      if (t == -1) home.push_back(i);
      if (t >= 0) fans.push_back(i);
    }
    home.insert(home.end(), fans.begin(), fans.end());
    return home;
  }
  State apply(const State& s, Move m) const {
    State n = s;
    // The target is worked out from the old state, before the card is taken off. The move must
    // come from moves(), because any negative target is treated as home below.
    const int t = target(s, m);
    const int c = n.fans[static_cast<std::size_t>(m)].back();
    n.fans[static_cast<std::size_t>(m)].pop_back();
    if (t < 0)
      n.home[static_cast<std::size_t>(c / 13)] += 1;
    else
      n.fans[static_cast<std::size_t>(t)].push_back(c);
    return n;
  }
  bool won(const State& s) const { return s.home[0] + s.home[1] + s.home[2] + s.home[3] == 52; }
  // The heights are left out because the fans imply them: a card in no fan is home. Adding 1 turns
  // 0 to 51 into 1 to 52, which avoids the zero character and stays clear of the separator. The
  // separator keeps fans with the same cards split differently apart.
  std::string key(const State& s) const {
    std::string k;
    for (const auto& fan : s.fans) {
      for (int c : fan) k += static_cast<char>(c + 1);
      k += '|';
    }
    return k;
  }
};

// The deal of a number as the solver sees it, worked out from the shuffled
// deck.
LucieRules::State dealState(int number) {
  const std::vector<std::string> deck = shuffledDeck(number, 1);
  LucieRules::State s;
  s.fans.resize(18);
  for (int k = 0; k < 52; ++k) {
    // Uses the same order as the deal test, last card of the deck first, with suit and value
    // packed into one number from 0 to 51.
    const gametest::ParsedCode p = gametest::parseCode(deck[static_cast<std::size_t>(51 - k)]);
    const int fan = k < 18 ? k : (k < 35 ? k - 18 : k - 35);
    s.fans[static_cast<std::size_t>(fan)].push_back(p.suit * 13 + p.value);
  }
  return s;
}

// Reads the fans from the open game and leaves the home heights at zero. That suits key(), which
// ignores them, but moves() gives right answers on this state just while the foundations are
// empty.
LucieRules::State lucieState(LaBelleLucie* game) {
  LucieRules::State s;
  for (CardPileView* fan : game->tableau) {
    std::vector<int> cards;
    for (const CardPtr& c : fan->cardPile()->cards()) cards.push_back(c->suit() * 13 + c->value());
    s.fans.push_back(cards);
  }
  return s;
}

}  // namespace

TEST_F(LucieTest, AWholeDealWonWithTheMouse) {
  prefs->setDoAnimation(false);
  LaBelleLucie* game = openGame();
  ASSERT_NE(game, nullptr);
  LucieRules rules;
  std::vector<LucieRules::Move> moves;
  // The search plays on the model alone and fills in the list of clicks; a number above zero means
  // that it found a deal.
  const int number = gametest::findWinnableDeal(rules, dealState, 1, 800, 300, &moves);
  ASSERT_GT(number, 0) << "no winnable deal found";
  RecordProperty("WonDeal", number);
  SCOPED_TRACE(number);
  dealNumber(game, number);
  LucieRules::State model = lucieState(game);
  // Checks that the game's deal is the one the solver solved before its moves are followed.
  ASSERT_EQ(rules.key(model), rules.key(dealState(number)));
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_FALSE(game->isWon);
    CardPileView* from = game->tableau[static_cast<std::size_t>(moves[i])];
    click(from, from->cardPile()->topCard());
    layOut(game);
    // The model makes the same move, and comparing after every click reports the first one where
    // game and rules part instead of a wrong table at the end.
    model = rules.apply(model, moves[i]);
    ASSERT_EQ(rules.key(lucieState(game)), rules.key(model)) << "move " << i;
    ASSERT_EQ(game->moveCount, static_cast<int>(i + 1)) << "move " << i;
  }
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, 52);
  EXPECT_EQ(stats("La Belle Lucie").gamesWon, 1);
  EXPECT_FALSE(SavedGameFile::exists("La Belle Lucie"));
  EXPECT_FALSE(game->undoList->canUndo());
  // The win animation is expected to run although the animation preference was switched off above.
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
}

// ---------------------------------------------------------------------------
// The saved game

TEST_F(LucieTest, SavedMidGameComesBackWithItsDrawShuffleAndHistory) {
  LaBelleLucie* game = openGame();
  ASSERT_NE(game, nullptr);
  const int number = game->gameNumber;
  // Kept from before the shuffle, because the restart at the end must return to the original deal
  // and not to the shuffled table.
  const gametest::Layout dealt = table(game);
  game->shuffleRemaining(nullptr);
  // The draw on the first fan that has a buried card, then a move the
  // solver offers, if any.
  for (CardPileView* fan : game->tableau) {
    if (fan->cardPile()->cardCount() > 1) {
      layOut(game);
      // With at least two cards in the fan its bottom card is buried, so the draw is allowed.
      rightClick(fan, fan->cardPile()->bottomCard());
      break;
    }
  }
  ASSERT_TRUE(game->haveDrawn);
  LucieRules rules;
  // The foundations are still empty here, as the state read from the fans requires.
  const auto moves = rules.moves(lucieState(game));
  if (!moves.empty()) {
    layOut(game);
    CardPileView* from = game->tableau[static_cast<std::size_t>(moves.front())];
    click(from, from->cardPile()->topCard());
  }
  // The draw has been counted already, so this is at least 1 even when the solver offers no move.
  const int moved = game->moveCount;
  const gametest::Layout middle = table(game);
  closeGame(game);

  LaBelleLucie* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(table(again), middle);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, moved);
  EXPECT_TRUE(again->haveDrawn);
  EXPECT_EQ(again->drawsField->text(), "Draws: 0");
  EXPECT_EQ(again->redealCount(), 1);
  EXPECT_EQ(again->reshuffles.button()->text(), "1 Shuffle Remaining");
  // The history must come back with the saved game. It reaches back as far as the shuffle, so
  // undoing it all returns the draw but not the shuffle.
  EXPECT_EQ(undoAll(again), moved);
  EXPECT_FALSE(again->haveDrawn);
  again->redealButton->trigger();
  EXPECT_EQ(table(again), dealt);
  EXPECT_EQ(again->redealCount(), 0);
}

TEST_F(LucieTest, DamagedSavedGamesAreRefused) {
  LaBelleLucie* game = openGame();
  ASSERT_NE(game, nullptr);
  closeGame(game);
  const std::vector<std::string> good = savedNumbers("La Belle Lucie");
  const std::size_t custom = customBlockStart(good, false, false, 2);
  // In an untouched game both custom numbers are 0: first the shuffles used, from 0 to 2, then
  // whether the draw was made, 0 or 1. The bad values below lie outside these ranges.
  ASSERT_EQ(good.at(custom), "0");
  ASSERT_EQ(good.at(custom + 1), "0");
  std::vector<std::vector<std::string>> damaged;
  for (const char* bad : {"-1", "3", "99"}) {
    auto numbers = good;
    numbers[custom] = bad;
    damaged.push_back(numbers);
  }
  for (const char* bad : {"2", "-1"}) {
    auto numbers = good;
    numbers[custom + 1] = bad;
    damaged.push_back(numbers);
  }
  {
    // The first fan's first card face down.
    auto numbers = good;
    // Three leading numbers and the number of fans come first, then the fan's tag, its card count
    // and the card's first number, so index 7 is the card's face.
    numbers[3 + 1 + 3] = "0";
    damaged.push_back(numbers);
  }
  for (const auto& numbers : damaged) {
    writeSavedNumbers("La Belle Lucie", numbers);
    LaBelleLucie* reopened = openGame();
    ASSERT_NE(reopened, nullptr);
    // Opening a damaged file must remove it and start with a fresh deal, not load part of it.
    EXPECT_FALSE(SavedGameFile::exists("La Belle Lucie"));
    EXPECT_EQ(reopened->redealCount(), 0);
    EXPECT_FALSE(reopened->haveDrawn);
    // The window is closed and pending work is run before the next round writes its file, so that
    // each damaged file is read by a newly opened game.
    reopened->window()->close();
    runPending();
    flushDeletes();
  }
  // The unchanged numbers, written the same way, must be accepted; this shows that the refusals
  // came from the altered values and not from the rewriting.
  writeSavedNumbers("La Belle Lucie", good);
  LaBelleLucie* reopened = openGame();
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(SavedGameFile::exists("La Belle Lucie"));
}

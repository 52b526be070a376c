// Queen of Italy through real mouse events: the deal pinned from the two
// shuffled decks, the choice of the base by the first click, drops and
// double clicks, the stock with its one recycle, autoplay, a win, the saved
// game and damaged saves.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <algorithm>
#include <array>
#include <map>
#include <sstream>

#include "framework/SavedGameFile.h"
#include "games/queenofitaly/QueenofItaly.h"
#include "settings/Preferences.h"
#include "tests/queenofitaly/QueenofItalyFixture.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace queenofitalytest;

namespace {

// Joins the half-open range from..to, so a part of the dealt order can be compared without copying
// it. An empty range gives an empty string.
std::string joined(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to) {
  std::string text;
  for (auto it = from; it != to; ++it) text += (text.empty() ? "" : " ") + *it;
  return text;
}

// Lower case stands for a face-down card in the table descriptions, so 7C becomes 7c. The cast to
// unsigned char is needed because tolower is undefined for negative char values.
std::string faceDown(std::string code) {
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

class QueenTest : public FamilyTest {
 protected:
  QueenofItaly* openGame() { return open<QueenofItaly>(); }
  // The table laid out with the base chosen.
  void arrangeWithBase(QueenofItaly* game, const gametest::Layout& layout, int base, bool recycled = false) {
    // The fields are set directly because choosing by a click would move the base card and fill
    // the empty piles from the stock, which would spoil the layout. The marks and the hint text
    // are refreshed only after the fields they reflect have their new values.
    arrange(game, layout);
    game->baseValue = base;
    game->foundationSelected = true;
    game->haveRecycled = recycled;
    game->showFoundationMarks();
    game->setHintText();
    layOut(game);
  }
  // Returns the number of alerts the click raised: 1 while the base is still to be chosen, 0 in
  // the ordinary stock clicks checked below. The layout is brought up to date before the click and
  // again after it.
  int clickStock(QueenofItaly* game) {
    return answeringAlerts([&] {
      layOut(game);
      clickPile(game->stockPile);
      layOut(game);
    });
  }
};

}  // namespace

TEST_F(QueenTest, DealFillsTheReserveAndFourPilesFromTheShuffledDecks) {
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  // The first round checks the deal the game opened with, the second one dealt by number.
  for (int number : {game->gameNumber, 617}) {
    SCOPED_TRACE(number);
    if (number != game->gameNumber) dealNumber(game, number);
    std::vector<std::string> deck = shuffledDeck(number, 2);
    // Taken from the top: eleven to the reserve (the eleventh on top), then
    // one to each of the first four piles; the rest stays face down.
    std::vector<std::string> taken(deck.rbegin(), deck.rend());
    // Reversing the deck turns it into dealing order, so taken[0] is the first card dealt and
    // taken[10] ends up on top of the reserve.
    EXPECT_EQ(gametest::describe(game->reservePile), joined(taken.begin(), taken.begin() + 11));
    for (std::size_t i = 0; i < 9; ++i)
      EXPECT_EQ(gametest::describe(game->tableau[i]), i < 4 ? taken[11 + i] : "") << "pile " << i + 1;
    std::vector<std::string> stock;
    // Of the 104 cards 11 go to the reserve and 4 to the piles, which leaves deck[0] to deck[88]
    // in their original order, bottom first.
    for (std::size_t i = 0; i < 89; ++i) stock.push_back(faceDown(deck[i]));
    EXPECT_EQ(gametest::describe(game->stockPile), joined(stock.begin(), stock.end()));
    EXPECT_EQ(gametest::describe(game->discardPile), "");
    for (CardPileView* home : game->foundation) {
      EXPECT_EQ(home->cardPile()->cardCount(), 0);
      // The foundations have no rank to show before the base is chosen.
      EXPECT_FALSE(home->showGlyph());
    }
    EXPECT_FALSE(game->foundationSelected);
    EXPECT_FALSE(game->haveRecycled);
    EXPECT_EQ(game->stockField->text(), "Stock: 89");
    EXPECT_TRUE(game->stockPile->showRecycle());
  }
  const gametest::Layout dealt = table(game);
  game->redealButton->trigger();
  EXPECT_EQ(table(game), dealt);
}

TEST_F(QueenTest, BeforeTheChoiceOnlyAClickOnATableauPileActs) {
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  dealNumber(game, 617);
  const gametest::Layout dealt = table(game);
  // The reserve, an empty pile, a Command-click, a double click on the
  // reserve, a drag, autoplay switched on, the stock and the space bar.
  click(game->reservePile, game->reservePile->cardPile()->topCard());
  clickPile(game->tableau[5]);
  CardPileView* first = game->tableau[0];
  // Qt reports the Command key as ControlModifier on macOS.
  mouse.press(first, at(first, first->cardPile()->topCard()), Qt::ControlModifier);
  mouse.release(first, at(first, first->cardPile()->topCard()));
  doubleClick(game->reservePile, game->reservePile->cardPile()->topCard());
  drag(game->reservePile, game->reservePile->cardPile()->topCard(), game->tableau[6]);
  game->autoplayButton->click();
  // Before the choice a stock click only raises one alert, and the space bar does the same. The
  // comparison after it covers every gesture above at once, since none of them may change the
  // table.
  EXPECT_EQ(clickStock(game), 1);
  EXPECT_EQ(answeringAlerts([&] { press(game, " "); }), 1);
  EXPECT_EQ(table(game), dealt);
  EXPECT_FALSE(game->foundationSelected);
  // Switches autoplay off again, so that no automatic move follows the choice below and disturbs
  // the exact piles.
  game->autoplayButton->click();

  // The choice: the top card of pile 3 starts the first foundation; the
  // empty piles get stock cards in order.
  std::vector<std::string> deck = shuffledDeck(617, 2);
  // Dealing order again: 0 to 10 are the reserve, 11 to 14 the first four piles, and the stock's
  // cards follow from 15. Pile 3 therefore holds taken[13].
  std::vector<std::string> taken(deck.rbegin(), deck.rend());
  click(game->tableau[2], game->tableau[2]->cardPile()->topCard());
  EXPECT_TRUE(game->foundationSelected);
  EXPECT_EQ(gametest::describe(game->foundation[0]), taken[13]);
  EXPECT_EQ(game->baseValue, gametest::parseCode(taken[13]).value);
  for (CardPileView* home : game->foundation) {
    EXPECT_TRUE(home->showGlyph());
    EXPECT_EQ(home->glyph(), game->baseValue);
  }
  // Pile 3 gave up its card and piles 5 to 9 were empty from the start. They are filled from left
  // to right with taken[15] to taken[20], which leaves 89 - 6 = 83 cards in the stock.
  const std::vector<std::size_t> refilled = {2, 4, 5, 6, 7, 8};
  for (std::size_t i = 0; i < refilled.size(); ++i)
    EXPECT_EQ(gametest::describe(game->tableau[refilled[i]]), taken[15 + i]) << "pile " << refilled[i] + 1;
  for (CardPileView* pile : game->tableau) EXPECT_EQ(pile->cardPile()->cardCount(), 1);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 83);
  EXPECT_EQ(game->stockField->text(), "Stock: 83");
  // The choice is no move and cannot be undone; only a restart brings the question back.
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_EQ(game->moveCount, 0);
  // Another click on a tableau pile now does nothing.
  const gametest::Layout chosen = table(game);
  click(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  EXPECT_EQ(table(game), chosen);

  // Right after the choice, a double click on the lone base card moves it
  // to the next empty foundation.
  doubleClick(game->foundation[0], game->foundation[0]->cardPile()->topCard());
  EXPECT_EQ(game->foundation[0]->cardPile()->cardCount(), 0);
  EXPECT_EQ(gametest::describe(game->foundation[1]), taken[13]);
  EXPECT_EQ(game->moveCount, 1);
  // Restart asks for the base again.
  game->redealButton->trigger();
  EXPECT_EQ(table(game), dealt);
  EXPECT_FALSE(game->foundationSelected);
}

// ---------------------------------------------------------------------------
// Moves by the mouse (base rank Seven: value 6)

namespace {

// Adds the stock click, which goes through clickStock() and needs no card. The test translates the
// other two into the fixture's gestures.
enum class Act { Drag, DoubleClick, Stock };

// One action on a table whose base is already chosen. The expected layout lists only the piles
// that change, and moves states the count that both the move counter and the number of undo steps
// must reach.
struct QueenCase {
  const char* name;
  gametest::Layout layout;
  Act act;
  const char* from;
  const char* card;
  const char* to;
  gametest::Layout expected;
  int moves;
  // Starts the case with the one recycle already used, which changes when the stock may turn a
  // card.
  bool recycled = false;
};

// Two face-down Kings with kd on top, so a stock click turns KD. Besides feeding the stock cases,
// this keeps the stock from being empty, which is what bars reserve cards from the tableau.
const char* const kStock = "kc kd";

// With Seven as the base, a foundation runs 7 8 9 T J Q K A 2 3 4 5 6 and is full at 13 cards.
// Ranks wrap on the tableau as well, so a King may go on an Ace of the other colour. In the double
// click case with the full f1, the Seven passes over both f1 and f2 and starts f3.
const std::vector<QueenCase>& queenCases() {
  static const std::vector<QueenCase> cases = {
      {"a King on an Ace of the other colour",
       {{"stock", kStock}, {"t1", "5C KH"}, {"t2", "AS"}, {"f1", "7C"}}, Act::Drag, "t1", "KH", "t2",
       {{"t1", "5C"}, {"t2", "AS KH"}}, 1},
      {"a Queen on a King of her colour refused",
       {{"stock", kStock}, {"t1", "5C QD"}, {"t2", "KH"}, {"f1", "7C"}}, Act::Drag, "t1", "QD", "t2", {}, 0},
      {"one lower in the other colour",
       {{"stock", kStock}, {"t1", "5C 8D"}, {"t2", "9S"}, {"f1", "7C"}}, Act::Drag, "t1", "8D", "t2",
       {{"t1", "5C"}, {"t2", "9S 8D"}}, 1},
      {"only single cards move: a covered card is not lifted, even in order",
       {{"stock", kStock}, {"t1", "9S 8D"}, {"t2", "TD"}, {"f1", "7C"}}, Act::Drag, "t1", "9S", "t2", {}, 0},
      {"any card onto an empty tableau pile",
       {{"stock", kStock}, {"t1", "5C QD"}, {"f1", "7C"}}, Act::Drag, "t1", "QD", "t4", {{"t1", "5C"}, {"t4", "QD"}}, 1},
      {"a reserve card to the tableau refused while the stock holds cards",
       {{"stock", kStock}, {"reserve", "3H 4D"}, {"t1", "5C"}, {"f1", "7C"}}, Act::Drag, "reserve", "4D", "t1", {}, 0},
      {"a reserve card to the tableau refused while the waste holds cards",
       {{"waste", "9H"}, {"reserve", "3H 4D"}, {"t1", "5C"}, {"f1", "7C"}}, Act::Drag, "reserve", "4D", "t1", {}, 0},
      {"a reserve card to the tableau once stock and waste are empty",
       {{"reserve", "3H 4D"}, {"t1", "5C"}, {"f1", "7C"}}, Act::Drag, "reserve", "4D", "t1",
       {{"reserve", "3H"}, {"t1", "5C 4D"}}, 1},
      {"a reserve card to its foundation at any time",
       {{"stock", kStock}, {"reserve", "3H 8C"}, {"t1", "5C"}, {"f1", "7C"}}, Act::Drag, "reserve", "8C", "f1",
       {{"reserve", "3H"}, {"f1", "7C 8C"}}, 1},
      {"only the reserve's top card is lifted",
       {{"stock", kStock}, {"reserve", "8C 3H"}, {"t1", "5C"}, {"f1", "7C"}}, Act::Drag, "reserve", "8C", "f1", {}, 0},
      {"the base rank onto an empty foundation",
       {{"stock", kStock}, {"t1", "5C 7H"}, {"f1", "7C"}}, Act::Drag, "t1", "7H", "f4", {{"t1", "5C"}, {"f4", "7H"}}, 1},
      {"another rank refused by an empty foundation",
       {{"stock", kStock}, {"t1", "5C 8H"}, {"f1", "7C"}}, Act::Drag, "t1", "8H", "f4", {}, 0},
      {"an Ace goes on the King of its suit",
       {{"stock", kStock}, {"t1", "5C AC"}, {"f1", "7C 8C 9C TC JC QC KC"}}, Act::Drag, "t1", "AC", "f1",
       {{"t1", "5C"}, {"f1", "7C 8C 9C TC JC QC KC AC"}}, 1},
      {"a full foundation takes nothing",
       {{"stock", kStock}, {"t1", "5C 7C"}, {"f1", "7C 8C 9C TC JC QC KC AC 2C 3C 4C 5C 6C"}}, Act::Drag, "t1", "7C",
       "f1", {}, 0},
      {"a foundation's card is never lifted",
       {{"stock", kStock}, {"t1", "9D"}, {"f1", "7C 8C"}}, Act::Drag, "f1", "8C", "t1", {}, 0},
      {"the waste's card onto the tableau",
       {{"stock", kStock}, {"waste", "2S 8D"}, {"t1", "9S"}, {"f1", "7C"}}, Act::Drag, "waste", "8D", "t1",
       {{"waste", "2S"}, {"t1", "9S 8D"}}, 1},
      {"a double click sends the base rank to the first empty foundation",
       {{"stock", kStock}, {"t1", "5C 7D"}, {"f1", "7C"}, {"f2", "7S"}}, Act::DoubleClick, "t1", "7D", "",
       {{"t1", "5C"}, {"f3", "7D"}}, 1},
      {"a double click from the reserve",
       {{"stock", kStock}, {"reserve", "3H 8C"}, {"f1", "7C"}}, Act::DoubleClick, "reserve", "8C", "",
       {{"reserve", "3H"}, {"f1", "7C 8C"}}, 1},
      {"a double click on a card that fits nowhere moves nothing",
       {{"stock", kStock}, {"t1", "5C 9D"}, {"f1", "7C"}}, Act::DoubleClick, "t1", "9D", "", {}, 0},
      {"a full foundation refuses a double click",
       {{"stock", kStock}, {"t1", "5C 7C"}, {"f1", "7C 8C 9C TC JC QC KC AC 2C 3C 4C 5C 6C"}, {"f2", "7S"}},
       Act::DoubleClick, "t1", "7C", "", {{"t1", "5C"}, {"f3", "7C"}}, 1},
      {"a stock click turns one card",
       {{"stock", kStock}, {"f1", "7C"}}, Act::Stock, "stock", "", "", {{"stock", "kc"}, {"waste", "KD"}}, 1},
      {"after the recycle a stock click waits for the waste to be played",
       {{"stock", kStock}, {"waste", "3S"}, {"f1", "7C"}}, Act::Stock, "stock", "", "", {}, 0, true},
      {"after the recycle a card turns onto an empty waste",
       {{"stock", kStock}, {"f1", "7C"}}, Act::Stock, "stock", "", "", {{"stock", "kc"}, {"waste", "KD"}}, 1, true},
      {"after the recycle an empty stock stays empty",
       {{"waste", "3S"}, {"f1", "7C"}}, Act::Stock, "stock", "", "", {}, 0, true},
  };
  return cases;
}

// Parameterised by index, so the suite's range is taken from the size of the table.
class QueenMoves : public QueenTest, public ::testing::WithParamInterface<std::size_t> {};

}  // namespace

TEST_P(QueenMoves, MoveThroughTheMouse) {
  const QueenCase& k = queenCases()[GetParam()];
  SCOPED_TRACE(k.name);
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  arrangeWithBase(game, k.layout, 6, k.recycled);
  const gametest::Layout before = table(game);
  if (k.act == Act::Stock) {
    // With the base chosen, even a stock click that turns nothing raises no alert.
    EXPECT_EQ(clickStock(game), 0);
  } else {
    CardPileView* from = pile(game, k.from);
    CardPtr moving = card(from, k.card);
    // A misspelt card in the table would otherwise reach the gesture as a null pointer.
    ASSERT_NE(moving, nullptr);
    perform(k.act == Act::Drag ? Gesture::Drag : Gesture::DoubleClick, from, moving,
            k.act == Act::Drag ? pile(game, k.to) : nullptr);
  }
  layOut(game);
  // Compares every pile, so a card that also moved somewhere the case does not list is noticed.
  EXPECT_EQ(table(game), changed(before, k.expected));
  EXPECT_EQ(game->moveCount, k.moves);
  EXPECT_EQ(cardsOnTable(game), 104);
  EXPECT_FALSE(InputState::isDragging());

  // Each counted move is exactly one undo step, and a refused action must leave no step behind.
  EXPECT_EQ(undoAll(game), k.moves);
  EXPECT_EQ(table(game), before);
  EXPECT_EQ(game->moveCount, 0);
}

INSTANTIATE_TEST_SUITE_P(QueenofItaly, QueenMoves, ::testing::Range<std::size_t>(0, queenCases().size()));

TEST_F(QueenTest, TheOneRecycleTurnsTheWasteOverAndUndoesInTwoSteps) {
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  // The stock is empty and the waste holds 2S 9D 4H, bottom first. Turned over, that makes a stock
  // of 4h 9d 2s with the 2S on top, and the same click turns it back onto the waste.
  arrangeWithBase(game, {{"waste", "2S 9D 4H"}, {"f1", "7C"}}, 6);
  ASSERT_TRUE(game->stockPile->showRecycle());
  EXPECT_EQ(clickStock(game), 0);
  // The former bottom card of the waste is turned at once.
  EXPECT_EQ(gametest::describe(game->stockPile), "4h 9d");
  EXPECT_EQ(gametest::describe(game->discardPile), "2S");
  EXPECT_TRUE(game->haveRecycled);
  EXPECT_FALSE(game->stockPile->showRecycle());
  // The single move is the turned card; using the recycle adds nothing to the count.
  EXPECT_EQ(game->moveCount, 1);
  // The turned card waits to be played: nothing more turns.
  EXPECT_EQ(clickStock(game), 0);
  EXPECT_EQ(gametest::describe(game->discardPile), "2S");

  // Two undo steps: the turned card, then the recycle (which was no move).
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describe(game->stockPile), "4h 9d 2s");
  EXPECT_EQ(game->moveCount, 0);
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describe(game->stockPile), "");
  EXPECT_EQ(gametest::describe(game->discardPile), "2S 9D 4H");
  // Undoing the recycle gives the right to it back, along with the mark on the empty stock.
  EXPECT_FALSE(game->haveRecycled);
  EXPECT_TRUE(game->stockPile->showRecycle());
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());

  // An empty stock with an empty waste uses the recycle up for good: it is
  // no move and leaves nothing to undo, and the next click finds it used.
  arrangeWithBase(game, {{"f1", "7C"}}, 6);
  ASSERT_FALSE(game->undoList->canUndo());
  clickStock(game);
  EXPECT_TRUE(game->haveRecycled);
  EXPECT_FALSE(game->stockPile->showRecycle());
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  // With nothing on the undo list this must not bring the recycle back. The checks after the next
  // click would show it if it did.
  game->undoButton->trigger();
  clickStock(game);
  EXPECT_TRUE(game->haveRecycled);
  EXPECT_FALSE(game->stockPile->showRecycle());
  EXPECT_FALSE(game->undoList->canUndo());
}

TEST_F(QueenTest, AutoplaySendsATurnedBaseCardHomeAndChainsInReserveTableauWasteOrder) {
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  // The stock's top card is 7H. Until it is turned nothing can go home: 8H waits for 7H, and the
  // 9H on the tableau waits for 8H.
  arrangeWithBase(game, {{"stock", "kc 9h 7h"}, {"reserve", "5S 8H"}, {"t1", "4D 9H"}, {"f1", "7C"}}, 6);
  game->autoplayButton->click();
  ASSERT_TRUE(game->autoPlay);
  // Switching autoplay on makes no move by itself on this table.
  EXPECT_EQ(game->moveCount, 0);
  clickStock(game);
  // 7H goes home, then 8H from the reserve, then 9H from the tableau.
  EXPECT_EQ(gametest::describe(game->foundation[1]), "7H 8H 9H");
  EXPECT_EQ(gametest::describe(game->reservePile), "5S");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "4D");
  // One move for the turned card and one for each of the three cards sent home. The second 9H,
  // still in the stock, plays no part.
  EXPECT_EQ(game->moveCount, 4);
  EXPECT_EQ(readOption("Queen of Italy", "Autoplay"), "1");
}

TEST_F(QueenTest, TheLastCardHomeWinsTheDeal) {
  prefs->setDoAnimation(false);
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  // Every foundation one card short; the last cards lie on the tableau and
  // the waste.
  const char* suits = "CDHS";
  // The base order written out, a Seven first and a Six last. The loop below stops after 12 ranks,
  // which leaves exactly the Sixes to be played.
  const char* ranks = "789TJQKA23456";
  gametest::Layout layout;
  for (int f = 0; f < 8; ++f) {
    std::string cards;
    // f % 4 repeats the four suits, so foundations 1 to 4 and 5 to 8 hold the same suits. Each
    // gets 12 cards, which puts 96 of the 104 in place.
    for (int r = 0; r < 12; ++r) cards += (cards.empty() ? "" : " ") + std::string{ranks[r], suits[f % 4]};
    layout["f" + std::to_string(f + 1)] = cards;
  }
  layout["t1"] = "6C";
  layout["t2"] = "6D";
  layout["t3"] = "6H 6S";
  layout["waste"] = "6C 6D 6H";
  layout["t4"] = "6S";
  arrangeWithBase(game, layout, 6, true);
  // An arbitrary start value that shows the winning moves are added to the count: 20 + 8 = 28.
  game->moveCount = 20;
  // Each name stands for the pile's top card at that moment, so t3 gives 6S and then 6H, and the
  // waste gives 6H, 6D and 6C. The 6S must take foundation 4, the first that fits, so that
  // foundation 8 is still open for the last drag.
  for (const char* name : {"t1", "t2", "t3", "t3", "waste", "waste", "waste"})
    doubleClick(pile(game, name), pile(game, name)->cardPile()->topCard());
  ASSERT_FALSE(game->isWon);
  // Card 104. The seven double clicks brought the total to 103, so this drag alone may end the
  // game.
  drag(game->tableau[3], game->tableau[3]->cardPile()->topCard(), game->foundation[7]);
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, 104);
  EXPECT_EQ(game->moveCount, 28);
  EXPECT_EQ(stats("Queen of Italy").gamesWon, 1);
  EXPECT_FALSE(SavedGameFile::exists("Queen of Italy"));
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_FALSE(game->stockPile->showRecycle());
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
}

// ---------------------------------------------------------------------------
// The saved game

TEST_F(QueenTest, SavedMidGameComesBackWithItsBaseReserveAndHistory) {
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  const int number = game->gameNumber;
  const gametest::Layout dealt = table(game);
  click(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  // The choice of the base cannot be undone, so this table, and not the deal, is as far as Undo
  // can go back after reopening.
  const gametest::Layout chosen = table(game);
  const int base = game->baseValue;
  // Two stock turns.
  clickStock(game);
  clickStock(game);
  const int moved = game->moveCount;
  ASSERT_EQ(moved, 2);
  const gametest::Layout middle = table(game);
  closeGame(game);

  QueenofItaly* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(table(again), middle);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, moved);
  EXPECT_TRUE(again->foundationSelected);
  EXPECT_EQ(again->baseValue, base);
  for (CardPileView* home : again->foundation) {
    EXPECT_TRUE(home->showGlyph());
    EXPECT_EQ(home->glyph(), base);
  }
  EXPECT_TRUE(again->stockPile->showRecycle());
  // 89 cards after the deal, less 6 that filled the empty piles at the choice and 2 turned: 81.
  EXPECT_EQ(again->stockField->text(), "Stock: 81");
  EXPECT_EQ(undoAll(again), moved);
  EXPECT_EQ(table(again), chosen);
  // Unlike Undo, a restart goes back past the choice to the dealt table and asks for the base
  // again.
  again->redealButton->trigger();
  EXPECT_EQ(table(again), dealt);
  EXPECT_FALSE(again->foundationSelected);
}

TEST_F(QueenTest, AReserveMoveRestoredIsUndoneOntoTheReserve) {
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  arrangeWithBase(game, {{"reserve", "3H 8C"}, {"f1", "7C"}, {"t1", "5D"}}, 6);
  // The layout uses only a few cards. The others go face down into the stock, so that the saved
  // game holds both whole decks. Clearing the list then keeps each card in one place only.
  for (CardPtr& c : spare) {
    c->setFaceUp(false);
    game->stockPile->cardPile()->addCard(c);
  }
  spare.clear();
  game->setHintText();
  // A foundation takes a reserve card even while the stock holds cards, so the filled stock does
  // not stand in the way.
  drag(game->reservePile, card(game->reservePile, "8C"), game->foundation[0]);
  ASSERT_EQ(gametest::describe(game->foundation[0]), "7C 8C");
  closeGame(game);
  QueenofItaly* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(gametest::describe(again->reservePile), "3H");
  again->undoButton->trigger();
  EXPECT_EQ(gametest::describe(again->reservePile), "3H 8C");
  EXPECT_EQ(gametest::describe(again->foundation[0]), "7C");
}

TEST_F(QueenTest, DamagedSavedGamesAreRefused) {
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  // The base is chosen before saving, so the good save carries a set flag and the last check can
  // tell a restored game from a new deal.
  click(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  closeGame(game);
  const std::vector<std::string> good = savedNumbers("Queen of Italy");
  const std::size_t custom = customBlockStart(good, true, true, 2);
  // These checks pin the order inside the block before anything is changed: the base, two flags of
  // which the second is set by the choice, then the reserve's tag, its card count and its cards.
  ASSERT_EQ(good.at(custom + 2), "1");
  ASSERT_EQ(good.at(custom + 3), "19");
  ASSERT_EQ(good.at(custom + 4), "11");
  std::vector<std::vector<std::string>> damaged;
  // Makes one damaged copy with a single value replaced. Both captured vectors are used by
  // reference, so the copies collect in damaged while good stays as it was.
  auto with = [&good, &damaged](std::size_t at, const std::string& value) {
    auto numbers = good;
    numbers[at] = value;
    damaged.push_back(numbers);
  };
  // The base rank outside 0-12 (it indexes the glyph sheet), the two flags
  // other than 0/1, the reserve's tag, its count, a reserve card twice and
  // one face down.
  with(custom, "13");
  with(custom, "-1");
  with(custom + 1, "2");
  with(custom + 2, "-1");
  with(custom + 2, "7");
  with(custom + 3, "18");
  with(custom + 4, "12");
  with(custom + 4, "-1");
  // Repeats the number of the reserve's first card at the place where the second card's is stored.
  with(custom + 7, good[custom + 5]);
  with(custom + 6, "0");
  for (const auto& numbers : damaged) {
    writeSavedNumbers("Queen of Italy", numbers);
    QueenofItaly* reopened = openGame();
    ASSERT_NE(reopened, nullptr);
    // The file is removed, and the game shows a fresh deal with no base chosen and a full reserve
    // of 11.
    EXPECT_FALSE(SavedGameFile::exists("Queen of Italy"));
    EXPECT_FALSE(reopened->foundationSelected);
    EXPECT_EQ(reopened->reservePile->cardPile()->cardCount(), 11);
    reopened->window()->close();
    runPending();
    flushDeletes();
  }
  // The undamaged save goes the same way through the helper. The chosen base afterwards shows that
  // it was really read, because a new deal would have none.
  writeSavedNumbers("Queen of Italy", good);
  QueenofItaly* reopened = openGame();
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(SavedGameFile::exists("Queen of Italy"));
  EXPECT_TRUE(reopened->foundationSelected);
}

// ---------------------------------------------------------------------------
// A whole deal won with the solver's moves

namespace {

// The solver's view of Queen of Italy once the base is chosen: cards as
// suit * 13 + value; foundations as (suit, top value, count), -1 suit for an
// empty one.
struct QueenRules {
  enum Kind : char { Home = 'H', Pile = 'T', Stock = 'S' };
  // Unused fields are -1: to for a card going home, both from and to for the stock. The foundation
  // is not recorded, as home() works it out from the position.
  struct Move {
    Kind kind;
    int from;  // 0-8 tableau, 9 waste, 10 reserve
    int to;
  };
  struct State {
    // The back of each vector is the top card, as in the views.
    std::vector<int> stock, waste, reserve;
    std::array<std::vector<int>, 9> piles;
    // A count of 0 marks an empty foundation. Its suit and top are then 0, both here and in
    // queenState(), and home() does not look at them.
    std::array<int, 8> suit{}, top{}, count{};
    bool recycled = false;
  };
  // Must be set from the game before a search starts. It stays the same through the whole deal and
  // so is part of neither the state nor the key.
  int base = 0;

  // Card 32, for example, has value 32 % 13 = 6, a Seven, and suit 32 / 13 = 2, one of the two red
  // suits.
  static int value(int c) { return c % 13; }
  static int suitOf(int c) { return c / 13; }
  static bool red(int c) { return suitOf(c) == 1 || suitOf(c) == 2; }
  const std::vector<int>& source(const State& s, int from) const {
    return from < 9 ? s.piles[static_cast<std::size_t>(from)] : (from == 9 ? s.waste : s.reserve);
  }
  // Finds the first foundation that takes the card, or -1. A card of the base rank goes only to an
  // empty one. Any other needs its own suit and the rank above the top card, counted round the
  // end: on a King, value 12, follows (12 + 1) % 13 = 0, the Ace.
  int home(const State& s, int c) const {
    for (int f = 0; f < 8; ++f) {
      const auto i = static_cast<std::size_t>(f);
      if (value(c) == base) {
        if (s.count[i] == 0) return f;
      } else if (s.count[i] > 0 && s.count[i] < 13 && s.suit[i] == suitOf(c) && (s.top[i] + 1) % 13 == value(c)) {
        return f;
      }
    }
    return -1;
  }
  // Lists the moves worth trying. A card that fits a foundation is returned as the only move,
  // which keeps the search small. This and the shortcut for empty piles leave out some legal
  // moves, so a failed search does not prove that a deal is lost.
  std::vector<Move> moves(const State& s) const {
    std::vector<Move> out;
    for (int from : {10, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8}) {
      const auto& pile = source(s, from);
      // A card that can go home goes: the search tries nothing else then.
      if (!pile.empty() && home(s, pile.back()) >= 0) return {{Home, from, -1}};
    }
    // Reserve cards may go to the tableau only once both the stock and the waste are empty.
    const bool bare = s.stock.empty() && s.waste.empty();
    for (int from : {10, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8}) {
      const auto& pile = source(s, from);
      if (pile.empty() || (from == 10 && !bare)) continue;
      const int c = pile.back();
      // Kept per source card, so each card is offered at most one empty pile.
      bool emptyTried = false;
      for (int to = 0; to < 9; ++to) {
        if (to == from) continue;
        const auto& dest = s.piles[static_cast<std::size_t>(to)];
        if (dest.empty()) {
          // One empty pile is as good as another; a lone card gains nothing.
          if (emptyTried || (from < 9 && pile.size() == 1)) continue;
          emptyTried = true;
          out.push_back({Pile, from, to});
        } else if (red(c) != red(dest.back()) && (value(c) + 1) % 13 == value(dest.back())) {
          // Reached when the colours differ and the destination is one rank higher, with the King
          // going on the Ace by the same wrap as on the foundations.
          out.push_back({Pile, from, to});
        }
      }
    }
    // A stock card can be turned freely before the recycle, and afterwards only onto an empty
    // waste. An empty stock is clickable just once, to use the recycle.
    if ((!s.stock.empty() && (!s.recycled || s.waste.empty())) || (s.stock.empty() && !s.recycled))
      out.push_back({Stock, -1, -1});
    return out;
  }
  // Plays a move on a copy of the position. The move must come from moves() for this same
  // position: a foundation index of -1 or an empty source pile is not caught here.
  State apply(const State& s, const Move& m) const {
    State n = s;
    // Returns a reference into the copy n, so that popping the card changes the new state and
    // leaves s alone.
    auto take = [&n](int from) -> std::vector<int>& {
      return from < 9 ? n.piles[static_cast<std::size_t>(from)] : (from == 9 ? n.waste : n.reserve);
    };
    if (m.kind == Home) {
      auto& pile = take(m.from);
      const int c = pile.back();
      // Asked before the counts change; afterwards home() would answer for the position after the
      // move.
      const auto f = static_cast<std::size_t>(home(n, c));
      pile.pop_back();
      n.suit[f] = suitOf(c);
      n.top[f] = value(c);
      n.count[f] += 1;
    } else if (m.kind == Pile) {
      auto& pile = take(m.from);
      // Source and target are different piles, because moves() skips to == from, so the push
      // cannot disturb the pile that is popped next.
      n.piles[static_cast<std::size_t>(m.to)].push_back(pile.back());
      pile.pop_back();
    } else {
      if (n.stock.empty() && !n.recycled) {
        // Read in reverse, the top of the waste becomes the bottom of the stock: 2S 9D 4H turns
        // into 4H 9D 2S.
        n.stock.assign(n.waste.rbegin(), n.waste.rend());
        n.waste.clear();
        n.recycled = true;
      }
      // Deliberately not an else: the click that recycles also turns the first card, the waste
      // having just been emptied.
      if (!n.stock.empty() && (!n.recycled || n.waste.empty())) {
        n.waste.push_back(n.stock.back());
        n.stock.pop_back();
      }
    }
    return n;
  }
  bool won(const State& s) const {
    int total = 0;
    for (int c : s.count) total += c;
    return total == 104;
  }
  // Cards become the characters 1 to 52 and the bar is 124, so a card cannot be taken for the end
  // of a pile. For a foundation, count and suit share one character; 3 cards of suit 2 give 3 * 4
  // + 2 + 1 = 15. The top card can be left out, because it follows from the base and the count.
  std::string key(const State& s) const {
    std::string k;
    auto add = [&k](const std::vector<int>& cards) {
      for (int c : cards) k += static_cast<char>(c + 1);
      k += '|';
    };
    add(s.stock);
    add(s.waste);
    add(s.reserve);
    for (const auto& p : s.piles) add(p);
    for (int f = 0; f < 8; ++f) k += static_cast<char>(s.count[static_cast<std::size_t>(f)] * 4 + s.suit[static_cast<std::size_t>(f)] + 1);
    k += s.recycled ? '1' : '0';
    return k;
  }
};

// Reads the table into the solver's form. It is used both for the start of a search and after each
// real move, so it has to fill every field that key() covers.
QueenRules::State queenState(QueenofItaly* game) {
  auto cards = [](CardPileView* view) {
    std::vector<int> out;
    for (const CardPtr& c : view->cardPile()->cards()) out.push_back(c->suit() * 13 + c->value());
    return out;
  };
  QueenRules::State s;
  s.stock = cards(game->stockPile);
  s.waste = cards(game->discardPile);
  s.reserve = cards(game->reservePile);
  for (std::size_t i = 0; i < 9; ++i) s.piles[i] = cards(game->tableau[i]);
  for (std::size_t f = 0; f < 8; ++f) {
    const std::vector<int> home = cards(game->foundation[f]);
    s.count[f] = static_cast<int>(home.size());
    // Empty foundations get the same zeros as a default State. Any other value would make the keys
    // of equal positions differ.
    s.suit[f] = home.empty() ? 0 : home.back() / 13;
    s.top[f] = home.empty() ? 0 : home.back() % 13;
  }
  s.recycled = game->haveRecycled;
  return s;
}

}  // namespace

TEST_F(QueenTest, AWholeDealWonWithTheMouse) {
  prefs->setDoAnimation(false);
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  // A candidate is a deal number and the pile whose card is chosen as the
  // base: number * 4 + pile.
  QueenRules rules;
  // Deals the game, chooses the base with a real click and hands the chosen value to the rules.
  // Candidate 6 means deal 6 / 4 = 1 and pile index 6 % 4 = 2, the third pile.
  auto choose = [this, game, &rules](int candidate) {
    dealNumber(game, candidate / 4);
    CardPileView* chosen = game->tableau[static_cast<std::size_t>(candidate % 4)];
    click(chosen, chosen->cardPile()->topCard());
    rules.base = game->baseValue;
    return queenState(game);
  };
  std::vector<QueenRules::Move> moves;
  int found = -1;
  // Covers deals 1 to 40 with each of their four possible base cards, 160 candidates, and stops at
  // the first one solved.
  for (int candidate = 4; candidate < 4 + 4 * 40 && found < 0; ++candidate) {
    QueenRules::State start = choose(candidate);
    // Built after choose(), when rules.base already matches this candidate. Each candidate gets
    // its own solver.
    gametest::Solver<QueenRules> solver(rules, 1500);
    gametest::SearchResult result;
    moves = solver.solve(start, &result);
    if (result.solved) found = candidate;
  }
  ASSERT_GE(found, 0) << "no winnable deal found";
  RecordProperty("WonDeal", found);
  SCOPED_TRACE(found);
  // Deals the solved candidate and makes its choice afresh, so that the moves start from the
  // position they were found for.
  choose(found);
  QueenRules::State model = queenState(game);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_FALSE(game->isWon);
    const QueenRules::Move& m = moves[i];
    // A stock move has no source pile, hence the null pointer, which the stock branch below does
    // not use.
    CardPileView* from = m.from < 0 ? nullptr : (m.from < 9 ? game->tableau[static_cast<std::size_t>(m.from)]
                                                            : (m.from == 9 ? game->discardPile : game->reservePile));
    if (m.kind == QueenRules::Home)
      doubleClick(from, from->cardPile()->topCard());
    else if (m.kind == QueenRules::Pile)
      drag(from, from->cardPile()->topCard(), game->tableau[static_cast<std::size_t>(m.to)]);
    else
      clickStock(game);
    layOut(game);
    // The model plays the same move beside the real game. Comparing the keys after every step
    // stops the test at the first move where the two part, and it also checks that a double click
    // picked the same foundation as home().
    model = rules.apply(model, m);
    ASSERT_EQ(rules.key(queenState(game)), rules.key(model)) << "move " << i;
  }
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, 104);
  EXPECT_EQ(stats("Queen of Italy").gamesWon, 1);
  EXPECT_FALSE(SavedGameFile::exists("Queen of Italy"));
  EXPECT_FALSE(game->stockPile->showRecycle());
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
}

// With the settings a new player has (smart dragging and one-click moves
// on), the press on the stock of a fresh deal that "Select Foundation Value"
// answers leaves nothing of itself behind once the alert is gone (its
// release went to the alert): the space bar asks again, and a Quit goes
// through at once and saves the deal.
TEST_F(QueenTest, SelectFoundationAlertFromAPressLeavesNoPressBehind) {
  prefs->setSmartDragging(true);
  prefs->setOneClickMoves(true);
  QueenofItaly* game = openGame();
  ASSERT_NE(game, nullptr);
  const gametest::Layout dealt = table(game);
  layOut(game);
  // Only a press is sent, with no release after it, so whatever the press had begun must be ended
  // by the time the alert is gone.
  const int alerts = answeringAlerts([&] { mouse.press(game->stockPile, gametest::pointOver(game->stockPile)); });
  EXPECT_EQ(alerts, 1);
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_FALSE(InputState::isMouseDisabled());
  EXPECT_EQ(answeringAlerts([&] { press(game, " "); }), 1) << "the space bar is a stock click again";

  // A QPointer turns null by itself when its object is deleted, so it can be asked after the
  // window has gone, when the plain pointer must not be used.
  QPointer<QueenofItaly> closing(game);
  game->closeGame(true);
  runPending();
  EXPECT_EQ(host->closed, 1);
  // Runs the deferred deletes first, so that the check below sees the object gone.
  flushDeletes();
  EXPECT_TRUE(closing.isNull());
  QueenofItaly* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(table(again), dealt) << "the deal was saved";
  EXPECT_FALSE(again->foundationSelected);
}

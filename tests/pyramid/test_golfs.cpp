// Pyramid Golf and Golf through real mouse events on the real pile views:
// the deal of a numbered game worked out from the shuffled deck, the rank
// rules of each game's click moves, covered cards, the stock, the flights of
// played cards, the drag that always flies back, undo, and Golf's option.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>

#include "settings/Preferences.h"
#include "tests/pyramid/PyramidFixture.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"

using namespace pyramidtest;

namespace {

// Runs Pyramid Golf and Golf through the same kinds of checks, since both play single cards onto a
// waste and differ in layout and in which ranks may meet. Expected deals are built from the game
// number with the two text helpers below, and the rank rules are tables of cases played in one
// window. Both games turn a first card as part of the deal, so a new game already has one move to
// undo. Golf's option also has a lock, which clicks set and a new deal releases, so the order of
// the steps matters in its tests.
class GolfsTest : public PyramidTest {};

// Joins the deck positions from the first up to but not including the second, so 0 and 28 give the
// 28 pyramid cards. An empty range gives an empty text.
std::string codes(const std::vector<std::string>& order, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += (text.empty() ? "" : " ") + order[i];
  return text;
}

// The stock as the deal leaves it: the deck's later cards face down, the next
// one on top.
std::string stockOf(const std::vector<std::string>& order, std::size_t from) {
  std::string text;
  // The test compares before it decrements, so the body sees the last position first and ends at
  // the given one, without an unsigned index going wrong at zero. For 29 it runs from 51 down to
  // 29, which puts order[29] last in the text, on top of the stock.
  for (std::size_t i = order.size(); i-- > from;) {
    std::string code = order[i];
    // Lower case marks a face-down card, so 4D becomes 4d; digits stay as they are.
    for (char& c : code) c = static_cast<char>(std::tolower(c));
    text += (text.empty() ? "" : " ") + code;
  }
  return text;
}

}  // namespace

TEST_F(GolfsTest, PyramidGolfDealsTheDeckIntoThePyramidAndTurnsOneCard) {
  auto* game = openGame<PyramidGolf>();
  ASSERT_NE(game, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) newGameWithSeed(game, 3);
    const std::vector<std::string> order = dealOrder(game->gameNumber);
    EXPECT_EQ(describe(game, "pyramid"), codes(order, 0, 28));
    EXPECT_EQ(describe(game, "discard"), order[28]);
    EXPECT_EQ(describe(game, "stock"), stockOf(order, 29));
    // The turn that ends the deal is counted as a move and can be undone. It leaves 52 - 28 - 1 =
    // 23 cards in the stock.
    EXPECT_EQ(game->moveCount, 1);
    EXPECT_TRUE(game->undoButton->isEnabled());
    EXPECT_EQ(game->stockField->text(), "Stock: 23");
    EXPECT_EQ(game->scoreField->text(), "Score: 1");
    expectWholeDeck(game);
  }
  // Undo of the first turn: the card back on the stock face down, and
  // pyramid clicks do nothing while the waste is empty.
  game->undoButton->trigger();
  EXPECT_EQ(describe(game, "discard"), "");
  EXPECT_EQ(game->stockField->text(), "Stock: 24");
  EXPECT_EQ(game->moveCount, 0);
  const Table table = describeAll(game);
  // In a full pyramid each slot takes three characters, a two-character code and a space, so slot
  // 21 starts at 63. It is the first slot of the bottom row, where no card is covered, so only the
  // empty waste can refuse the click.
  const std::string bottom = describe(game, "pyramid").substr(3 * 21, 2);
  click(game, "pyramid", bottom);
  EXPECT_EQ(describeAll(game), table);
}

TEST_F(GolfsTest, GolfDealsFiveRowsAndTurnsOneCard) {
  auto* game = openGame<Golf>();
  ASSERT_NE(game, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) newGameWithSeed(game, 3);
    const std::vector<std::string> order = dealOrder(game->gameNumber);
    for (std::size_t c = 0; c < 7; ++c) {
      std::string column;
      // Golf is dealt row by row, seven cards at a time, so a column takes every seventh card: the
      // first one holds positions 0, 7, 14, 21 and 28. The five rows use 35 cards, the next is
      // turned up, and 16 remain.
      for (std::size_t r = 0; r < 5; ++r) column += (r ? " " : "") + order[r * 7 + c];
      EXPECT_EQ(describe(game, "t" + std::to_string(c + 1)), column) << c;
    }
    EXPECT_EQ(describe(game, "discard"), order[35]);
    EXPECT_EQ(describe(game, "stock"), stockOf(order, 36));
    EXPECT_EQ(game->moveCount, 1);
    EXPECT_EQ(game->stockField->text(), "Stock: 16");
    EXPECT_TRUE(game->kingStopsSequenceButton->isEnabled());
    expectWholeDeck(game);
  }
  game->undoButton->trigger();
  EXPECT_EQ(describe(game, "discard"), "");
  EXPECT_EQ(game->stockField->text(), "Stock: 17");
}

TEST_F(GolfsTest, PyramidGolfClickMoves) {
  auto* game = openGame<PyramidGolf>();
  ASSERT_NE(game, nullptr);
  // The bottom row, slots 21 to 27, is full, so its cards are all free to play. The 8H in slot 17
  // is covered by slots 23 and 24, and the apex still has 6H in slot 2 over it.
  const std::string pyramid = pyramidSlots({{0, "5S"}, {2, "6H"}, {21, "QH"}, {22, "AC"}, {23, "JD"}, {24, "2S"},
                                            {25, "6C"}, {26, "8D"}, {27, "7S"}, {17, "8H"}});
  // Keeps the shared pyramid and changes only the waste, so a case depends on the clicked card and
  // the waste's top card.
  auto with = [&pyramid](const char* waste) { return Table{{"pyramid", pyramid}, {"discard", waste}}; };
  // The list names the cards that stay in the pyramid, not those taken out; the shared layout is
  // not used.
  auto without = [&pyramid](std::initializer_list<std::pair<int, const char*>> left, const char* waste) {
    (void)pyramid;
    return Table{{"pyramid", pyramidSlots(left)}, {"discard", waste}};
  };
  // A card may go on a neighbour in rank, one up or one down, and the ranks wrap round, so King
  // and Ace accept each other. An equal rank or a gap of two, such as a Jack on a King, is
  // refused. The apex appears twice with the same waste, once blocked by slot 2 and once free, so
  // that only the covering differs.
  const std::vector<MoveCase> cases = {
      {"a Queen on a King", with("KS"), clickOn("pyramid", "QH"),
       {{"pyramid", pyramidSlots({{0, "5S"}, {2, "6H"}, {22, "AC"}, {23, "JD"}, {24, "2S"}, {25, "6C"}, {26, "8D"}, {27, "7S"}, {17, "8H"}})},
        {"discard", "KS QH"}}, 1, 1},
      {"an Ace on a King", with("KS"), clickOn("pyramid", "AC"),
       {{"pyramid", pyramidSlots({{0, "5S"}, {2, "6H"}, {21, "QH"}, {23, "JD"}, {24, "2S"}, {25, "6C"}, {26, "8D"}, {27, "7S"}, {17, "8H"}})},
        {"discard", "KS AC"}}, 1, 1},
      {"no Jack on a King", with("KS"), clickOn("pyramid", "JD"), {}, 0, 0},
      {"a Two on an Ace", with("AH"), clickOn("pyramid", "2S"),
       {{"pyramid", pyramidSlots({{0, "5S"}, {2, "6H"}, {21, "QH"}, {22, "AC"}, {23, "JD"}, {25, "6C"}, {26, "8D"}, {27, "7S"}, {17, "8H"}})},
        {"discard", "AH 2S"}}, 1, 1},
      {"a King on an Ace", without({{21, "KD"}}, "AH"), clickOn("pyramid", "KD"),
       {{"pyramid", pyramidSlots({})}, {"discard", "AH KD"}}, 1, 1},
      {"no Queen on an Ace", with("AH"), clickOn("pyramid", "QH"), {}, 0, 0},
      {"a Six on a Seven", with("7H"), clickOn("pyramid", "6C"),
       {{"pyramid", pyramidSlots({{0, "5S"}, {2, "6H"}, {21, "QH"}, {22, "AC"}, {23, "JD"}, {24, "2S"}, {26, "8D"}, {27, "7S"}, {17, "8H"}})},
        {"discard", "7H 6C"}}, 1, 1},
      {"an Eight on a Seven", with("7H"), clickOn("pyramid", "8D"),
       {{"pyramid", pyramidSlots({{0, "5S"}, {2, "6H"}, {21, "QH"}, {22, "AC"}, {23, "JD"}, {24, "2S"}, {25, "6C"}, {27, "7S"}, {17, "8H"}})},
        {"discard", "7H 8D"}}, 1, 1},
      {"no Seven on a Seven", with("7H"), clickOn("pyramid", "7S"), {}, 0, 0},
      {"a covered card of the right rank", with("9C"), clickOn("pyramid", "8H"), {}, 0, 0},
      {"the apex while slot 2 is full", with("4C"), clickOn("pyramid", "5S"), {}, 0, 0},
      {"the apex once slots 1 and 2 are empty", without({{0, "5S"}}, "4C"), clickOn("pyramid", "5S"),
       {{"pyramid", pyramidSlots({})}, {"discard", "4C 5S"}}, 1, 1},
      {"a click with the waste empty", without({{21, "5S"}}, ""), clickOn("pyramid", "5S"), {}, 0, 0},
      {"a press on the waste", with("KS"), clickOn("discard", "KS"), {}, 0, 0},
      {"a dragged card flies back", with("KS"), dragOf("pyramid", "7S", "discard", ""), {}, 0, 0},
  };
  for (const MoveCase& c : cases) playMoveCase(game, c);

  // The stock turns one card at a time and never comes back.
  arrange(game, {{"pyramid", pyramidSlots({{21, "9C"}})}, {"stock", "4d 3h"}, {"discard", "KS"}}, "discard");
  click(game, "stock");
  EXPECT_EQ(describe(game, "stock"), "4d");
  // Compares the last five characters, two codes and a space, which are the waste's top two cards.
  // Whatever lies beneath them is left out.
  EXPECT_EQ(describe(game, "discard").substr(describe(game, "discard").size() - 5), "KS 3H");
  EXPECT_EQ(game->stockField->text(), "Stock: 1");
  // The space bar turns a stock card just as a click does, and counts as a move of its own.
  press(game, " ");
  EXPECT_EQ(describe(game, "stock"), "");
  EXPECT_EQ(game->moveCount, 2);
  EXPECT_EQ(game->undoList->undoIndex(), 2);
  const Table empty = describeAll(game);
  click(game, "stock");
  press(game, " ");
  EXPECT_EQ(describeAll(game), empty);
  EXPECT_EQ(game->moveCount, 2);
  // The undo index is checked as well as the move count, so that a click on an empty stock cannot
  // leave an entry in the undo list that changes nothing.
  EXPECT_EQ(game->undoList->undoIndex(), 2);
  EXPECT_EQ(undoAll(game), 2);
  EXPECT_EQ(describe(game, "stock"), "4d 3h");
  EXPECT_EQ(game->stockField->text(), "Stock: 2");
}

TEST_F(GolfsTest, GolfClickMovesAndItsOption) {
  auto* game = openGame<Golf>();
  ASSERT_NE(game, nullptr);
  // The columns are the same in each case and only the waste varies. The top cards cover the ranks
  // on either side of the King, Ace and Seven used as the waste.
  auto table = [](const char* waste) {
    return Table{{"t1", "3C QH"}, {"t2", "AC"}, {"t3", "JD"}, {"t4", "9S 2S"}, {"t5", "KD"}, {"t6", "6C"},
                 {"t7", "7S 8D"}, {"discard", waste}};
  };
  // With the option off a Queen still goes on a King, but unlike in Pyramid Golf the ranks do not
  // wrap, so King and Ace refuse each other both ways.
  const std::vector<MoveCase> off = {
      {"a Queen on a King", table("KS"), clickOn("t1", "QH"), {{"t1", "3C"}, {"discard", "KS QH"}}, 1, 1},
      {"no Ace on a King", table("KS"), clickOn("t2", "AC"), {}, 0, 0},
      {"no Jack on a King", table("KS"), clickOn("t3", "JD"), {}, 0, 0},
      {"a Two on an Ace", table("AH"), clickOn("t4", "2S"), {{"t4", "9S"}, {"discard", "AH 2S"}}, 1, 1},
      {"no King on an Ace", table("AH"), clickOn("t5", "KD"), {}, 0, 0},
      {"a Six on a Seven", table("7H"), clickOn("t6", "6C"), {{"t6", ""}, {"discard", "7H 6C"}}, 1, 1},
      {"an Eight on a Seven", table("7H"), clickOn("t7", "8D"), {{"t7", "7S"}, {"discard", "7H 8D"}}, 1, 1},
      {"a card under a column's top", table("8H"), clickOn("t7", "7S"), {}, 0, 0},
      {"a click with the waste empty", table(""), clickOn("t6", "6C"), {}, 0, 0},
      {"a dragged card flies back", table("2H"), dragOf("t6", "6C", "discard", ""), {}, 0, 0},
  };
  for (const MoveCase& c : off) playMoveCase(game, c);

  // With the option on nothing goes on a King. (The column clicks locked the
  // check box; a new deal unlocks it.)
  EXPECT_FALSE(game->kingStopsSequenceButton->isEnabled());
  game->newGameButton->trigger();
  ASSERT_TRUE(game->kingStopsSequenceButton->isEnabled());
  // Qt ignores a click on a disabled button, so the new deal has to unlock the box first.
  game->kingStopsSequenceButton->click();
  EXPECT_TRUE(game->kingStopsSequence);
  EXPECT_TRUE(game->kingStopsSequenceButton->isChecked());
  // The choice is also written to the stored options at once, not only kept in the open game.
  EXPECT_EQ(readOption("Golf", "KingStopsSequence"), "1");
  // The same table and click as the first case above, which was accepted, so the option alone
  // makes the difference.
  playMoveCase(game, {"no Queen on a King", table("KS"), clickOn("t1", "QH"), {}, 0, 0});
  playMoveCase(game, {"the option leaves other ranks alone", table("7H"), clickOn("t7", "8D"),
                      {{"t7", "7S"}, {"discard", "7H 8D"}}, 1, 1});
}

// Follows the lock through its changes: open after a deal, closed by a click on the stock or a
// column, still closed after a restart, and open again after a new game.
TEST_F(GolfsTest, GolfsOptionIsLockedByTheFirstClickOfANewDeal) {
  auto* game = openGame<Golf>();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->kingStopsSequenceButton->isEnabled());
  // The deal's own turn leaves it alone; the first stock click locks it.
  click(game, "stock");
  EXPECT_FALSE(game->kingStopsSequenceButton->isEnabled());
  game->redealButton->trigger();
  EXPECT_FALSE(game->kingStopsSequenceButton->isEnabled()) << "Restart keeps it locked";
  game->newGameButton->trigger();
  EXPECT_TRUE(game->kingStopsSequenceButton->isEnabled());
  // A press on a column locks it, whether or not the card moves.
  click(game, "t1", describe(game, "t1").substr(0, 2));
  EXPECT_FALSE(game->kingStopsSequenceButton->isEnabled());
  // Turned on, the option holds for a Golf window opened later.
  game->newGameButton->trigger();
  game->kingStopsSequenceButton->click();
  // The first window is closed before another is opened, so the setting must come from what was
  // stored.
  closeGame(game);
  auto* later = openGame<Golf>();
  ASSERT_NE(later, nullptr);
  EXPECT_TRUE(later->kingStopsSequence);
  EXPECT_TRUE(later->kingStopsSequenceButton->isChecked());
}

TEST_F(GolfsTest, PlayedCardsFlyToTheEndOfTheWastesFan) {
  auto* pyramidGolf = openGame<PyramidGolf>();
  ASSERT_NE(pyramidGolf, nullptr);
  arrange(pyramidGolf, {{"pyramid", pyramidSlots({{23, "8C"}})}, {"discard", "9D"}}, "stock");
  // Forgets earlier flights, so that the single flight expected next is the played card's.
  pyramidGolf->flights.clear();
  click(pyramidGolf, "pyramid", "8C");
  ASSERT_EQ(pyramidGolf->flights.size(), 1u);
  const QRectF waste = pyramidGolf->discardPile->frame();
  // The waste held one card, so the played card is the second, and its flight ends ten units to
  // the right for each card, itself included: 2 * 10.
  EXPECT_DOUBLE_EQ(pyramidGolf->flights[0].end.x(), waste.x() + 2 * 10);
  EXPECT_DOUBLE_EQ(pyramidGolf->flights[0].end.y(), waste.y());
  EXPECT_DOUBLE_EQ(pyramidGolf->flights[0].duration, prefs->getAutoplaySpeed());
  closeGame(pyramidGolf);

  auto* golf = openGame<Golf>();
  ASSERT_NE(golf, nullptr);
  arrange(golf, {{"t3", "8C"}, {"discard", "5H 9D"}}, "t1");
  golf->flights.clear();
  click(golf, "t3", "8C");
  ASSERT_EQ(golf->flights.size(), 1u);
  const QRectF golfWaste = golf->discardPile->frame();
  // Two cards were on the waste here, so the third lands at 3 * 10 by the same count.
  EXPECT_DOUBLE_EQ(golf->flights[0].end.x(), golfWaste.x() + 3 * 10);
  EXPECT_DOUBLE_EQ(golf->flights[0].end.y(), golfWaste.y());
  // Golf's flight takes the pile view's own duration, where Pyramid Golf's took the autoplay speed
  // from the preferences.
  EXPECT_DOUBLE_EQ(golf->flights[0].duration, CardPileView::duration());
}

// Giza through real mouse events on the real pile views: the deal of a
// numbered game worked out from the shuffled deck, pairs between the pyramid
// and the reserve piles made by dragging, covered cards refused, Kings
// removed by a click, the smart drag's order, undo.
#include <QAction>

#include "settings/Preferences.h"
#include "tests/pyramid/PyramidFixture.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"

using namespace pyramidtest;

namespace {

// Plays Giza in an opened game window and compares the piles, written as text, with what each rule
// should leave. A pile's text runs from bottom to top, so the last code is the only card of a
// reserve pile that may move. The deal test derives its expected text from the game number, while
// the other tests start from small tables of their own. Move counts are checked beside the piles,
// because a refused action must leave both alone.
class GizaTest : public PyramidTest {};

// Joins the cards at the given deck positions in the order listed, which must be bottom to top to
// match a pile's text. Positions are zero-based and not range checked.
std::string faceUp(const std::vector<std::string>& order, std::initializer_list<std::size_t> indexes) {
  std::string text;
  for (std::size_t i : indexes) text += (text.empty() ? "" : " ") + order[i];
  return text;
}

}  // namespace

TEST_F(GizaTest, TheDealOfANumberedGameCardForCard) {
  auto* game = openGame<Giza>();
  ASSERT_NE(game, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      // Drops the flights recorded for the first deal, so that the 52 counted after the loop
      // belong to the second deal alone.
      game->flights.clear();
      newGameWithSeed(game, 11);
    }
    const std::vector<std::string> order = dealOrder(game->gameNumber);
    std::string pyramid;
    // The first 28 cards of the deck fill the pyramid in slot order, from the apex at slot 0 to
    // the end of the bottom row at slot 27.
    for (std::size_t i = 0; i < 28; ++i) pyramid += (i ? " " : "") + order[i];
    EXPECT_EQ(describe(game, "pyramid"), pyramid);
    // Three layers across the eight piles: the 29th card at the bottom of
    // pile 1, the 52nd on top of pile 8.
    for (std::size_t p = 0; p < 8; ++p) {
      // Each pile takes every eighth card after the pyramid: pile 1 holds positions 28, 36 and 44,
      // and pile 8 holds 35, 43 and 51.
      EXPECT_EQ(describe(game, "t" + std::to_string(p + 1)), faceUp(order, {28 + p, 36 + p, 44 + p})) << p;
    }
    EXPECT_EQ(describe(game, "stock"), "");
    EXPECT_EQ(describe(game, "discard"), "");
    // Dealing is not a move in Giza, so a new game has nothing to undo.
    EXPECT_EQ(game->moveCount, 0);
    EXPECT_FALSE(game->undoButton->isEnabled());
    EXPECT_TRUE(game->redealButton->isEnabled());
    expectWholeDeck(game);
  }
  // 28 pyramid flights and 24 dealt cards, all from the stock.
  ASSERT_EQ(game->flights.size(), 52u);
  const QRectF stock = game->stockPile->frame();
  for (const Flight& f : game->flights) {
    EXPECT_GE(f.start.x(), stock.x());
    EXPECT_LE(f.start.x(), stock.x() + stock.width());
  }
  // Indexes 27 and 28 are the last pyramid card and the first reserve card. Checking both sides of
  // that border pins the order of the deal as well as the two speeds.
  EXPECT_DOUBLE_EQ(game->flights[27].duration, prefs->getAutoplaySpeed());
  EXPECT_DOUBLE_EQ(game->flights[28].duration, _dealDuration);
}

TEST_F(GizaTest, MovesThroughTheMouse) {
  auto* game = openGame<Giza>();
  ASSERT_NE(game, nullptr);
  // A row gives a starting table, a mouse action and the piles expected afterwards. An accepted
  // move ends in 1 and the number of cards it discards, 1 for a King and 2 for a pair; a refused
  // one lists no piles and ends in 0, 0. The dragged card reaches the discard pile before its
  // partner. Slot 16 is covered by slots 22 and 23, which is why 7H cannot take 6S although they
  // add up to thirteen.
  const std::vector<MoveCase> cases = {
      {"a King on a reserve pile goes by a click",
       {{"t3", "4C 9D KH"}},
       clickOn("t3", "KH"),
       {{"t3", "4C 9D"}, {"discard", "KH"}}, 1, 1},
      {"a King under a reserve pile's top stays",
       {{"t3", "4C KH 9D"}},
       clickOn("t3", "KH"),
       {}, 0, 0},
      {"an uncovered King of the pyramid goes by a click",
       {{"pyramid", pyramidSlots({{27, "KS"}})}},
       clickOn("pyramid", "KS"),
       {{"pyramid", pyramidSlots({})}, {"discard", "KS"}}, 1, 1},
      {"a Five on pile 2 onto an Eight on pile 5",
       {{"t2", "JC 5H"}, {"t5", "2D 8S"}},
       dragOf("t2", "5H", "t5", "8S"),
       {{"t2", "JC"}, {"t5", "2D"}, {"discard", "5H 8S"}}, 1, 2},
      {"a reserve card on its own pile",
       {{"t2", "8S 5H"}},
       dragOf("t2", "5H", "t2", "8S"),
       {}, 0, 0},
      {"a card under a reserve pile's top is not lifted",
       {{"t2", "5H JC"}, {"t5", "8S"}},
       dragOf("t2", "5H", "t5", "8S"),
       {}, 0, 0},
      {"a pyramid Jack dropped on a reserve Two",
       {{"pyramid", pyramidSlots({{23, "JD"}})}, {"t7", "2C"}},
       dragOf("pyramid", "JD", "t7", "2C"),
       {{"pyramid", pyramidSlots({})}, {"t7", ""}, {"discard", "JD 2C"}}, 1, 2},
      {"a reserve Two dropped on a pyramid Jack",
       {{"pyramid", pyramidSlots({{23, "JD"}})}, {"t7", "2C"}},
       dragOf("t7", "2C", "pyramid", "JD"),
       {{"pyramid", pyramidSlots({})}, {"t7", ""}, {"discard", "2C JD"}}, 1, 2},
      {"a bottom card onto the card it covers",
       {{"pyramid", pyramidSlots({{16, "6S"}, {23, "7H"}})}},
       dragOf("pyramid", "7H", "pyramid", "6S"),
       {}, 0, 0},
      {"two pyramid cards of the bottom row",
       {{"pyramid", pyramidSlots({{16, "6S"}, {22, "3H"}, {27, "7H"}, {25, "TD"}})}},
       dragOf("pyramid", "TD", "pyramid", "3H"),
       {{"pyramid", pyramidSlots({{16, "6S"}, {27, "7H"}})}, {"discard", "TD 3H"}}, 1, 2},
      {"a pair that does not add up to thirteen",
       {{"t1", "5H"}, {"t2", "9C"}},
       dragOf("t1", "5H", "t2", "9C"),
       {}, 0, 0},
      {"a card dropped on the discard pile",
       {{"t1", "QH"}, {"discard", "AS"}},
       dragOf("t1", "QH", "discard", ""),
       {}, 0, 0},
  };
  for (const MoveCase& c : cases) playMoveCase(game, c);
  // The stock and the space bar do nothing.
  arrange(game, {{"t1", "QH"}});
  const Table table = describeAll(game);
  click(game, "stock");
  press(game, " ");
  EXPECT_EQ(describeAll(game), table);
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(GizaTest, SmartDraggingPrefersThePyramidThenTheFullestLowestPile) {
  prefs->setSmartDragging(true);
  auto* game = openGame<Giza>();
  ASSERT_NE(game, nullptr);
  // The discard text shows which partner the game picked for the dragged Queen.
  struct Case {
    const char* name;
    Table table;
    const char* discard;
  };
  // A Queen counts twelve, so each possible partner is an Ace and only its place can decide. In
  // the second row AH wins from t3, the pile of three, although t1 and t2 come earlier.
  const std::vector<Case> cases = {
      {"the pyramid's highest slot first",
       {{"pyramid", pyramidSlots({{21, "AH"}, {24, "AD"}})}, {"t1", "2C 3C AC"}, {"t4", "QS"}}, "QS AD"},
      {"a pile of three before one of two or one",
       {{"t1", "AC"}, {"t2", "2C AD"}, {"t3", "2D 3D AH"}, {"t4", "QS"}}, "QS AH"},
      {"a pile of two before a last card",
       {{"t1", "AC"}, {"t2", "2C AD"}, {"t4", "QS"}}, "QS AD"},
      {"the lowest pile among equals",
       {{"t2", "2D AC"}, {"t6", "2C AD"}, {"t4", "QS"}}, "QS AC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrange(game, c.table);
    dragAway(game, "t4", "QS");
    EXPECT_EQ(describe(game, "discard"), c.discard);
    EXPECT_EQ(game->moveCount, 1);
    expectWholeDeck(game);
  }
}

TEST_F(GizaTest, UndoingPairsPutsCardsBackIntoTheirSlotsAndPiles) {
  auto* game = openGame<Giza>();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"pyramid", pyramidSlots({{21, "4C"}, {22, "9H"}, {15, "KC"}, {26, "QD"}})},
                 {"t1", "AS"}, {"t2", "8D 5S"}});
  // Taken after arranging, so the undo is compared with the whole table and not just the piles
  // named above.
  const Table start = describeAll(game);
  dragOnto(game, "pyramid", "4C", "pyramid", "9H");
  // KC in slot 15 lies under slots 21 and 22, so it can be clicked only after 4C and 9H have gone.
  click(game, "pyramid", "KC");
  dragOnto(game, "t1", "AS", "pyramid", "QD");
  // Eight and five make thirteen, but both cards lie on one pile, so nothing moves and the count
  // stays at 3.
  dragOnto(game, "t2", "5S", "t2", "8D");
  EXPECT_EQ(describe(game, "discard"), "4C 9H KC AS QD");
  EXPECT_EQ(game->moveCount, 3);
  EXPECT_EQ(undoAll(game), 3);
  EXPECT_EQ(describeAll(game), start);
  EXPECT_EQ(game->moveCount, 0);
}

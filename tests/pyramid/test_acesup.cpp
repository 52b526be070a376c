// Aces Up through real mouse events on the real pile views: the deal of a
// numbered game worked out from the shuffled deck, discards by a click, drags
// onto empty piles only, the stock's four cards and their undo, the stock's
// end.
#include <QAction>
#include <QLabel>

#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "tests/pyramid/PyramidFixture.h"
#include "views/CardPileView.h"

using namespace pyramidtest;

namespace {

class AcesUpTest : public PyramidTest {};

// Lower case is how the tests write a card lying face down. The code comes by value, so the
// caller's string stays as it was.
std::string faceDown(std::string code) {
  for (char& c : code) c = static_cast<char>(std::tolower(c));
  return code;
}

}  // namespace

// Checks the first deal of a new window and then one with a chosen seed. The first four cards of
// the deal order lie on t1 to t4 and the fifth is on top of the stock, which keeps 52 - 4 = 48
// cards.
TEST_F(AcesUpTest, TheDealOfANumberedGameCardForCard) {
  auto* game = openGame<AcesUp>();
  ASSERT_NE(game, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      // Drops the flights recorded so far, so the four expected at the end belong to the second
      // deal alone.
      game->flights.clear();
      newGameWithSeed(game, 4);
    }
    const std::vector<std::string> order = dealOrder(game->gameNumber);
    for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(describe(game, "t" + std::to_string(p + 1)), order[p]);
    EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 48);
    EXPECT_EQ(gametest::code(game->stockPile->cardPile()->topCard()), faceDown(order[4]));
    EXPECT_EQ(game->stockField->text(), "Stock: 48");
    EXPECT_EQ(game->moveCount, 0);
    EXPECT_EQ(game->stockPile->getXOffset(), 0.5f);
    expectWholeDeck(game);
  }
  EXPECT_EQ(game->flights.size(), 4u);
}

TEST_F(AcesUpTest, MovesThroughTheMouse) {
  auto* game = openGame<AcesUp>();
  ASSERT_NE(game, nullptr);
  // Each case gives a table, one mouse action and the piles expected to differ afterwards; an
  // empty list stands for an action the game refuses. A pile's last code is its top card: the
  // stock "7s 2c 9h jd" deals JD to t1 first and 7S to t4 last.
  const std::vector<MoveCase> cases = {
      {"a lower card of a suit showing higher", {{"t1", "5H"}, {"t2", "2C"}, {"t3", "9H"}, {"t4", "3D"}},
       clickOn("t1", "5H"), {{"t1", ""}, {"discard", "5H"}}, 1, 1},
      {"the highest card showing of its suit", {{"t1", "5H"}, {"t2", "2C"}, {"t3", "9H"}, {"t4", "3D"}},
       clickOn("t3", "9H"), {}, 0, 0},
      {"any card below the Ace of its suit", {{"t1", "KH"}, {"t2", "AH"}, {"t3", "9S"}, {"t4", "3D"}},
       clickOn("t1", "KH"), {{"t1", ""}, {"discard", "KH"}}, 1, 1},
      {"an Ace never", {{"t1", "AS"}, {"t2", "AH"}, {"t3", "KS"}, {"t4", "3D"}}, clickOn("t1", "AS"), {}, 0, 0},
      {"a card under a pile's top", {{"t1", "5H 2C"}, {"t3", "9H"}}, clickOn("t1", "5H"), {}, 0, 0},
      {"a higher card of another suit does not count", {{"t1", "5H"}, {"t2", "9S"}}, clickOn("t1", "5H"), {}, 0, 0},
      {"a top card dragged onto an empty pile", {{"t1", "4C 5H"}, {"t3", "9S"}}, dragOf("t1", "5H", "t2", ""),
       {{"t1", "4C"}, {"t2", "5H"}}, 1, 1},
      {"a pile with cards takes no drop", {{"t1", "4C 5H"}, {"t2", "6S"}}, dragOf("t1", "5H", "t2", "6S"), {}, 0, 0},
      {"the press that would lift a card discards it", {{"t1", "4C 5H"}, {"t2", "6H"}}, dragOf("t1", "5H", "t3", ""),
       {{"t1", "4C"}, {"discard", "5H"}}, 1, 1},
      {"a card under the top is not dragged", {{"t1", "4C 5H"}}, dragOf("t1", "4C", "t2", ""), {}, 0, 0},
      {"nothing is dropped on the discard pile", {{"t1", "4C 5H"}, {"discard", "2H"}}, dragOf("t1", "5H", "discard", ""),
       {}, 0, 0},
      {"the stock deals one card onto each pile", {{"t1", "4C"}, {"t2", "8D"}, {"stock", "7s 2c 9h jd"}},
       clickOn("stock", ""), {{"t1", "4C JD"}, {"t2", "8D 9H"}, {"t3", "2C"}, {"t4", "7S"}, {"stock", "*"}}, 1, 4},
  };
  for (const MoveCase& c : cases) playMoveCase(game, c);
}

// The 48 cards left after the deal go out four at a time, so twelve turns empty the stock.
TEST_F(AcesUpTest, TheStockRunsOutAfterTwelveClicks) {
  auto* game = openGame<AcesUp>();
  ASSERT_NE(game, nullptr);
  // Even turns use the space bar and odd ones the mouse, so both ways of dealing are tried six
  // times each.
  for (int i = 0; i < 12; ++i) (i % 2 ? click(game, "stock") : press(game, " "));
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 0);
  EXPECT_EQ(game->stockField->text(), "Stock: 0");
  EXPECT_EQ(game->moveCount, 12);
  // Taken with the stock empty, to show that neither a click nor the space bar changes the table
  // or counts as a move after that.
  const Table table = describeAll(game);
  click(game, "stock");
  press(game, " ");
  EXPECT_EQ(describeAll(game), table);
  EXPECT_EQ(game->moveCount, 12);
  // Each undo takes back four cards in the order they came, face down.
  game->undoButton->trigger();
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 4);
  EXPECT_EQ(game->moveCount, 11);
  // One of the twelve deals was undone above, so eleven are left. Afterwards the table must be the
  // first deal again, with the stock in its old order and face down.
  EXPECT_EQ(undoAll(game), 11);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 48);
  const std::vector<std::string> order = dealOrder(game->gameNumber);
  for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(describe(game, "t" + std::to_string(p + 1)), order[p]);
  for (const CardPtr& card : game->stockPile->cardPile()->cards()) EXPECT_FALSE(card->faceUp());
  EXPECT_EQ(gametest::code(game->stockPile->cardPile()->topCard()),
            faceDown(order[4]));
}

// With cards on t1 and t3, both t2 and t4 are empty; the 5H must go to t2, the one further left.
TEST_F(AcesUpTest, SmartDraggingPresetsTheLeftmostEmptyPile) {
  // Set before the game is opened, so the window starts with the preference in force.
  prefs->setSmartDragging(true);
  auto* game = openGame<AcesUp>();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"t1", "3S"}, {"t3", "4C 5H"}}, "discard");
  dragAway(game, "t3", "5H");
  EXPECT_EQ(describe(game, "t2"), "5H");
  EXPECT_EQ(describe(game, "t3"), "4C");
  EXPECT_EQ(game->moveCount, 1);
}

// The Vegas figure is the record's takings (five a card for each card of
// a deal, less the stake of 48 a deal) plus this deal's five a discarded
// card less its stake. Worked numbers: a fresh record; then two deals won
// and three lost at an average of 20 cards: 2 x (240 - 48) + 3 x (100 - 48)
// = 540.
TEST_F(AcesUpTest, VegasScoring) {
  prefs->setVegasScoring(true);
  struct Case {
    int won, attempted;
    double average;
    const char* before;
    const char* afterOneDiscard;
  };
  // The stake of the open deal comes off the record's takings: 0 - 48 = -48 and 540 - 48 = 492.
  // One discard then adds five, giving -43 and 497.
  for (const Case& c : {Case{0, 0, 0.0, "Score: $-48", "Score: $-43"}, Case{2, 5, 20.0, "Score: $492", "Score: $497"}}) {
    SCOPED_TRACE(c.before);
    {
      // The record is written before the game opens, so the opening game finds these figures.
      OpenIniFile(host->iniPath.constData());
      WriteInt("Aces Up", "GamesWon", c.won);
      WriteInt("Aces Up", "GamesAttempted", c.attempted);
      WriteDouble("Aces Up", "AvgScore", c.average);
      WriteIniFile(host->iniPath.constData());
      CloseIniFile();
    }
    auto* game = openGame<AcesUp>();
    ASSERT_NE(game, nullptr);
    // The 9H showing on t3 is what lets the 5H be discarded by the click below.
    arrange(game, {{"t1", "5H"}, {"t3", "9H"}}, "stock");
    // Has the score worked out again for the arranged table before the field is read.
    game->score(false);
    EXPECT_EQ(game->scoreField->text(), c.before);
    click(game, "t1", "5H");
    EXPECT_EQ(game->scoreField->text(), c.afterOneDiscard);
    // Closes this game before the next case writes its own record.
    closeGame(game);
  }
}

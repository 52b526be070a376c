// The moves of the Scorpion family, made with real mouse events on the real
// pile views and each undone back to where it started: runs dragged in any
// order, the suit rule, Kings to spaces, face-down cards turned up, the stock
// click and its undo, the space key, clicks that do nothing, smart dragging,
// Simple Simon's rules; and the score.
#include <QAction>
#include <QLabel>

#include "games/spider/DoubleScorpion.h"
#include "games/spider/Scorpion.h"
#include "games/spider/Scorpion2.h"
#include "games/spider/SimpleSimon.h"
#include "settings/Preferences.h"
#include "tests/spider/ScorpionFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace scorpiontest;
using gametest::Layout;

namespace {

// One drag: the table before, the card pressed and the pile it is let go
// over; when it lands, the two piles afterwards (a refused drag changes
// nothing).
struct DragCase {
  const char* what;
  Layout table;
  const char* from;
  const char* card;
  const char* to;
  bool lands;
  const char* fromAfter;
  const char* toAfter;
};

class ScorpionMoves : public ScorpionTest {
 protected:
  void runCases(GameWindowController* game, const std::vector<DragCase>& cases) {
    ASSERT_NE(game, nullptr);
    for (const DragCase& c : cases) {
      SCOPED_TRACE(c.what);
      gametest::arrange(game, c.table, spare);
      const Layout before = gametest::describeTable(game);
      dragCard(game, c.from, c.card, c.to);
      EXPECT_FALSE(InputState::isDragging());
      if (c.lands) {
        EXPECT_EQ(gametest::describe(gametest::view(game, c.from)), c.fromAfter);
        EXPECT_EQ(gametest::describe(gametest::view(game, c.to)), c.toAfter);
        EXPECT_EQ(game->moveCount, 1);
        ASSERT_TRUE(game->undoList->canUndo());
        // One undo takes the move back, with the turn it caused.
        game->undoButton->trigger();
        EXPECT_FALSE(game->undoList->canUndo());
      } else {
        EXPECT_FALSE(game->undoList->canUndo());
      }
      EXPECT_EQ(gametest::describeTable(game), before);
      EXPECT_EQ(game->moveCount, 0);
    }
  }
  // The cards of the game that lie on no pile of the arranged tables.
  std::vector<CardPtr> spare;
};

// Scorpion's rules, the same in all three games that keep them.
const std::vector<DragCase> kScorpionCases = {
    {"a face-up card in mid-pile moves with everything on it, in order or not",
     {{"t1", "kc 9H 2D QS"}, {"t2", "TH"}}, "t1", "9H", "t2", true, "KC", "TH 9H 2D QS"},
    {"the top card alone onto its suit one rank higher",
     {{"t1", "5c 4d 3H"}, {"t2", "4H"}}, "t1", "3H", "t2", true, "5c 4D", "4H 3H"},
    {"not onto the other suit of its colour", {{"t1", "9H"}, {"t2", "TD"}}, "t1", "9H", "t2", false, "", ""},
    {"not onto a card two ranks higher", {{"t1", "9H"}, {"t2", "JH"}}, "t1", "9H", "t2", false, "", ""},
    {"not onto a card one rank lower", {{"t1", "9H"}, {"t2", "8H"}}, "t1", "9H", "t2", false, "", ""},
    {"a Queen of Hearts not onto the King of Spades", {{"t1", "QH"}, {"t2", "KS"}}, "t1", "QH", "t2", false, "", ""},
    {"a Queen of Hearts onto the King of Hearts", {{"t1", "QH"}, {"t3", "KH"}}, "t1", "QH", "t3", true, "", "KH QH"},
    {"a King with the cards on it fills a space",
     {{"t1", "5c KH 3S 7D"}}, "t1", "KH", "t2", true, "5C", "KH 3S 7D"},
    {"no other card fills a space", {{"t1", "5c QH 3S"}}, "t1", "QH", "t2", false, "", ""},
    {"a face-down King starts no drag, not even to a space", {{"t1", "kc 9H"}}, "t1", "kc", "t2", false, "", ""},
    {"a drop on its own pile does nothing", {{"t1", "TH 9H"}}, "t1", "9H", "t1", false, "", ""},
    {"nor from the seventh pile onto a card two ranks higher",
     {{"t7", "8s 7S 6D"}, {"t1", "8D"}}, "t7", "6D", "t1", false, "", ""},
    {"the seventh pile gives like the first", {{"t7", "8c 7S 6D"}, {"t1", "8S"}}, "t7", "7S", "t1", true, "8C",
     "8S 7S 6D"},
};

const std::vector<DragCase> kSimonCases = {
    {"a Five of Hearts onto the Six of Spades", {{"t1", "5H"}, {"t2", "6S"}}, "t1", "5H", "t2", true, "", "6S 5H"},
    {"a group of mixed suits is not picked up", {{"t1", "6S 5H"}, {"t2", "7D"}}, "t1", "6S", "t2", false, "", ""},
    {"but its top card is", {{"t1", "6S 5H"}, {"t2", "6D"}}, "t1", "5H", "t2", true, "6S", "6D 5H"},
    {"a group of one suit in order moves onto any suit one rank higher",
     {{"t1", "9C 6S 5S 4S"}, {"t2", "7H"}}, "t1", "6S", "t2", true, "9C", "7H 6S 5S 4S"},
    {"a group out of order is not picked up", {{"t1", "6S 4S"}, {"t2", "7S"}}, "t1", "6S", "t2", false, "", ""},
    {"a space takes any single card", {{"t1", "9C 3D"}}, "t1", "3D", "t4", true, "9C", "3D"},
    {"a space takes any one-suit group", {{"t1", "9C 6S 5S"}}, "t1", "6S", "t10", true, "9C", "6S 5S"},
    {"not onto a card two ranks higher", {{"t1", "5H"}, {"t2", "7H"}}, "t1", "5H", "t2", false, "", ""},
    {"not onto a card of the same rank", {{"t1", "5H"}, {"t2", "5S"}}, "t1", "5H", "t2", false, "", ""},
};

}  // namespace

TEST_F(ScorpionMoves, ScorpionDrags) { runCases(open<Scorpion>(), kScorpionCases); }

TEST_F(ScorpionMoves, ScorpionIIDrags) { runCases(open<Scorpion2>(), kScorpionCases); }

TEST_F(ScorpionMoves, DoubleScorpionDragsOverTenPilesAndTwoDecks) {
  auto* game = open<DoubleScorpion>();
  runCases(game, kScorpionCases);
  runCases(game, {
                     {"either Five of Hearts takes a Four of Hearts",
                      {{"t1", "4H"}, {"t3", "5H"}, {"t10", "5H"}}, "t1", "4H", "t10", true, "", "5H 4H"},
                     {"the tenth pile gives a King to a space", {{"t10", "4d KH"}}, "t10", "KH", "t6", true, "4D", "KH"},
                 });
}

TEST_F(ScorpionMoves, SimpleSimonDrags) {
  auto* game = open<SimpleSimon>();
  runCases(game, kSimonCases);
  // No card is turned after a drop, not even one lying face down.
  gametest::arrange(game, {{"t1", "8c 5H"}, {"t2", "6S"}}, spare);
  dragCard(game, "t1", "5H", "t2");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "8c");
  EXPECT_EQ(game->undoList->undoIndex(), 1);
}

TEST_F(ScorpionMoves, SmartDraggingPresetsTheLeftmostFittingPile) {
  prefs->setSmartDragging(true);
  auto* game = open<DoubleScorpion>();
  ASSERT_NE(game, nullptr);
  // The Four of Hearts let go off every pile goes onto the leftmost Five of
  // Hearts; a King to the leftmost space.
  gametest::arrange(game, {{"t1", "4H"}, {"t2", "5D"}, {"t4", "5H"}, {"t7", "5H"}, {"t8", "KC"}}, spare);
  dragToNowhere(game->tableau[0], cardNamed(game->tableau[0], "4H"));
  EXPECT_EQ(gametest::describe(game->tableau[3]), "5H 4H");
  dragToNowhere(game->tableau[7], cardNamed(game->tableau[7], "KC"));
  EXPECT_EQ(gametest::describe(game->tableau[0]), "KC");
  // Let go over a pile that does not take it, the card still goes to the
  // preset pile.
  gametest::arrange(game, {{"t1", "9S"}, {"t2", "5D"}, {"t5", "TS"}}, spare);
  dragCard(game, "t1", "9S", "t2");
  EXPECT_EQ(gametest::describe(game->tableau[4]), "TS 9S");
  EXPECT_EQ(game->moveCount, 1);

  // Simple Simon: the same suit first, then any suit, then a space.
  auto* simon = open<SimpleSimon>();
  ASSERT_NE(simon, nullptr);
  std::vector<CardPtr> simonSpare;
  gametest::arrange(simon, {{"t1", "5H"}, {"t2", "6S"}, {"t3", "6H"}}, simonSpare);
  dragToNowhere(simon->tableau[0], cardNamed(simon->tableau[0], "5H"));
  EXPECT_EQ(gametest::describe(simon->tableau[2]), "6H 5H");
  gametest::arrange(simon, {{"t1", "5H"}, {"t2", "7S"}, {"t3", "6C"}}, simonSpare);
  dragToNowhere(simon->tableau[0], cardNamed(simon->tableau[0], "5H"));
  EXPECT_EQ(gametest::describe(simon->tableau[2]), "6C 5H");
  gametest::arrange(simon, {{"t1", "8D 5H"}, {"t2", "7S"}}, simonSpare);
  dragToNowhere(simon->tableau[0], cardNamed(simon->tableau[0], "5H"));
  EXPECT_EQ(gametest::describe(simon->tableau[2]), "5H");
}

TEST_F(ScorpionMoves, TheStockDealsItsThreeCardsAndOneUndoTakesThemBack) {
  auto* game = open<Scorpion>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> spare;
  // Bottom card first: the Two of Hearts is the stock's top card.
  gametest::arrange(game, {{"stock", "4c 9d 2h"}, {"t1", "3H"}, {"t2", "KS"}, {"t3", "5C"}}, spare, true);
  EXPECT_EQ(game->stockPile->toolTip(), "3");
  const Layout before = gametest::describeTable(game);
  const QString scoreBefore = game->scoreField->text();

  click(game->stockPile, game->stockPile->cardPile()->topCard());
  EXPECT_EQ(gametest::describe(game->tableau[0]), "3H 2H");
  EXPECT_EQ(gametest::describe(game->tableau[1]), "KS 9D");
  EXPECT_EQ(gametest::describe(game->tableau[2]), "5C 4C");
  EXPECT_EQ(gametest::describe(game->stockPile), "");
  EXPECT_EQ(game->stockPile->toolTip(), "0");
  EXPECT_EQ(game->moveCount, 1);
  EXPECT_EQ(game->undoList->undoIndex(), 3);
  // The click does not rescore: the new pairs show at the next move.
  EXPECT_EQ(game->scoreField->text(), scoreBefore);
  EXPECT_EQ(game->scoreCount(), 2);

  // An empty stock deals nothing, by a click or by the space key.
  click(game->stockPile);
  press(game, " ");
  EXPECT_EQ(game->moveCount, 1);

  game->undoButton->trigger();
  EXPECT_EQ(gametest::describeTable(game), before);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_EQ(game->stockPile->toolTip(), "3");

  // The space key deals them again, in the same order.
  press(game, " ");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "3H 2H");
  EXPECT_EQ(gametest::describe(game->tableau[2]), "5C 4C");
  EXPECT_EQ(game->moveCount, 1);

  // A drag that starts on the stock is a click on it: no card follows the
  // pointer, the three cards are dealt.
  game->undoButton->trigger();
  dragCard(game->stockPile, game->stockPile->cardPile()->topCard(), game->tableau[5]);
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_EQ(gametest::describe(game->tableau[5]), "");
  EXPECT_EQ(gametest::describe(game->tableau[1]), "KS 9D");
  EXPECT_EQ(game->moveCount, 1);
}

TEST_F(ScorpionMoves, AStockClickThatCompletesTheSuitsWins) {
  auto* game = open<Scorpion>();
  ASSERT_NE(game, nullptr);
  // The three Aces in the stock finish the three leftmost piles.
  gametest::arrange(game,
                    {{"stock", "as ah ad"},
                     {"t1", "KD QD JD TD 9D 8D 7D 6D 5D 4D 3D 2D"},
                     {"t2", "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H"},
                     {"t3", "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S"},
                     {"t4", "KC QC JC TC 9C 8C 7C 6C 5C 4C 3C 2C AC"}},
                    spare, true);
  ASSERT_FALSE(game->isWon);
  click(game->stockPile, game->stockPile->cardPile()->topCard());
  EXPECT_EQ(gametest::code(game->tableau[0]->cardPile()->topCard()), "AD");
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->scoreField->text(), "Score: 52");
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
}

TEST_F(ScorpionMoves, AShortStockIsUndoneWithoutTheMoveBeforeIt) {
  auto* game = open<Scorpion>();
  ASSERT_NE(game, nullptr);
  gametest::arrange(game, {{"stock", "2h"}, {"t1", "TH 9H"}, {"t2", "JH"}}, spare, true);
  const Layout before = gametest::describeTable(game);
  dragCard(game, "t1", "TH", "t2");
  const Layout dropped = gametest::describeTable(game);
  click(game->stockPile, game->stockPile->cardPile()->topCard());
  EXPECT_EQ(gametest::describe(game->tableau[0]), "2H");
  EXPECT_EQ(game->moveCount, 2);
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describeTable(game), dropped);
  EXPECT_EQ(game->moveCount, 1);
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describeTable(game), before);
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(ScorpionMoves, ClicksOnTheTableauAndTheEmptyStocksDoNothing) {
  for (Kind kind : allKinds()) {
    SCOPED_TRACE(infoOf(kind).name);
    GameWindowController* game = openKind(kind);
    ASSERT_NE(game, nullptr);
    const Layout before = gametest::describeTable(game);
    CardPileView* last = game->tableau.back();
    click(last, last->cardPile()->topCard());
    doubleClick(last, last->cardPile()->topCard());
    CardPileView* first = game->tableau.front();
    click(first, first->cardPile()->topCard());
    if (kind == Kind::DoubleScorpion || kind == Kind::SimpleSimon) {
      // Nothing is left in the stock.
      click(game->stockPile);
      press(game, " ");
    }
    EXPECT_EQ(gametest::describeTable(game), before);
    EXPECT_EQ(game->moveCount, 0);
    EXPECT_FALSE(game->undoList->canUndo());
  }
}

TEST_F(ScorpionMoves, BaringAFaceDownCardTurnsItAndOneUndoTurnsItBack) {
  auto* game = open<DoubleScorpion>();
  ASSERT_NE(game, nullptr);
  // A pile as dealt to pile 5: four face-down cards under six face-up ones;
  // all six moved away together turn the uppermost face-down card.
  gametest::arrange(game, {{"t5", "2c 3c 4c 5c 8H 2S 9D 3H AC 6C"}, {"t9", "9H"}}, spare);
  const Layout before = gametest::describeTable(game);
  dragCard(game, "t5", "8H", "t9");
  EXPECT_EQ(gametest::describe(game->tableau[4]), "2c 3c 4c 5C");
  EXPECT_EQ(game->undoList->undoIndex(), 2);
  EXPECT_EQ(game->moveCount, 1);
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describeTable(game), before);
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(ScorpionMoves, TheScoreCountsSuitPairsAndCompletePiles) {
  struct ScoreCase {
    const char* pile;
    int points;
  };
  const std::vector<ScoreCase> cases = {
      {"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS", 13},
      {"KS QS JH", 1},
      {"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S", 11},
      {"KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS 5D", 12},
      {"6S 5H", 0},
      {"6S 5S", 1},
      {"7s 6S 5S", 1},
      {"QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS", 11},
      {"", 0},
  };
  auto* game = open<SimpleSimon>();
  ASSERT_NE(game, nullptr);
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.pile);
    gametest::arrange(game, {{"t3", c.pile}}, spare);
    EXPECT_EQ(game->scoreCount(), c.points);
    EXPECT_EQ(game->scoreField->text(), QStringLiteral("Score: %1").arg(c.points));
  }
  // Piles add up, and Vegas scoring shows the stake's balance.
  gametest::arrange(game, {{"t1", "KS QS"}, {"t2", "6S 5S 4S"}}, spare);
  EXPECT_EQ(game->score(false), 3);
  prefs->setVegasScoring(true);
  game->vegasScore = 10;
  game->score(false);
  EXPECT_EQ(game->scoreField->text(), QStringLiteral("Score: $%1").arg(10 + 5 * 3 - 52));
}

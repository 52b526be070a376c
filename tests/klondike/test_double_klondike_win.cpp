// Whole deals won with the mouse: the solver finds a winnable deal and its
// moves, each move is played with real mouse events on the game's pile views,
// and after every move the game's table must be the one the rules give.
#include <QAction>
#include <QComboBox>
#include <algorithm>

#include "framework/SavedGameFile.h"
#include "games/klondike/AustralianPatience.h"
#include "games/klondike/DoubleKlondike.h"
#include "tests/klondike/DoubleKlondikeFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace doubleklondiketest;

namespace {

// Positions the solver may look at per deal; the deals it wins it mostly wins
// at once, so a deal that needs more is skipped for the next one.
constexpr int kBudget = 20000;

class WinTest : public DblTest {
 protected:
  // Plays the moves from the game's current table, checking the table after
  // each one; foundation moves alternate between double clicks and drags.
  void playAll(Klondike* game, const solver::Options& options, const std::vector<solver::Move>& moves,
               std::size_t first = 0) {
    solver::Model model(options);
    solver::State expected = stateOf(game);
    int homeMoves = 0;
    for (std::size_t i = first; i < moves.size(); ++i) {
      const solver::Move& m = moves[i];
      ASSERT_TRUE(model.isLegal(expected, m)) << "move " << i << " " << m.describe();
      model.play(expected, m);
      const bool home = m.kind == solver::Move::WasteToFoundation || m.kind == solver::Move::TableauToFoundation;
      playMove(game, m, home && (homeMoves++ % 2 == 1));
      ASSERT_EQ(stateOf(game), expected) << "after move " << i << " " << m.describe() << "\n"
                                         << stateOf(game).describe() << "expected:\n"
                                         << expected.describe();
    }
  }

  void winDoubleKlondike(int draw, const char* variant, const char* otherVariant) {
    auto* game = open<DoubleKlondike>();
    ASSERT_NE(game, nullptr);
    chooseDraw(game, draw);
    ASSERT_EQ(game->numDraw, draw);

    const solver::Options options{solver::Rules::Klondike, draw, draw == 1 ? 1 : -1};
    const std::vector<solver::Move> moves = findWinnableDeal(game, options, 30, kBudget);
    ASSERT_FALSE(moves.empty()) << "no winnable deal found";
    playAll(game, options, moves);
    EXPECT_EQ(game->moveCount, static_cast<int>(moves.size())) << "every move counts once";
    expectWonAndRecorded(game, "Double Klondike", variant);
    EXPECT_FALSE(hasSection(otherVariant));
    EXPECT_FALSE(hasSection("Klondike"));
  }

  void expectWonAndRecorded(Klondike* game, const char* section, const char* variant) {
    EXPECT_TRUE(game->isWon);
    EXPECT_EQ(game->totalCount, game->winningScore);
    EXPECT_FALSE(game->redealButton->isEnabled());
    EXPECT_FALSE(game->undoList->canUndo());
    EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
    EXPECT_FALSE(SavedGameFile::exists(game->gameName));
    StatsRecord record = stats(section);
    EXPECT_EQ(record.gamesAttempted, 1);
    EXPECT_EQ(record.gamesWon, 1);
    if (variant) {
      StatsRecord v = stats(variant);
      EXPECT_EQ(v.gamesAttempted, 1);
      EXPECT_EQ(v.gamesWon, 1);
    }
  }
};

TEST_F(WinTest, DoubleKlondikeDrawThreeDealIsWonWithTheMouse) {
  winDoubleKlondike(3, "DblKlondikeDrawThree", "DblKlondikeDrawOne");
}

// Draw one allows a single recycle; the deal is won within it.
TEST_F(WinTest, DoubleKlondikeDrawOneDealIsWonWithTheMouse) {
  winDoubleKlondike(1, "DblKlondikeDrawOne", "DblKlondikeDrawThree");
}

TEST_F(WinTest, AustralianPatienceDealIsWonWithTheMouseAndRecordsNoKlondikeSection) {
  auto* game = open<AustralianPatience>();
  ASSERT_NE(game, nullptr);
  const solver::Options options{solver::Rules::Australian, 1, 0};
  // From the first deal the solver wins quickly (the nine before it each use
  // the whole budget to give up).
  const std::vector<solver::Move> moves = findWinnableDeal(game, options, 30, kBudget, 10);
  ASSERT_FALSE(moves.empty()) << "no winnable deal found";
  playAll(game, options, moves);
  EXPECT_EQ(game->moveCount, static_cast<int>(moves.size()));
  expectWonAndRecorded(game, "Australian Patience", nullptr);
  for (const char* section : {"Klondike", "KlondikeDrawOne", "KlondikeDrawThree"}) EXPECT_FALSE(hasSection(section)) << section;
}

// A deal half played, closed (saved with both decks), reopened and won.
TEST_F(WinTest, DoubleKlondikeResumedHalfwayIsWonWithItsRecycleCount) {
  auto* game = open<DoubleKlondike>();
  ASSERT_NE(game, nullptr);
  const solver::Options options{solver::Rules::Klondike, 3, -1};
  const std::vector<solver::Move> moves = findWinnableDeal(game, options, 30, kBudget);
  ASSERT_FALSE(moves.empty());
  // Up to just after the first recycle, and some way beyond.
  std::size_t half = moves.size() / 2;
  {
    solver::Model model(options);
    solver::State s = stateOf(game);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      model.play(s, moves[i]);
      if (s.passes > 0) {
        half = std::max(half, i + 1);
        break;
      }
    }
  }
  std::vector<solver::Move> firstHalf(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(half));
  playAll(game, options, firstHalf);
  const std::vector<std::string> table = snapshot(game);
  const solver::State state = stateOf(game);
  const int passes = game->passCount;
  const int movesMade = game->moveCount;
  const int entries = game->undoList->entryCount();
  const int number = game->gameNumber;
  ASSERT_GT(passes, 0);
  closeGame(game);
  ASSERT_TRUE(SavedGameFile::exists("Double Klondike"));

  auto* resumed = open<DoubleKlondike>();
  ASSERT_NE(resumed, nullptr);
  EXPECT_EQ(snapshot(resumed), table) << "every one of the 104 cards where it lay";
  EXPECT_EQ(resumed->passCount, passes);
  EXPECT_TRUE(resumed->stockHasBeenClicked);
  EXPECT_FALSE(resumed->drawButton->isEnabled());
  EXPECT_EQ(resumed->moveCount, movesMade);
  EXPECT_EQ(resumed->gameNumber, number);
  EXPECT_EQ(resumed->undoList->entryCount(), entries);
  EXPECT_TRUE(resumed->undoButton->isEnabled());
  EXPECT_EQ(resumed->stockPile->getXOffset(), 0.5f);
  EXPECT_EQ(stateOf(resumed), state);
  playAll(resumed, options, moves, half);
  expectWonAndRecorded(resumed, "Double Klondike", "DblKlondikeDrawThree");
}

}  // namespace

// Wins: a one-suit deal won by the mouse with the moves the solver finds, and
// two- and four-suit games played to their end from near the end; the
// statistics sections of each difficulty, no saved game left, the win
// animation started.
#include <QAction>

#include "framework/SavedGameFile.h"
#include "tests/spider/SpiderFixture.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

namespace spidertest {
namespace {

// Brings Spider games of one, two and four suits to a win with the mouse and checks what a win
// leaves behind. The one-suit test looks for a deal the solver can win and replays its moves,
// comparing the window with the rules model after each. The other two lay out a table one drag
// away from the end. All of them finish in expectWon(), which counts on exactly one game having
// been won since the statistics were empty, and on the window still being open.
class SpiderWin : public SpiderTest {
 protected:
  void expectWon(Spider* game, const char* section) {
    EXPECT_TRUE(game->isWon);
    // Eight runs of 13 cards are home: 8 x 13 = 104.
    EXPECT_EQ(game->totalCount, 104);
    EXPECT_EQ(stats("Spider").gamesWon, 1);
    EXPECT_EQ(stats("Spider").gamesAttempted, 1);
    EXPECT_EQ(stats(section).gamesWon, 1) << section;
    EXPECT_FALSE(SavedGameFile::exists("Spider")) << "no saved game left";
    EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
    EXPECT_FALSE(game->undoList->canUndo());
    EXPECT_FALSE(game->redealButton->isEnabled());
    // A second win test records nothing more.
    game->checkForWin();
    EXPECT_EQ(stats("Spider").gamesWon, 1);
    game->statsButton->trigger();
    ASSERT_FALSE(host->statsSections.isEmpty());
    EXPECT_EQ(host->statsSections.last().toStdString(), section);
  }
};

TEST_F(SpiderWin, AOneSuitDealWonByTheMouse) {
  setOptions(0, 0, true);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  SpiderRules rules(true);
  std::vector<SMove> moves;
  unsigned seed = 0;
  // The condition looks at `moves` before another seed is dealt, so the window still shows the
  // deal that the moves belong to.
  for (unsigned s = 1; s <= 30 && moves.empty(); ++s) {
    newGameWithSeed(game, s);
    gametest::Solver<SpiderRules> solver(rules, 20000);
    gametest::SearchResult result;
    moves = solver.solve(stateOf(game), &result);
    if (result.solved) seed = s;
  }
  ASSERT_FALSE(moves.empty()) << "no winnable one-suit deal found";
  EXPECT_GT(moves.size(), 60u) << "a whole deal: every stock deal and every run";
  // Adds the seed to every failure reported below, so that the deal can be played again.
  SCOPED_TRACE(seed);
  // From here on this state is advanced by the rules alone and never read back from the window, so
  // a difference is reported at the move where it first appears.
  SState expected = stateOf(game);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    // The solver's last move has to be the winning one. An earlier win would leave moves that
    // cannot be played.
    ASSERT_FALSE(game->isWon) << "won before the last move";
    playMove(game, moves[i]);
    expected = rules.apply(expected, moves[i]);
    const SState now = stateOf(game);
    ASSERT_EQ(now.tableau, expected.tableau) << "move " << i;
    ASSERT_EQ(now.foundations, expected.foundations) << "move " << i;
  }
  expectWon(game, "SpiderEasy");
  closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists("Spider")) << "a won game is not saved on closing";
}

TEST_F(SpiderWin, ATwoSuitGameEndsByAutoplayAfterTheLastDrop) {
  setOptions(1, 0, true);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  const char* spades = "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS";
  const char* hearts = "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH";
  // Seven full foundations, 12 hearts on t1 and the ace on t2 make 91 + 12 + 1 = 104 cards. f8 is
  // not named and so stays empty.
  arrange(game, {{"t1", "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H"}, {"t2", "AH"}, {"f1", spades}, {"f2", spades},
                 {"f3", spades}, {"f4", spades}, {"f5", hearts}, {"f6", hearts}, {"f7", hearts}});
  // With this on, the run completed on t1 goes home to f8 without a drag of its own.
  game->autoPlay = true;
  // Counted as a game of more than the confirmation count.
  game->moveCount = 20;
  dragRun(game->tableau[1], "AH", game->tableau[0]);
  EXPECT_EQ(gametest::describe(game->foundation[7]), hearts);
  expectWon(game, "SpiderMedium");
}

TEST_F(SpiderWin, AFourSuitGameEndsWithTheLastRunDraggedHome) {
  setOptions(2, 0, true);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  arrange(game, {{"t1", "KC QC JC TC 9C 8C 7C 6C 5C 4C 3C 2C AC"},
                 {"f1", "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS"},
                 {"f2", "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS"},
                 {"f3", "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH"},
                 {"f4", "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH"},
                 {"f5", "KD QD JD TD 9D 8D 7D 6D 5D 4D 3D 2D AD"},
                 {"f6", "KD QD JD TD 9D 8D 7D 6D 5D 4D 3D 2D AD"},
                 {"f7", "KC QC JC TC 9C 8C 7C 6C 5C 4C 3C 2C AC"}});
  game->moveCount = 20;
  // The seven runs already home give 7 x 13 = 91.
  EXPECT_EQ(game->score(false), 91 + 12) << "a complete run counts 12 in the tableau";
  dragRun(game->tableau[0], "KC", game->foundation[7]);
  expectWon(game, "SpiderChallenging");
  // A won game takes no more moves.
  EXPECT_EQ(game->moveCount, 21);
}

}  // namespace
}  // namespace spidertest

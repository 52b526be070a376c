// The smart drag: the target list of a run and its cycle over repeated
// pick-ups, entries that no longer take the run, and the remembered run
// forgotten with every deal.
#include <QAction>

#include "settings/Preferences.h"
#include "tests/spider/SpiderFixture.h"
#include "views/CardPileView.h"

namespace spidertest {
namespace {

class SpiderSmartDrag : public SpiderTest {
 protected:
  void SetUp() override {
    SpiderTest::SetUp();
    prefs->setSmartDragging(true);
    prefs->setOneClickMoves(true);
  }
  CardPileView* t(Spider* game, int n) { return game->tableau[static_cast<std::size_t>(n - 1)]; }
  // The pile now holding the card: 1-10 the tableau, 101-108 the foundations.
  static int pileOf(Spider* game, const CardPtr& card) {
    for (int i = 0; i < game->numT; ++i)
      if (game->tableau[static_cast<std::size_t>(i)]->cardPile()->indexOfCard(card) >= 0) return i + 1;
    for (int i = 0; i < game->numF; ++i)
      if (game->foundation[static_cast<std::size_t>(i)]->cardPile()->indexOfCard(card) >= 0) return 100 + i + 1;
    return 0;
  }
  // A one-click move of the run from that card.
  void clickRun(Spider* game, const CardPtr& card) { clickCard(t(game, pileOf(game, card)), card); }
};

// The run 7S 6S on a face-down Queen; a pile of its suit, two other piles it
// fits and two empty piles; the rest take nothing.
const gametest::Layout kCycleTable = {{"t1", "qd 7S 6S"}, {"t2", "8H"}, {"t3", "8S"}, {"t4", ""}, {"t5", "8D"},
                                      {"t6", ""}, {"t7", "2C"}, {"t8", "2C"}, {"t9", "2D"}, {"t10", "2D"}};

TEST_F(SpiderSmartDrag, RepeatedClicksOnOneRunVisitEveryTargetInOrderThenStartAgain) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  arrange(game, kCycleTable);
  CardPtr seven = cardOn(t(game, 1), "7S");
  // The pile of the run's suit first, then the other piles in order, then
  // the empty piles; never back to the pile just left; then again.
  std::vector<int> visited;
  for (int i = 0; i < 7; ++i) {
    clickRun(game, seven);
    visited.push_back(pileOf(game, seven));
  }
  EXPECT_EQ(visited, (std::vector<int>{3, 2, 5, 4, 6, 3, 2}));
  EXPECT_EQ(game->moveCount, 7);
  EXPECT_EQ(gametest::describe(t(game, 1)), "QD") << "the bared card turned up with the first move";
  EXPECT_EQ(gametest::describe(t(game, 2)), "8H 7S 6S");
}

TEST_F(SpiderSmartDrag, ACompleteRunGoesHomeFirstAndTheListHoldsElevenTargets) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  arrange(game, {{"t1", "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS"}});
  CardPtr king = cardOn(t(game, 1), "KS");
  mouse.press(t(game, 1), pointOnCard(t(game, 1), king));
  int listed = 0;
  for (const Spider::Target& entry : game->targetList) listed += entry.targetPile ? 1 : 0;
  EXPECT_EQ(listed, Spider::kTargetCount) << "eight foundations and three empty piles, the rest dropped";
  EXPECT_EQ(game->targetList[0].targetPile, game->foundation[0]);
  EXPECT_EQ(game->targetList[8].targetPile, t(game, 1)) << "the pile it lay on, legally";
  EXPECT_TRUE(game->targetList[8].haveUsed);
  mouse.release(t(game, 1), pointOnCard(t(game, 1), king));
  EXPECT_EQ(pileOf(game, king), 101);
}

TEST_F(SpiderSmartDrag, ADropUnderThePointerWinsOverThePresetTargetAnIllegalOneDoesNot) {
  prefs->setOneClickMoves(false);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  arrange(game, {{"t1", "qd 7S 6S"}, {"t2", "8H"}, {"t3", "8S"}, {"t4", "2C"}, {"t5", "8D"}, {"t6", "2C"},
                 {"t7", "2D"}, {"t8", "2D"}, {"t9", "2H"}, {"t10", "2H"}});
  dragRun(t(game, 1), "7S", t(game, 5));
  EXPECT_EQ(gametest::describe(t(game, 5)), "8D 7S 6S") << "a legal pile under the pointer, not the preset 8S";
  // The next target of the cycle (8H) is preset; the pile under the pointer
  // does not take the run.
  dragRun(t(game, 5), "7S", t(game, 7));
  EXPECT_EQ(gametest::describe(t(game, 2)), "8H 7S 6S") << "an illegal pile: the preset target";
}

// A listed pile that has taken another card since the list was built is not
// preset: a release over nothing or a one-click move would put the run there
// unchecked.
TEST_F(SpiderSmartDrag, AnEntryThatNoLongerTakesTheRunIsPassedOver) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  arrange(game, {{"t1", "qd 7S 6S"}, {"t2", "8H"}, {"t3", "8D"}, {"t4", "9h 7C"}, {"t5", "2C"}, {"t6", "2C"},
                 {"t7", "2D"}, {"t8", "2D"}, {"t9", "2H"}, {"t10", "2H"}});
  CardPtr seven = cardOn(t(game, 1), "7S");
  clickRun(game, seven);
  ASSERT_EQ(pileOf(game, seven), 2);
  // Another card onto the next pile of the list, by a plain drag.
  prefs->setSmartDragging(false);
  prefs->setOneClickMoves(false);
  dragRun(t(game, 4), "7C", t(game, 3));
  ASSERT_EQ(gametest::describe(t(game, 3)), "8D 7C");
  prefs->setSmartDragging(true);
  prefs->setOneClickMoves(true);
  const std::vector<std::string> before = state(game);
  clickRun(game, seven);
  EXPECT_EQ(state(game), before) << "no legal target: the run stays";
  dragToNowhere(t(game, 2), seven);
  EXPECT_EQ(state(game), before);
  EXPECT_EQ(gametest::describe(t(game, 2)), "8H 7S 6S");
}

TEST_F(SpiderSmartDrag, AfterAnUndoTheNextTargetIsTestedAgain) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  arrange(game, {{"t1", "qd 7S 6S"}, {"t2", "8H"}, {"t3", "9S"}, {"t4", "5c 8D"}, {"t5", "2C"}, {"t6", "2C"},
                 {"t7", "2D"}, {"t8", "2D"}, {"t9", "2H"}, {"t10", "2H"}});
  CardPtr seven = cardOn(t(game, 1), "7S");
  dragRun(t(game, 4), "8D", t(game, 3));
  ASSERT_EQ(gametest::describe(t(game, 3)), "9S 8D");
  clickRun(game, seven);
  ASSERT_EQ(pileOf(game, seven), 2) << "listed: 8H, then 8D";
  press(game, "z");
  press(game, "z");
  ASSERT_EQ(gametest::describe(t(game, 3)), "9S") << "the 8D back where it came from";
  ASSERT_EQ(gametest::describe(t(game, 1)), "qd 7S 6S");
  clickRun(game, seven);
  EXPECT_EQ(gametest::describe(t(game, 3)), "9S") << "the stale entry is not used";
  EXPECT_EQ(pileOf(game, seven), 2) << "the cycle starts again at the first pile that takes the run";
}

TEST_F(SpiderSmartDrag, EveryDealForgetsTheRememberedRun) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  auto remembersAfterAClick = [&] {
    arrange(game, kCycleTable);
    CardPtr seven = cardOn(t(game, 1), "7S");
    clickRun(game, seven);
    EXPECT_EQ(pileOf(game, seven), 3) << "a fresh list: its first target";
    EXPECT_EQ(game->rememberedRunCard(), seven);
  };
  remembersAfterAClick();
  game->redealButton->trigger();
  EXPECT_FALSE(game->rememberedRunCard()) << "Restart";
  for (const Spider::Target& entry : game->targetList) EXPECT_FALSE(entry.targetPile);
  remembersAfterAClick();
  game->newGameButton->trigger();
  EXPECT_FALSE(game->rememberedRunCard()) << "New Game";
  remembersAfterAClick();
  // A stock deal forgets it as well.
  arrange(game, {{"t1", "qd 7S 6S"}, {"t2", "8H"}, {"t3", "8S"}, {"t4", "2C"}, {"t5", "8D"}, {"t6", "2C"},
                 {"t7", "2D"}, {"t8", "2D"}, {"t9", "2H"}, {"t10", "2H"}, {"stock", "3c 3c 4c 4c 5c 5c 3d 3d 4d 4d"}});
  CardPtr seven = cardOn(t(game, 1), "7S");
  clickRun(game, seven);
  ASSERT_TRUE(game->rememberedRunCard());
  clickStock(game);
  EXPECT_FALSE(game->rememberedRunCard()) << "a stock deal";
}

}  // namespace
}  // namespace spidertest

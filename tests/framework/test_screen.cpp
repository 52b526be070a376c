// What the window shows after a deal: the pixels its views painted equal
// the window with every view painted anew (no pile left showing the table
// from before the deal).
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/PaintedPixels.h"

TEST_F(FrameworkTest, EveryDealIsOnTheScreenWhole) {
  struct Case {
    const char* what;
    bool restart;
    bool animation;
  };
  const Case cases[] = {
      {"Restart", true, true},
      {"New Game without animation", false, false},
      {"New Game with animation", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs->setDoAnimation(c.animation);
    TestGame* game = openGame();
    ASSERT_NE(game, nullptr);
    runPending();
    game->drawFromStock();
    runPending();
    ASSERT_FALSE(gametest::paintedPixels(game->window()).isNull());
    if (c.restart)
      game->restartGame(nullptr);
    else
      game->newGame(game->newGameButton);
    runPending();
    const QImage shown = gametest::paintedPixels(game->window());
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(gametest::pixelDifference(gametest::repaintedPixels(game->window()), shown), "");
    gametest::releaseGames(opened);
  }
}

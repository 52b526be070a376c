// What the window shows after a new table: the pixels its views painted
// equal the window with every view painted anew (no pile left showing the
// table from before).
#include <functional>

#include "cards/Card.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/PaintedPixels.h"

// Compares the pixels a window has painted after a change of table with a full repaint of the same
// window. Each case opens its own game, turns one card, takes a picture, runs its action and takes
// another. The second picture has to differ from the first and equal the repaint. Preferences and
// card images outlive a case, so they are put back after the loop.
TEST_F(FrameworkTest, EveryNewTableIsOnTheScreenWhole) {
  struct Case {
    const char* what;
    bool animation;
    std::function<void(TestGame*)> act;
  };
  const Case cases[] = {
      {"Restart", true, [](TestGame* game) { game->restartGame(nullptr); }},
      {"New Game without animation", false, [](TestGame* game) { game->newGame(game->newGameButton); }},
      {"New Game with animation", true, [](TestGame* game) { game->newGame(game->newGameButton); }},
      {"New Game after a win", true,
       [](TestGame* game) {
         game->arrangeNearWin(game->COUNTS_FOR_CONFIRM);
         game->doubleClickedCard(game->discardPile->cardPile()->topCard(), game->discardPile);
         // A failed assertion leaves only this lambda; the pixel checks in the loop still run.
         ASSERT_TRUE(game->isWon);
         runPending();
         game->newGame(game->newGameButton);
       }},
      {"an options change", true,
       [this](TestGame* game) {
         prefs->setAged(true);
         prefs->setCardSpacing(20);
         prefs->setBackgroundColor(QColor(20, 40, 90));
         // The images are drawn anew before prefUpdate, so the game repaints with the aged cards.
         Card::drawCardImages(true, prefs->get3D(), Card::getCardSize());
         game->prefUpdate(nullptr);
       }},
  };
  const QColor table = prefs->getBackgroundColor();
  const int spacing = prefs->getCardSpacing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prefs->setDoAnimation(c.animation);
    TestGame* game = openGame();
    ASSERT_NE(game, nullptr);
    runPending();
    game->drawFromStock();
    runPending();
    const QImage before = gametest::paintedPixels(game->window());
    ASSERT_FALSE(before.isNull());
    c.act(game);
    runPending();
    // This picture has to be taken before repaintedPixels runs, since a full repaint would hide a
    // pile that still showed the old table.
    const QImage shown = gametest::paintedPixels(game->window());
    EXPECT_NE(gametest::pixelDifference(before, shown), "") << "the window shows no change";
    EXPECT_EQ(gametest::pixelDifference(gametest::repaintedPixels(game->window()), shown), "");
    gametest::releaseGames(opened);
  }
  prefs->setAged(false);
  prefs->setCardSpacing(spacing);
  prefs->setBackgroundColor(table);
  Card::drawCardImages(false, prefs->get3D(), Card::getCardSize());
}

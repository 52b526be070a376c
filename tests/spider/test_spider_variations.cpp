// The Variations panel driven by its real controls: save and deal, save only,
// cancel (by its button and by Escape), a new deal while won, and a saved
// game that keeps its own difficulty.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "framework/SavedGameFile.h"
#include "tests/spider/SpiderFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

namespace spidertest {
namespace {

// Works the Spider options dialog through mouse clicks and keys, then checks what each way of
// leaving it has changed. Each test opens a game and hands throughPanel() a callback, which runs
// while the panel is up and has to finish with the click or key that closes it. After that the
// tests compare the places where an option shows: the text stored in the "Spider" section, the
// field of the running game, the panel's control and the window title. These may differ on
// purpose, since a saved option reaches the game with its next deal only.
class SpiderVariations : public SpiderTest {
 protected:
  // Opens the panel with its button; `choose` works its controls and must
  // end the panel's run. Answers whether the panel was shown modally.
  bool throughPanel(Spider* game, const std::function<void(QDialog*)>& choose) {
    // The callback below writes this local by reference, so it has to run before this function
    // returns. It stays false when the callback never runs or gets something other than a QDialog.
    bool modal = false;
    // Set up before the click, because the click returns only after the panel's run has ended.
    whenModal([&modal, choose](QWidget* widget) {
      auto* panel = qobject_cast<QDialog*>(widget);
      ASSERT_TRUE(panel);
      modal = panel->isModal() && panel->objectName() == "variationsPanel";
      choose(panel);
    });
    QTest::mouseClick(game->variationsButton, Qt::LeftButton);
    EXPECT_FALSE(game->variationsPanel->isVisible()) << "the panel's run has ended";
    return modal;
  }
  // Returns void because ASSERT_TRUE needs that. A failed assertion leaves this function alone:
  // the callback goes on with its next click, so a missing option button does not keep the closing
  // button from being pressed.
  static void click(QDialog* panel, const char* name) {
    auto* button = panel->findChild<QAbstractButton*>(name);
    ASSERT_TRUE(button) << name;
    ASSERT_TRUE(button->isVisible()) << name;
    // A check box or radio button answers on its mark and its text, at its
    // left; a push button anywhere.
    const QPoint at = qobject_cast<QPushButton*>(button) ? button->rect().center() : QPoint(6, button->height() / 2);
    // For a check box 20 pixels high the point is (6, 10).
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
  }
  std::string option(const char* key) const { return readOption("Spider", key); }
};

// The arguments are difficulty, deal count and same-suit moves, as the first three checks confirm.
// The clicks change all three, so an option that is not taken over shows up.
TEST_F(SpiderVariations, SaveAndNewGameWritesTheOptionsAndDealsWithThem) {
  setOptions(2, 0, true);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->difficultyMatrix->checkedId(), 2);
  EXPECT_EQ(game->numToDealMatrix->checkedId(), 0);
  EXPECT_TRUE(game->sameSuitMovesButton->isChecked());
  // An unfinished game past the confirmation count goes without a record.
  clickStock(game);
  game->moveCount = 9;
  const int number = game->gameNumber;
  EXPECT_TRUE(throughPanel(game, [](QDialog* panel) {
    click(panel, "difficultyEasy");
    click(panel, "sameSuitMovesButton");
    click(panel, "deal54");
    click(panel, "variationsSaveAndDeal");
  }));
  EXPECT_EQ(option("Difficulty"), "0");
  EXPECT_EQ(option("DealCount"), "1");
  EXPECT_EQ(option("SameSuitMoves"), "0");
  EXPECT_EQ(game->gameDifficulty, 0);
  EXPECT_EQ(game->numToDeal, 1);
  EXPECT_FALSE(game->sameSuitMoves);
  EXPECT_EQ(game->window()->windowTitle(), "Spider (Easy)");
  // Two decks have 104 cards, and 104 - 54 = 50 stay in the stock. With "deal44" it would be 60.
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 50);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_NE(game->currentSheet() ? 1 : 0, 1) << "no confirmation asked";
  // Both the overall section and the one of the difficulty just left must stay untouched.
  EXPECT_EQ(stats("Spider").gamesAttempted, 0);
  EXPECT_EQ(stats("SpiderChallenging").gamesAttempted, 0);
  (void)number;
  // Easy is played with spades alone, so the suit of every card in every pile is checked, not just
  // the cards that lie open.
  for (const std::string& name : gametest::pileNames(game))
    for (const CardPtr& card : gametest::view(game, name)->cardPile()->cards()) EXPECT_EQ(card->suit(), CardSuitSpades);
}

TEST_F(SpiderVariations, SaveOnlyKeepsTheGameInPlay) {
  setOptions(2, 0, true);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  clickStock(game);
  // Taken after a stock click, so a fresh deal could not match it.
  const std::vector<std::string> before = state(game);
  throughPanel(game, [](QDialog* panel) {
    click(panel, "difficultyMedium");
    click(panel, "variationsSave");
  });
  EXPECT_EQ(option("Difficulty"), "1");
  EXPECT_EQ(option("DealCount"), "0");
  EXPECT_EQ(option("SameSuitMoves"), "1");
  EXPECT_EQ(state(game), before);
  // The stored option is already 1, while the game in play runs on with 2.
  EXPECT_EQ(game->gameDifficulty, 2);
  EXPECT_EQ(game->window()->windowTitle(), "Spider (Challenging)");
  EXPECT_EQ(game->difficultyMatrix->checkedId(), 1) << "the controls keep showing what was saved";
  // The next new deal takes it.
  game->newGameButton->trigger();
  EXPECT_EQ(game->gameDifficulty, 1);
  EXPECT_EQ(game->window()->windowTitle(), "Spider (Medium)");
}

// The starting options differ from the clicked ones in all three controls, so each of them has
// something to put back.
TEST_F(SpiderVariations, CancelWritesNothingAndShowsTheGamesOptionsAgain) {
  setOptions(1, 1, false);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  const std::vector<std::string> before = state(game);
  throughPanel(game, [](QDialog* panel) {
    click(panel, "difficultyChallenging");
    click(panel, "deal44");
    click(panel, "sameSuitMovesButton");
    click(panel, "variationsCancel");
  });
  EXPECT_EQ(option("Difficulty"), "1");
  EXPECT_EQ(option("DealCount"), "1");
  EXPECT_EQ(option("SameSuitMoves"), "0");
  EXPECT_EQ(game->difficultyMatrix->checkedId(), 1);
  EXPECT_EQ(game->numToDealMatrix->checkedId(), 1);
  EXPECT_FALSE(game->sameSuitMovesButton->isChecked());
  EXPECT_EQ(state(game), before);

  // Escape cancels as well.
  throughPanel(game, [](QDialog* panel) {
    click(panel, "difficultyEasy");
    // QDialog answers Escape by rejecting itself, so this way out needs no button. It is also the
    // second run of the same panel in one game.
    QTest::keyClick(panel, Qt::Key_Escape);
  });
  EXPECT_EQ(option("Difficulty"), "1");
  EXPECT_EQ(game->difficultyMatrix->checkedId(), 1);
  EXPECT_EQ(state(game), before);
}

TEST_F(SpiderVariations, ANewDealWhileWonStopsTheWinAnimationFirst) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  arrange(game, {{"t1", "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS"},
                 {"f1", "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS"},
                 {"f2", "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH"},
                 {"f3", "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH"},
                 {"f4", "KD QD JD TD 9D 8D 7D 6D 5D 4D 3D 2D AD"},
                 {"f5", "KD QD JD TD 9D 8D 7D 6D 5D 4D 3D 2D AD"},
                 {"f6", "KC QC JC TC 9C 8C 7C 6C 5C 4C 3C 2C AC"},
                 {"f7", "KC QC JC TC 9C 8C 7C 6C 5C 4C 3C 2C AC"}});
  game->moveCount = 20;
  // The layout fills f1 to f7, which leaves index 7, the eighth foundation, free for the last run.
  dragRun(game->tableau[0], "KS", game->foundation[7]);
  ASSERT_TRUE(game->isWon);
  // Without this the check after the new deal would prove nothing, as an animation that never
  // began is not running either.
  ASSERT_TRUE(game->backgroundView->isWinAnimationRunning());
  throughPanel(game, [](QDialog* panel) { click(panel, "variationsSaveAndDeal"); });
  EXPECT_FALSE(game->backgroundView->isWinAnimationRunning());
  EXPECT_FALSE(game->isWon);
  // 104 - 44 = 60: a full new deal has replaced the cleared table.
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 60);
  EXPECT_EQ(stats("Spider").gamesWon, 1) << "the win alone is recorded";
}

TEST_F(SpiderVariations, ASavedGameKeepsItsOwnDifficultyAfterThePanelSavedAnother) {
  setOptions(2, 0, true);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  clickStock(game);
  const std::vector<std::string> before = state(game);
  throughPanel(game, [](QDialog* panel) {
    click(panel, "difficultyEasy");
    click(panel, "variationsSave");
  });
  // Closing stores the unfinished game, and the next openGame() brings it back.
  closeGame(game);
  RecordingSpider* again = openGame();
  ASSERT_TRUE(again);
  EXPECT_EQ(state(again), before) << "its own cards";
  EXPECT_EQ(again->window()->windowTitle(), "Spider (Challenging)");
  again->statsButton->trigger();
  ASSERT_FALSE(host->statsSections.isEmpty());
  // The statistics follow the difficulty of the game in play, not the stored option, which is "0"
  // by now.
  EXPECT_EQ(host->statsSections.last(), "SpiderChallenging");
  EXPECT_EQ(again->difficultyMatrix->checkedId(), 0) << "the panel shows the saved options";
}

}  // namespace
}  // namespace spidertest

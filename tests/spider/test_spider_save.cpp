// The saved game: save mid-game and reopen with the same table, counters,
// options and undo history; Restart after the reopen; a game saved at one
// difficulty reopened after the panel saved another; damaged saved games
// refused.
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QMainWindow>
#include <sstream>

#include "framework/SavedGameFile.h"
#include "tests/spider/SpiderFixture.h"
#include "views/CardPileView.h"

namespace spidertest {
namespace {

class SpiderSave : public SpiderTest {
 protected:
  // Plays a few moves of the deal: a stock deal and the first drops the
  // solver offers.
  void playSomeMoves(Spider* game, int count) {
    SpiderRules rules(game->sameSuitMoves);
    for (int i = 0; i < count; ++i) {
      std::vector<SMove> moves = rules.moves(stateOf(game));
      ASSERT_FALSE(moves.empty());
      // A stock deal first, drops after it.
      SMove move = i == 0 ? SMove{SMove::Stock, 0, 0, 0} : moves.front();
      const int before = game->moveCount;
      playMove(game, move);
      ASSERT_EQ(game->moveCount, before + 1) << "move " << i << " was played";
    }
  }
  static std::string savedText() {
    QByteArray text;
    EXPECT_TRUE(SavedGameFile::load("Spider", &text));
    return text.toStdString();
  }
  static void writeSaved(const std::string& text) { ASSERT_TRUE(SavedGameFile::save("Spider", text)); }
};

TEST_F(SpiderSave, ReopenedGameHasItsTableCountersOptionsAndHistory) {
  setOptions(1, 1, true);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  newGameWithSeed(game, 31);
  const std::vector<std::string> dealt = state(game);
  playSomeMoves(game, 4);
  const std::vector<std::string> played = state(game);
  const int number = game->gameNumber;
  const int entries = game->undoList->entryCount();
  closeGame(game);

  // Options saved since then do not reach the restored game.
  setOptions(0, 0, false);
  RecordingSpider* again = openGame();
  ASSERT_TRUE(again);
  EXPECT_EQ(state(again), played);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->gameDifficulty, 1);
  EXPECT_EQ(again->numToDeal, 1);
  EXPECT_TRUE(again->sameSuitMoves);
  EXPECT_EQ(again->window()->windowTitle(), "Spider (Medium)");
  EXPECT_EQ(again->variantSection(), "SpiderMedium");
  EXPECT_EQ(again->undoList->entryCount(), entries);
  EXPECT_TRUE(again->undoButton->isEnabled());
  EXPECT_TRUE(again->redealButton->isEnabled());
  EXPECT_EQ(again->stockField->text().toStdString(),
            "Stock: " + std::to_string(again->stockPile->cardPile()->cardCount()));
  // The panel still shows the saved options.
  EXPECT_EQ(again->difficultyMatrix->checkedId(), 0);

  // Undo back to the deal.
  int undos = 0;
  while (again->undoList->canUndo() && undos < 20) {
    press(again, "z");
    ++undos;
  }
  EXPECT_EQ(undos, 4);
  EXPECT_EQ(state(again), dealt);

  // Restart deals the restored layout again.
  playSomeMoves(again, 2);
  again->redealButton->trigger();
  EXPECT_EQ(state(again), dealt);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->window()->windowTitle(), "Spider (Medium)");
}

TEST_F(SpiderSave, ABlockWithItsThreeValues) {
  setOptions(0, 1, false);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  clickStock(game);
  closeGame(game);
  // The table: header 3 numbers, the stock and 18 piles, then the block.
  std::istringstream in(savedText());
  std::vector<int> numbers;
  int n = 0;
  while (in >> n) numbers.push_back(n);
  // Find the block right after the last foundation: walk the piles.
  std::size_t at = 3;
  auto skipPile = [&] {
    at += 1;  // tag
    const int count = numbers[at++];
    at += static_cast<std::size_t>(3 * count);
  };
  skipPile();  // stock
  EXPECT_EQ(numbers[at++], 10);
  for (int i = 0; i < 10; ++i) skipPile();
  EXPECT_EQ(numbers[at++], 8);
  for (int i = 0; i < 8; ++i) skipPile();
  ASSERT_LT(at + 3, numbers.size());
  EXPECT_EQ(numbers[at], 0) << "same-suit moves";
  EXPECT_EQ(numbers[at + 1], 0) << "difficulty";
  EXPECT_EQ(numbers[at + 2], 1) << "deal count";
}

// Damaged saved games: each value of the game's own block out of range, or
// missing, makes the restore fail; the game is dealt anew and the file goes.
TEST_F(SpiderSave, DamagedBlocksAreRefused) {
  setOptions(2, 0, true);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  clickStock(game);
  closeGame(game);
  const std::string good = savedText();
  // The block's three lines follow the foundations; the undo block follows
  // them: find them by writing the same table with other values.
  const std::string block = "\n1\n2\n0\n";
  const std::size_t at = good.find(block);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(good.find(block, at + 1), std::string::npos) << "the block is found once";

  struct Damage {
    const char* name;
    const char* block;
  };
  const std::vector<Damage> damages = {
      {"flag 2", "\n2\n2\n0\n"},        {"flag -1", "\n-1\n2\n0\n"},     {"difficulty 3", "\n1\n3\n0\n"},
      {"difficulty -1", "\n1\n-1\n0\n"}, {"deal count 2", "\n1\n2\n2\n"}, {"deal count -1", "\n1\n2\n-1\n"},
      {"a value missing", "\n1\n2\n"},   {"not a number", "\n1\nx\n0\n"}};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    std::string bad = good;
    bad.replace(at, block.size(), d.block);
    writeSaved(bad);
    RecordingSpider* reopened = openGame();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->moveCount, 0) << "dealt anew";
    EXPECT_EQ(reopened->stockPile->cardPile()->cardCount(), 60);
    EXPECT_FALSE(SavedGameFile::exists("Spider")) << "the damaged file is deleted";
    reopened->window()->hide();
    delete reopened;
    flushDeletes();
  }
  // The good one still opens.
  writeSaved(good);
  RecordingSpider* reopened = openGame();
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->moveCount, 1);
}

}  // namespace
}  // namespace spidertest

// The move count of Klondike: a saved count out of range is refused, counts
// that move with play stop at the ends of their range instead of overflowing.
#include <QAction>
#include <QByteArray>
#include <QFile>

#include "framework/SavedGameFile.h"
#include "tests/klondike/KlondikeFixture.h"
#include "views/CardPileView.h"

using namespace klondiketest;

namespace {

QByteArray savedGame(const QString& name) {
  QFile f(SavedGameFile::pathFor(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeSavedGame(const QString& name, const QByteArray& text) {
  QFile f(SavedGameFile::pathFor(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(text), text.size());
}

// The saved text with its third number (the move count) set to count.
QByteArray withMoveCount(QByteArray text, const QByteArray& count) {
  int first = text.indexOf('\n');
  int second = text.indexOf('\n', first + 1);
  int third = text.indexOf('\n', second + 1);
  return text.replace(second + 1, third - second - 1, count);
}

}  // namespace

TEST_F(KlondikeTest, MoveCountStopsAtTheTopOfItsRangeAndReadsBack) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  closeGame(game);
  const QByteArray fresh = savedGame("Klondike");
  ASSERT_FALSE(fresh.isEmpty());

  writeSavedGame("Klondike", withMoveCount(fresh, QByteArray::number(SavedGameMaxCount)));
  game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->moveCount, SavedGameMaxCount);
  clickStock(game);
  EXPECT_EQ(game->moveCount, SavedGameMaxCount);
  closeGame(game);
  game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->moveCount, SavedGameMaxCount) << "the saturated count is read back";
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 21);
  closeGame(game);
}

TEST_F(KlondikeTest, MoveCountOutOfRangeMakesTheSavedGameDamaged) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  clickStock(game);
  closeGame(game);
  const QByteArray played = savedGame("Klondike");
  for (const char* count : {"2147483647", "1000000000", "-1000000000", "-2147483648"}) {
    SCOPED_TRACE(count);
    writeSavedGame("Klondike", withMoveCount(played, count));
    game = openGame();
    ASSERT_NE(game, nullptr);
    // A new deal: no move, the whole stock.
    EXPECT_EQ(game->moveCount, 0);
    EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 24);
    closeGame(game);
  }
}

TEST_F(KlondikeTest, UndoAtTheBottomOfTheRangeStaysThere) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  clickStock(game);
  ASSERT_EQ(game->moveCount, 1);
  game->moveCount = -SavedGameMaxCount;  // as after a long run of undone recycles
  game->undoButton->trigger();
  EXPECT_EQ(game->moveCount, -SavedGameMaxCount);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 24);
  // And it is saved and read back as it stands.
  closeGame(game);
  game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->moveCount, -SavedGameMaxCount);
}

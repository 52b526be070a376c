// Double Klondike's pass count in the saved game: range-checked on restore.
#include <QFile>

#include "framework/SavedGameFile.h"
#include "games/klondike/DoubleKlondike.h"
#include "tests/klondike/DoubleKlondikeFixture.h"
#include "views/CardPileView.h"

using namespace doubleklondiketest;

namespace {

// A file that can't be opened gives an empty array, which then fails the caller's check on how the
// text ends.
QByteArray savedGame(const QString& name) {
  QFile f(SavedGameFile::pathFor(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeSavedGame(const QString& name, const QByteArray& text) {
  QFile f(SavedGameFile::pathFor(name));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(text), text.size());
}

}  // namespace

TEST_F(DblTest, DoubleKlondikePassCountIsRangeChecked) {
  auto* game = open<DoubleKlondike>();
  ASSERT_NE(game, nullptr);
  closeGame(game);
  const QString name = QStringLiteral("Double Klondike");
  const QByteArray text = savedGame(name);
  // A fresh deal ends "<stock clicked>\n<passes>\n<undo position>\n<entries>\n".
  ASSERT_TRUE(text.endsWith("\n0\n0\n0\n0\n")) << text.right(20).toStdString();
  const int savedNumber = text.split('\n').value(1).toInt();
  // Drops the last three lines, "0\n0\n0\n", six bytes in all. What is left ends with the
  // stock-clicked line, so a pass count put after it stands on its own line.
  const QByteArray before = text.left(text.size() - 6);
  for (const char* passes : {"-1", "1000000000"}) {
    SCOPED_TRACE(passes);
    writeSavedGame(name, before + passes + "\n0\n0\n");
    game = open<DoubleKlondike>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->passCount, 0);
    EXPECT_NE(game->gameNumber, savedNumber) << "a new deal";
    closeGame(game);
  }
  // The same edit with a count in range keeps the deal and its number, so the refusals above come
  // from the value and not from the rewriting.
  writeSavedGame(name, before + "7\n0\n0\n");
  game = open<DoubleKlondike>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->passCount, 7);
  EXPECT_EQ(game->gameNumber, savedNumber);
}

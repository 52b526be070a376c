#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <numeric>
#include <string>
#include <vector>

#include "framework/SavedGameFile.h"
#include "settings/SupportFolder.h"

namespace {

std::vector<int> tagsUpTo(int n) {
  std::vector<int> tags(static_cast<size_t>(n));
  std::iota(tags.begin(), tags.end(), 0);
  return tags;
}

PileBlock pile(std::vector<CardLine> cards) { return PileBlock{0, std::move(cards)}; }

// A Klondike-like deal in mid-game: stock, waste, seven columns, four
// foundations, one extra pile of the game's own and an undo history.
struct MidGame {
  SavedTable table;
  int passes = 2;                 // a scalar of the game's own
  PileBlock reserve;              // an extra pile of the game's own
  UndoBlock undo;

  MidGame() {
    table.gameNumber = 731245;
    table.moveCount = 23;
    std::vector<int> order = tagsUpTo(52);
    // A fixed shuffle: every seventh card.
    std::vector<int> dealt;
    for (int i = 0; i < 52; ++i) dealt.push_back(order[static_cast<size_t>((i * 7) % 52)]);
    size_t next = 0;
    auto take = [&](int n, bool faceUp, int pos = 0) {
      std::vector<CardLine> cards;
      for (int i = 0; i < n; ++i) cards.push_back(CardLine{dealt[next++], faceUp, pos + i});
      return cards;
    };
    table.stock = pile(take(14, false));
    table.discard = pile(take(3, true));
    table.tableau.emplace();
    for (int c = 0; c < 7; ++c) {
      std::vector<CardLine> column = take(c, false);
      std::vector<CardLine> up = take(1 + c % 2, true);
      column.insert(column.end(), up.begin(), up.end());
      table.tableau->push_back(pile(column));
    }
    table.foundation.emplace();
    table.foundation->push_back(pile(take(2, true)));
    table.foundation->push_back(pile({}));  // an empty pile: its tag and 0
    table.foundation->push_back(pile(take(1, true, 27)));
    table.foundation->push_back(pile({}));
    reserve.cards = take(static_cast<int>(52 - next), true, 3);
    undo.undoIndex = 2;  // one entry undone, still in the history
    undo.entries = {{1, 2, {table.discard->cards[2].tag}},
                    {3, 3, {table.tableau->at(1).cards.back().tag}},
                    {12, 0, {}}};
  }

  TableShape shape() const {
    TableShape s;
    s.hasStock = true;
    s.hasDiscard = true;
    s.numT = 7;
    s.numF = 4;
    s.deckTags = tagsUpTo(52);
    return s;
  }

  std::string write() {
    return SavedGameFile::write(
        table,
        [this](SaveWriter& out, int nextTag) {
          out.line(passes);
          reserve.tag = nextTag;
          out.pileBlock(reserve);
        },
        [this](SaveWriter& out) { out.undoBlock(undo); });
  }
};

TEST(SavedGameFileTest, MidGameRoundTrip) {
  MidGame game;
  std::string text = game.write();
  // The tags run 0, 1, 2 ... in file order; the game's pile goes on from there.
  EXPECT_EQ(game.table.stock->tag, 0);
  EXPECT_EQ(game.table.discard->tag, 1);
  EXPECT_EQ(game.table.tableau->at(6).tag, 8);
  EXPECT_EQ(game.table.foundation->at(3).tag, 12);
  EXPECT_EQ(game.reserve.tag, 13);

  SavedTable table;
  int passes = -1;
  PileBlock reserve;
  UndoBlock undo;
  ASSERT_TRUE(SavedGameFile::read(
      text, game.shape(), table,
      [&](SaveReader& in) { return in.readInt(passes, 0, 2) && in.readPileBlock(reserve); },
      [&](SaveReader& in) { return in.readUndoBlock(undo); }))
      << text;
  EXPECT_EQ(table, game.table);
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(reserve, game.reserve);
  EXPECT_EQ(undo, game.undo);

  // Written again, the text is the same.
  MidGame again;
  again.table = table;
  again.reserve = reserve;
  again.undo = undo;
  EXPECT_EQ(again.write(), text);
}

TEST(SavedGameFileTest, ExampleFileReadAndWrittenByteForByte) {
  // Deal 17 after 3 moves: a two-card stock, no waste, one tableau pile
  // holding one face-up card, no custom block, an empty undo history.
  const std::string example = "1\n17\n3\n0 2\n5 0 0\n31 0 0\n1\n1 1\n12 1 0\n0\n0\n";
  TableShape shape;
  shape.hasStock = true;
  shape.numT = 1;
  shape.deckTags = {5, 12, 31};
  SavedTable table;
  UndoBlock undo;
  ASSERT_TRUE(SavedGameFile::read(example, shape, table, {}, [&](SaveReader& in) { return in.readUndoBlock(undo); }));
  EXPECT_EQ(table.gameNumber, 17);
  EXPECT_EQ(table.moveCount, 3);
  ASSERT_TRUE(table.stock && table.tableau && !table.discard && !table.foundation);
  EXPECT_EQ(table.stock->cards, (std::vector<CardLine>{{5, false, 0}, {31, false, 0}}));
  EXPECT_EQ(table.tableau->at(0), (PileBlock{1, {{12, true, 0}}}));
  EXPECT_EQ(SavedGameFile::write(table, {}, [&](SaveWriter& out) { out.undoBlock(undo); }), example);

  // Built from scratch, the same bytes.
  SavedTable fresh;
  fresh.gameNumber = 17;
  fresh.moveCount = 3;
  fresh.stock = PileBlock{9, {{5, false, 0}, {31, false, 0}}};
  fresh.tableau = std::vector<PileBlock>{{9, {{12, true, 0}}}};
  EXPECT_EQ(SavedGameFile::write(fresh, {}, [](SaveWriter& out) { out.undoBlock({}); }), example);
}

TEST(SavedGameFileTest, WasteWithoutStockTakesTagZeroAndSlotsRoundTrip) {
  SavedTable table;
  table.gameNumber = 12;
  table.discard = PileBlock{};
  table.discard->cards = {{3, true, 0}};
  std::vector<std::optional<CardLine>> fixedSlots = {CardLine{0, true, 0}, std::nullopt, CardLine{1, false, 2}};
  std::string text = SavedGameFile::write(
      table,
      [&](SaveWriter& out, int nextTag) {
        EXPECT_EQ(nextTag, 1);
        out.field(nextTag);
        out.line(3);
        for (const auto& s : fixedSlots) out.slot(s);
      },
      [](SaveWriter& out) { out.undoBlock({}); });
  EXPECT_EQ(text, "1\n12\n0\n0 1\n3 1 0\n1 3\n0 1 0\n-1\n1 0 2\n0\n0\n");

  TableShape shape;
  shape.hasDiscard = true;
  shape.deckTags = {0, 1, 3};
  std::vector<std::optional<CardLine>> read;
  SavedTable back;
  ASSERT_TRUE(SavedGameFile::read(
      text, shape, back,
      [&](SaveReader& in) {
        int tag = 0, count = 0;
        if (!in.readPileTag(tag) || !in.readInt(count, 3, 3)) return false;
        for (int i = 0; i < count; ++i)
          if (!in.readSlot(read.emplace_back())) return false;
        return true;
      },
      [](SaveReader& in) {
        UndoBlock undo;
        return in.readUndoBlock(undo);
      }));
  EXPECT_EQ(back.discard->tag, 0);
  EXPECT_EQ(read, fixedSlots);
}

// The damaged files below all start from this sound one: a stock (tag 0), a
// waste (1), two tableau piles (2, 3), one foundation (4), a six-card deck
// and an undo history of two entries.
const std::string kSound =
    "1\n"
    "20\n"
    "4\n"
    "0 2\n0 0 0\n1 0 0\n"
    "1 1\n2 1 0\n"
    "2\n"
    "2 1\n3 1 0\n"
    "3 0\n"
    "1\n"
    "4 2\n4 1 0\n5 1 1\n"
    "2\n"
    "2\n"
    "1 4 1\n5\n"
    "2 4 1\n4\n";

TableShape soundShape() {
  TableShape s;
  s.hasStock = true;
  s.hasDiscard = true;
  s.numT = 2;
  s.numF = 1;
  s.deckTags = tagsUpTo(6);
  return s;
}

bool readWhole(const std::string& text, const TableShape& shape) {
  SavedTable table;
  return SavedGameFile::read(text, shape, table, {}, [](SaveReader& in) {
    UndoBlock undo;
    return in.readUndoBlock(undo);
  });
}

// kSound with the first occurrence of from (at or after the line starting at
// the given offset) replaced by to.
std::string damaged(const std::string& from, const std::string& to, size_t after = 0) {
  std::string text = kSound;
  size_t at = text.find(from, after);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(SavedGameFileTest, SoundFileIsAccepted) {
  EXPECT_TRUE(readWhole(kSound, soundShape()));
  // Spaces and line ends are interchangeable; a sign is allowed.
  std::string spaced = kSound;
  for (char& c : spaced)
    if (c == '\n') c = ' ';
  EXPECT_TRUE(readWhole("\t" + spaced + "\r\n", soundShape()));
  EXPECT_TRUE(readWhole(damaged("20\n", "+20\n"), soundShape()));
  // The largest move counts a game reaches, either way (an Undo of a step
  // that counted no move counts one down).
  EXPECT_TRUE(readWhole(damaged("4\n0 2", "999999999\n0 2"), soundShape()));
  EXPECT_TRUE(readWhole(damaged("4\n0 2", "-999999999\n0 2"), soundShape()));
  EXPECT_TRUE(readWhole(damaged("4\n0 2", "-1\n0 2"), soundShape()));
}

TEST(SavedGameFileTest, CountsSaturateWithinTheSavedRange) {
  EXPECT_EQ(saturatedCount(0, 1), 1);
  EXPECT_EQ(saturatedCount(0, -1), -1);
  EXPECT_EQ(saturatedCount(SavedGameMaxCount, 1), SavedGameMaxCount);
  EXPECT_EQ(saturatedCount(-SavedGameMaxCount, -1), -SavedGameMaxCount);
  EXPECT_EQ(saturatedCount(2147483647, 1), SavedGameMaxCount);
  EXPECT_EQ(saturatedCount(-2147483647 - 1, -1), -SavedGameMaxCount);
}

struct DamagedCase {
  const char* name;
  std::string text;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class SavedGameDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(SavedGameDamaged, IsRefused) { EXPECT_FALSE(readWhole(GetParam().text, soundShape())) << GetParam().text; }

const size_t kUndo = kSound.find("2\n2\n1 4");  // the start of the undo block

INSTANTIATE_TEST_SUITE_P(
    Files, SavedGameDamaged,
    ::testing::Values(
        DamagedCase{"Empty", ""},
        DamagedCase{"OnlyWhiteSpace", " \n\n"},
        DamagedCase{"NotANumber", damaged("4\n0 2", "x\n0 2")},
        DamagedCase{"NumberWithText", damaged("20\n", "20abc\n")},
        DamagedCase{"Decimal", damaged("0 2\n", "0 2.0\n")},
        DamagedCase{"Hex", damaged("20\n", "0x14\n")},
        DamagedCase{"LoneSign", damaged("4\n0 2", "-\n0 2")},
        DamagedCase{"DoubleSign", damaged("4\n0 2", "+-4\n0 2")},
        DamagedCase{"Overflow", damaged("4\n0 2", "99999999999\n0 2")},
        DamagedCase{"NulByte", damaged("20\n", std::string("2\0" "0\n", 4))},
        DamagedCase{"GameNumberTooLarge", damaged("20\n", "1000001\n")},
        DamagedCase{"GameNumberZero", damaged("20\n", "0\n")},
        DamagedCase{"GameNumberNegative", damaged("20\n", "-5\n")},
        DamagedCase{"TooFewTableauPiles", damaged("2\n2 1", "1\n2 1")},
        DamagedCase{"TooManyTableauPiles", damaged("2\n2 1", "3\n2 1")},
        DamagedCase{"NegativePileCount", damaged("2\n2 1", "-2\n2 1")},
        DamagedCase{"CardNotInDeck", damaged("2 1\n3 1 0", "2 1\n6 1 0")},
        DamagedCase{"NegativeCardTag", damaged("2 1\n3 1 0", "2 1\n-1 1 0")},
        DamagedCase{"CardOnTwoPiles", damaged("2 1\n3 1 0", "2 1\n1 1 0")},
        DamagedCase{"CardTwiceInOnePile", damaged("0 0 0\n1 0 0", "0 0 0\n0 0 0")},
        DamagedCase{"CardMissing", damaged("4 2\n4 1 0\n5 1 1\n", "4 1\n4 1 0\n")},
        DamagedCase{"FaceFlagTwo", damaged("2 1\n3 1 0", "2 1\n3 2 0")},
        DamagedCase{"PosNegative", damaged("5 1 1\n", "5 1 -1\n")},
        DamagedCase{"PosBeyondSlots", damaged("5 1 1\n", "5 1 28\n")},
        DamagedCase{"NegativeCardCount", damaged("3 0\n", "3 -1\n")},
        DamagedCase{"CardCountBeyondDeck", damaged("3 0\n", "3 7\n")},
        DamagedCase{"PileTagRepeated", damaged("3 0\n", "2 0\n")},
        DamagedCase{"PileTagSkipped", damaged("3 0\n", "4 0\n")},
        DamagedCase{"UndoIndexAboveEntries", damaged("2\n2\n1 4", "3\n2\n1 4", kUndo)},
        DamagedCase{"UndoIndexNegative", damaged("2\n2\n1 4", "-1\n2\n1 4", kUndo)},
        DamagedCase{"UndoEntryCountNegative", damaged("2\n2\n1 4", "0\n-2\n1 4", kUndo)},
        DamagedCase{"UndoEntryMissing", damaged("2\n2\n1 4", "2\n3\n1 4", kUndo)},
        DamagedCase{"UndoSourceUnknown", damaged("1 4 1\n5\n", "5 4 1\n5\n", kUndo)},
        DamagedCase{"UndoTargetNegative", damaged("1 4 1\n5\n", "1 -1 1\n5\n", kUndo)},
        DamagedCase{"UndoCardNotInDeck", damaged("1 4 1\n5\n", "1 4 1\n6\n", kUndo)},
        DamagedCase{"UndoCardCountBeyondDeck", damaged("1 4 1\n5\n", "1 4 7\n5\n", kUndo)},
        DamagedCase{"MoveCountAtTheIntLimit", damaged("4\n0 2", "2147483647\n0 2")},
        DamagedCase{"MoveCountAtTheIntMinimum", damaged("4\n0 2", "-2147483648\n0 2")},
        DamagedCase{"MoveCountBeyondTheCountLimit", damaged("4\n0 2", "1000000000\n0 2")},
        DamagedCase{"MoveCountBelowTheCountLimit", damaged("4\n0 2", "-1000000000\n0 2")},
        DamagedCase{"UndoEntryCountBeyondTheLimit", damaged("2\n2\n1 4", "0\n1000001\n1 4", kUndo)},
        DamagedCase{"TrailingNumber", kSound + "0\n"},
        DamagedCase{"TrailingText", kSound + "end"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(SavedGameFileTest, EveryCutShortFileIsRefused) {
  std::string trimmed = kSound.substr(0, kSound.size() - 1);
  ASSERT_TRUE(readWhole(trimmed, soundShape()));
  for (size_t length = 0; length < trimmed.size(); ++length)
    EXPECT_FALSE(readWhole(kSound.substr(0, length), soundShape())) << "cut at " << length;
}

TEST(SavedGameFileTest, ShapeDecidesTheLimits) {
  TableShape shape = soundShape();
  shape.maxGameNumber = 19;
  EXPECT_FALSE(readWhole(kSound, shape));
  shape.maxGameNumber = 30;
  EXPECT_TRUE(readWhole(kSound, shape));
  EXPECT_FALSE(readWhole(damaged("20\n", "31\n"), shape));

  // One more card in the decks than the file places.
  shape = soundShape();
  shape.deckTags.push_back(6);
  EXPECT_FALSE(readWhole(kSound, shape));
  // A deck whose cards share a tag cannot be restored into.
  shape = soundShape();
  shape.deckTags.push_back(5);
  EXPECT_FALSE(readWhole(kSound, shape));
  // A group the game lacks, or an extra one.
  shape = soundShape();
  shape.numFC = 0;
  EXPECT_FALSE(readWhole(kSound, shape));
  shape = soundShape();
  shape.hasDiscard = false;
  EXPECT_FALSE(readWhole(kSound, shape));
}

TEST(SavedGameFileTest, CustomBlockMustFitAndPlaceItsCards) {
  // Stock and waste only; the game keeps two cards on an extra pile.
  const std::string text = "1\n11\n0\n0 2\n0 0 0\n1 0 0\n1 1\n2 1 0\n7\n2 2\n3 1 0\n4 1 1\n0\n0\n";
  TableShape shape;
  shape.hasStock = true;
  shape.hasDiscard = true;
  shape.deckTags = tagsUpTo(5);
  auto undo = [](SaveReader& in) {
    UndoBlock u;
    return in.readUndoBlock(u);
  };
  SavedTable table;
  auto good = [](SaveReader& in) {
    int scalar = 0;
    PileBlock extra;
    return in.readInt(scalar) && in.readPileBlock(extra) && extra.tag == 2;
  };
  EXPECT_TRUE(SavedGameFile::read(text, shape, table, good, undo));
  // The game answering no refuses the file.
  EXPECT_FALSE(SavedGameFile::read(text, shape, table, [](SaveReader&) { return false; }, undo));
  // A game that reads its cards without placing them leaves cards unplaced.
  auto lax = [](SaveReader& in) {
    int v = 0;
    for (int i = 0; i < 8; ++i)
      if (!in.readInt(v)) return false;
    return true;
  };
  EXPECT_FALSE(SavedGameFile::read(text, shape, table, lax, undo));
  // A game that ignores a failed read still fails the restore.
  auto careless = [](SaveReader& in) {
    int v = 0;
    in.readInt(v, 100, 200);
    return true;
  };
  EXPECT_FALSE(SavedGameFile::read(text, shape, table, careless, undo));
  // A card of the extra pile that already lies on the stock.
  std::string twice = text;
  twice.replace(twice.find("3 1 0"), 5, "0 1 0");
  EXPECT_FALSE(SavedGameFile::read(twice, shape, table, good, undo));
  // Undo entries may name the extra pile once it was read.
  std::string withUndo = text.substr(0, text.size() - 4) + "1\n1\n2 1 1\n4\n";
  EXPECT_TRUE(SavedGameFile::read(withUndo, shape, table, good, undo));
}

class SavedGameStorage : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = SupportFolder::sharedController()->supportFolder();
    QDir(folder).removeRecursively();
    SupportFolder::sharedController()->createSupportFolder();
  }
  QString folder;
};

TEST_F(SavedGameStorage, SaveReplacesTheWholeFile) {
  const QString name = QStringLiteral("Baker's Dozen");
  EXPECT_EQ(SavedGameFile::pathFor(name), QDir(folder).filePath(name));
  EXPECT_FALSE(SavedGameFile::exists(name));
  MidGame game;
  std::string text = game.write();
  ASSERT_TRUE(SavedGameFile::save(name, text));
  EXPECT_TRUE(SavedGameFile::exists(name));
  QByteArray loaded;
  ASSERT_TRUE(SavedGameFile::load(name, &loaded));
  EXPECT_EQ(loaded.toStdString(), text);

  // A shorter save leaves nothing of the longer one behind.
  ASSERT_TRUE(SavedGameFile::save(name, "1\n17\n0\n"));
  ASSERT_TRUE(SavedGameFile::load(name, &loaded));
  EXPECT_EQ(loaded, QByteArray("1\n17\n0\n"));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});

  SavedGameFile::remove(name);
  EXPECT_FALSE(SavedGameFile::exists(name));
  EXPECT_FALSE(SavedGameFile::load(name, &loaded));
  SavedGameFile::remove(name);  // nothing there: nothing happens
}

TEST_F(SavedGameStorage, FailedSaveLogsAndKeepsWhatWasThere) {
  // Something that is not a file stands where the file goes.
  ASSERT_TRUE(QDir(folder).mkdir("Klondike"));
  ASSERT_TRUE(QFile(QDir(folder).filePath("Klondike/keep")).open(QIODevice::WriteOnly));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SavedGameFile::save("Klondike", "1\n11\n0\n"));
  std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Unable to save game Klondike"), std::string::npos) << log;
  EXPECT_TRUE(QFile::exists(QDir(folder).filePath("Klondike/keep")));

  // No support folder at all.
  QDir(folder).removeRecursively();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(SavedGameFile::save("Golf", "1\n11\n0\n"));
  log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Unable to save game Golf"), std::string::npos) << log;
  EXPECT_FALSE(SavedGameFile::exists("Golf"));
}

}  // namespace

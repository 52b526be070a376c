// The saved game of each of the five games: a game closed in the middle
// comes back as it was (table, move count, option, history), every move can
// be undone back to the deal, and Restart after the reopening deals the same
// cards. Damaged saved games are refused: Flower Garden's bouquet block value
// by value, and for every game a header value and a card out of range.
#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <algorithm>
#include <sstream>

#include "framework/SavedGameFile.h"
#include "tests/shared/ThievesFixture.h"
#include "tests/freecell/ThievesSolver.h"
#include "tests/support/Solver.h"
#include "views/CardPileView.h"

using namespace thievestest;

namespace {

template <class G>
struct SaveTraits;
template <>
struct SaveTraits<FortyThieves> {
  static constexpr const char* name = "Forty Thieves";
  static constexpr int cards = 104;
  static constexpr bool open = false;
};
template <>
struct SaveTraits<IndianPatience> {
  static constexpr const char* name = "Indian Patience";
  static constexpr int cards = 104;
  static constexpr bool open = false;
};
template <>
struct SaveTraits<BeleagueredCastle> {
  static constexpr const char* name = "Beleaguered Castle";
  static constexpr int cards = 52;
  static constexpr bool open = true;
  static constexpr bool emptyTakesAny = true;
};
template <>
struct SaveTraits<BakersDozen> {
  static constexpr const char* name = "Baker's Dozen";
  static constexpr int cards = 52;
  static constexpr bool open = true;
  static constexpr bool emptyTakesAny = false;
};
template <>
struct SaveTraits<FlowerGarden> {
  static constexpr const char* name = "Flower Garden";
  static constexpr int cards = 52;
  static constexpr bool open = true;
  static constexpr bool emptyTakesAny = true;
};

template <class G>
class Saves : public ThievesTest {
 protected:
  using T = SaveTraits<G>;

  // In the open games, lays out a deal on which playMoves can make `count`
  // moves (a random deal may run out sooner); a stock always takes a click.
  void dealWithMoves(GameWindowController* game, int count) {
    if constexpr (T::open) {
      const int number = gametest::findDealWithMoves(
          OpenRules(T::emptyTakesAny),
          [&](int n) {
            ThievesTest::dealNumber(game, n);
            return openStateOf(game);
          },
          count);
      ASSERT_GT(number, 0) << "no deal with " << count << " moves";
      ThievesTest::dealNumber(game, number);
    }
  }

  // `count` moves by the mouse: stock clicks in the games with a stock, the
  // solver's first move in the others.
  void playMoves(GameWindowController* game, int count) {
    for (int i = 0; i < count; ++i) {
      if constexpr (!T::open) {
        clickStock(game);
      } else {
        OpenRules rules(T::emptyTakesAny);
        const std::vector<OpenMove> moves = rules.moves(openStateOf(game));
        ASSERT_FALSE(moves.empty()) << "no move left";
        const OpenMove& m = moves.front();
        CardPileView* from = m.from < 0 ? viewOf(game, "bouquet") : game->tableau[static_cast<std::size_t>(m.from)];
        CardPtr card = m.from < 0 ? from->cardPile()->cardAtIndex(m.index) : from->cardPile()->topCard();
        if (m.to < 0)
          doubleClick(from, card);
        else
          drag(from, card, game->tableau[static_cast<std::size_t>(m.to)]);
      }
    }
  }
};

using AllGames = ::testing::Types<FortyThieves, IndianPatience, BeleagueredCastle, BakersDozen, FlowerGarden>;
TYPED_TEST_SUITE(Saves, AllGames);

std::vector<std::string> tokens(const QByteArray& text) {
  std::istringstream in(text.toStdString());
  std::vector<std::string> out;
  std::string t;
  while (in >> t) out.push_back(t);
  return out;
}

std::string joined(const std::vector<std::string>& toks) {
  std::string s;
  for (const std::string& t : toks) s += t + "\n";
  return s;
}

// The index of the first token after a pile block starting at i.
std::size_t afterBlock(const std::vector<std::string>& t, std::size_t i) { return i + 2 + 3 * std::stoul(t[i + 1]); }

// The index of the first tableau block (after the header and the stock and
// waste blocks the game has) and of the token after the foundations.
struct Places {
  std::size_t tableauCount = 0;
  std::size_t custom = 0;
};
Places placesIn(const std::vector<std::string>& t, bool stock, bool waste) {
  std::size_t i = 3;
  if (stock) i = afterBlock(t, i);
  if (waste) i = afterBlock(t, i);
  Places p;
  p.tableauCount = i;
  for (int group = 0; group < 2; ++group) {
    const int piles = std::stoi(t[i]);
    ++i;
    for (int k = 0; k < piles; ++k) i = afterBlock(t, i);
  }
  p.custom = i;
  return p;
}

}  // namespace

TYPED_TEST(Saves, AGameClosedMidwayComesBackAndUndoesToItsDeal) {
  using T = SaveTraits<TypeParam>;
  this->prefs->setDoAnimation(false);
  auto* game = this->template open<TypeParam>();
  ASSERT_NE(game, nullptr);
  this->dealWithMoves(game, 5);
  const gametest::Layout dealt = ThievesTest::table(game);
  const int number = game->gameNumber;
  this->playMoves(game, 5);
  ASSERT_EQ(game->moveCount, 5);
  gametest::pressKey(game, "a");  // Autoplay on (it may play on)
  ASSERT_TRUE(game->autoPlay);
  const gametest::Layout middle = ThievesTest::table(game);
  const int moves = game->moveCount;
  const int entries = game->undoList->undoIndex();
  ASSERT_NE(middle, dealt);
  this->closeGame(game);
  ASSERT_TRUE(SavedGameFile::exists(T::name));

  auto* again = this->template open<TypeParam>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(ThievesTest::table(again), middle);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, moves);
  EXPECT_EQ(again->undoList->undoIndex(), entries);
  EXPECT_TRUE(again->autoPlay);
  EXPECT_TRUE(again->autoplayButton->isChecked());
  EXPECT_TRUE(again->undoButton->isEnabled());
  EXPECT_TRUE(again->redealButton->isEnabled());
  EXPECT_EQ(again->redealPile->cardCount(), T::cards);
  if (auto* indian = dynamic_cast<IndianPatience*>(again)) {
    for (std::size_t i = 0; i < 10; ++i)
      EXPECT_EQ(indian->protectedCards[i], again->tableau[i]->cardPile()->bottomCard()) << "pile " << i + 1;
  }
  if (auto* garden = dynamic_cast<FlowerGarden*>(again)) {
    const auto& cards = garden->reservePileView->cardPile()->cards();
    for (std::size_t i = 0; i < cards.size(); ++i) EXPECT_EQ(cards[i]->pos(), static_cast<int>(i));
    // The hidden stock tells no count, restored or after undo.
    EXPECT_EQ(again->stockPile->toolTip(), "");
  }

  ThievesTest::undoAll(again);
  EXPECT_EQ(ThievesTest::table(again), dealt);
  EXPECT_EQ(again->moveCount, 0);
  if (dynamic_cast<FlowerGarden*>(again)) {
    EXPECT_EQ(again->stockPile->toolTip(), "");
  }

  // Restart after the reopening deals the same cards again.
  again->autoPlay = false;
  this->playMoves(again, 1);
  ASSERT_EQ(again->moveCount, 1);
  again->redealButton->trigger();
  EXPECT_EQ(ThievesTest::table(again), dealt);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, 0);
}

TYPED_TEST(Saves, ADamagedSavedGameIsRefusedAndANewDealFollows) {
  using T = SaveTraits<TypeParam>;
  auto* game = this->template open<TypeParam>();
  ASSERT_NE(game, nullptr);
  this->playMoves(game, 2);
  const int numT = game->numT;
  const bool stock = game->stockPile, waste = game->discardPile;
  this->closeGame(game);
  QByteArray text;
  ASSERT_TRUE(SavedGameFile::load(T::name, &text));
  const std::vector<std::string> good = tokens(text);

  std::vector<std::pair<std::string, std::vector<std::string>>> damaged;
  auto with = [&good](std::size_t index, const std::string& value) {
    std::vector<std::string> t = good;
    t.at(index) = value;
    return t;
  };
  const std::size_t firstTableauCard = placesIn(good, stock, waste).tableauCount + 3;
  damaged.push_back({"game number 0", with(1, "0")});
  damaged.push_back({"game number above a million", with(1, "1000001")});
  damaged.push_back({"a face flag of 2", with(firstTableauCard + 1, "2")});
  damaged.push_back({"a card beyond the decks", with(firstTableauCard, std::to_string(T::cards))});
  damaged.push_back({"a tableau pile too many", with(placesIn(good, stock, waste).tableauCount, std::to_string(numT + 1))});
  for (const auto& [what, toks] : damaged) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(SavedGameFile::save(T::name, joined(toks)));
    auto* fresh = this->template open<TypeParam>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(SavedGameFile::exists(T::name)) << "the damaged file is deleted";
    EXPECT_EQ(fresh->moveCount, 0);
    EXPECT_EQ(ThievesTest::cardsOnTable(fresh).size(), static_cast<std::size_t>(T::cards));
    EXPECT_FALSE(fresh->undoList->canUndo());
    fresh->window()->close();
    this->runPending();
    this->flushDeletes();
    SavedGameFile::remove(T::name);
  }
  // The file as written restores.
  ASSERT_TRUE(SavedGameFile::save(T::name, joined(good)));
  auto* restored = this->template open<TypeParam>();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->moveCount, 2);
}

namespace {

class BouquetBlock : public ThievesTest {};

}  // namespace

TEST_F(BouquetBlock, EveryValueOutOfRangeFailsTheRestore) {
  auto* game = open<FlowerGarden>();
  ASSERT_NE(game, nullptr);
  // Two moves out of the bouquet, so the history names the bouquet too.
  OpenRules rules(true);
  std::string dealtBouquet;
  int bouquetMoves = 0;
  for (int number = 1; number < 40 && bouquetMoves < 2; ++number) {
    dealNumber(game, number);
    dealtBouquet = gametest::describe(game->reservePileView);
    bouquetMoves = 0;
    for (; bouquetMoves < 2; ++bouquetMoves) {
      const std::vector<OpenMove> moves = rules.moves(openStateOf(game));
      auto m = std::find_if(moves.begin(), moves.end(), [](const OpenMove& move) { return move.from < 0; });
      if (m == moves.end()) break;
      CardPtr card = game->reservePileView->cardPile()->cardAtIndex(m->index);
      if (m->to < 0)
        doubleClick(game->reservePileView, card);
      else
        drag(game->reservePileView, card, game->tableau[static_cast<std::size_t>(m->to)]);
    }
  }
  ASSERT_EQ(bouquetMoves, 2);
  ASSERT_EQ(game->moveCount, 2);
  closeGame(game);
  QByteArray text;
  ASSERT_TRUE(SavedGameFile::load("Flower Garden", &text));
  const std::vector<std::string> good = tokens(text);

  // Where the bouquet block lies: its pile tag, its count, its cards.
  auto* probe = open<FlowerGarden>();
  ASSERT_NE(probe, nullptr);
  const gametest::Layout restoredTable = table(probe);
  const int bouquetCards = probe->reservePileView->cardPile()->cardCount();
  const std::size_t c = placesIn(good, true, false).custom;
  const std::size_t firstBed = placesIn(good, true, false).tableauCount + 3;
  closeGame(probe);
  ASSERT_EQ(std::stoi(good.at(c + 1)), bouquetCards);
  ASSERT_GE(bouquetCards, 2);
  const std::size_t card0 = c + 2;
  const std::size_t card1 = c + 5;

  auto with = [&good](std::vector<std::pair<std::size_t, std::string>> edits) {
    std::vector<std::string> t = good;
    for (const auto& [i, v] : edits) t.at(i) = v;
    return t;
  };
  const std::string firstBedCard = good.at(firstBed);
  const std::vector<std::pair<const char*, std::vector<std::string>>> damaged = {
      {"a bouquet of 17", with({{c + 1, "17"}})},
      {"a count larger than the cards that follow", with({{c + 1, std::to_string(bouquetCards + 1)}})},
      {"a negative count", with({{c + 1, "-1"}})},
      {"a pos past the bouquet", with({{card0 + 2, std::to_string(bouquetCards)}})},
      {"a negative pos", with({{card1 + 2, "-1"}})},
      {"a card named twice", with({{card1, good.at(card0)}})},
      {"a card of a bed in the bouquet too", with({{card0, firstBedCard}})},
      {"a card tag beyond the deck", with({{card0, "52"}})},
      {"a face flag of 2", with({{card0 + 1, "2"}})},
      {"a wrong pile tag", with({{c, std::to_string(std::stoi(good.at(c)) + 1)}})},
  };
  for (const auto& [what, toks] : damaged) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(SavedGameFile::save("Flower Garden", joined(toks)));
    auto* fresh = open<FlowerGarden>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(SavedGameFile::exists("Flower Garden"));
    EXPECT_EQ(fresh->moveCount, 0);
    EXPECT_EQ(cardsOnTable(fresh).size(), 52u);
    EXPECT_EQ(fresh->reservePileView->cardPile()->cardCount(), 16);
    fresh->window()->close();
    runPending();
    flushDeletes();
    SavedGameFile::remove("Flower Garden");
  }

  // Places inside the bouquet but out of order are renumbered before any
  // undo inserts by them.
  {
    ASSERT_TRUE(SavedGameFile::save("Flower Garden", joined(with({{card0 + 2, "1"}, {card1 + 2, "0"}}))));
    auto* renumbered = open<FlowerGarden>();
    ASSERT_NE(renumbered, nullptr);
    EXPECT_TRUE(SavedGameFile::exists("Flower Garden"));
    EXPECT_EQ(table(renumbered), restoredTable);
    for (int i = 0; i < renumbered->reservePileView->cardPile()->cardCount(); ++i)
      EXPECT_EQ(renumbered->reservePileView->cardPile()->cardAtIndex(i)->pos(), i);
    renumbered->window()->close();
    runPending();
    flushDeletes();
  }

  // The good file restores, its history finds the bouquet by its tag, and
  // undo puts each card back at its place.
  ASSERT_TRUE(SavedGameFile::save("Flower Garden", joined(good)));
  auto* restored = open<FlowerGarden>();
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(table(restored), restoredTable);
  EXPECT_TRUE(restored->redealButton->isEnabled());
  EXPECT_EQ(undoAll(restored), 2);
  EXPECT_EQ(gametest::describe(restored->reservePileView), dealtBouquet);
  for (int i = 0; i < restored->reservePileView->cardPile()->cardCount(); ++i)
    EXPECT_EQ(restored->reservePileView->cardPile()->cardAtIndex(i)->pos(), i);
}

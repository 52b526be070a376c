// Indian Patience, played through its real window with the fixture of the
// games it shares its class with (tests/shared/ThievesFixture.h): the deal pinned card for
// card, the protected cards, the moves and refills made with the mouse and
// undone, and a deal played out to its win.
#include <QAction>
#include <QLabel>
#include <memory>

#include "framework/SavedGameFile.h"
#include "games/spider/IndianPatience.h"
#include "tests/shared/ThievesFixture.h"
#include "views/CardPileView.h"

using namespace thievestest;
using Kind = MoveCase::Kind;

namespace {

class Mends : public ThievesTest {};
class Moves : public ThievesTest {};

// Every pile holds a covered protected card and a card of no use to the
// cases; each case replaces the piles it needs.
gametest::Layout indianTable(const gametest::Layout& piles) {
  gametest::Layout table = {{"t2", "5s JS"}, {"t3", "2c 9C"}, {"t4", "2d 9D"}, {"t5", "2h 9H"}, {"t6", "2s 9S"}, {"t7", "3c TC"},
                            {"t8", "3d TD"}, {"t9", "3h TH"}, {"t10", "3s TS"}, {"stock", "4d"}};
  for (const auto& [name, pile] : piles) table[name] = pile;
  return table;
}

}  // namespace

TEST_F(Deals, IndianPatienceDealsThreeRowsTheFirstFaceDownAndProtected) {
  auto* game = open<IndianPatience>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> deck = shuffledDecks(2, game->gameNumber);
  Expected want;
  dealRows(deck, want, 3, 10, false);
  stockRest(deck, want);
  expectTable(game, want);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 74);
  EXPECT_EQ(game->stockField->text(), "Stock: 74");
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(game->protectedCards[i], game->tableau[i]->cardPile()->bottomCard());
  game->redealButton->trigger();
  expectTable(game, want);
}

// The protected cards are held by reference: a card of an earlier deal
// stays a distinct card while it is named, and every deal names its own.
TEST_F(Mends, ProtectedCardsAreTheDealsOwn) {
  auto* game = open<IndianPatience>();
  ASSERT_NE(game, nullptr);
  std::vector<std::weak_ptr<Card>> old;
  for (const CardPtr& card : game->protectedCards) old.push_back(card);
  game->newGameButton->trigger();
  for (std::size_t i = 0; i < 10; ++i) {
    CardPtr bottom = game->tableau[i]->cardPile()->bottomCard();
    EXPECT_EQ(game->protectedCards[i], bottom);
    EXPECT_FALSE(bottom->faceUp());
  }
  // The old deal's cards are gone once nothing names them, and none of them
  // is taken for a protected card of the new deal.
  for (const auto& weak : old) {
    CardPtr card = weak.lock();
    EXPECT_FALSE(card && game->isProtected(card));
  }
  // Once the stock is out no card is protected.
  arrange(game, {{"t1", "qc 4S"}, {"t2", "jd 5H"}});
  for (const CardPtr& card : game->protectedCards) EXPECT_EQ(card, nullptr);
  drag(game->tableau[0], cardNamed(game->tableau[0], "4S"), game->tableau[1]);
  EXPECT_EQ(gametest::describe(game->tableau[1]), "jd 5H 4S");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "QC");
}

TEST_F(Moves, IndianPatienceMoveCases) {
  auto* game = open<IndianPatience>();
  ASSERT_NE(game, nullptr);
  runCases(game, {
      {"a Four of Spades onto the Five of Hearts", indianTable({{"t1", "qc 4S"}, {"t2", "jd 5H"}}), Kind::Drag, "t1",
       "4S", "t2", {{"t1", "QC"}, {"t2", "jd 5H 4S"}}, 1},
      {"onto the Five of Clubs", indianTable({{"t1", "qc 4S"}, {"t2", "jd 5C"}}), Kind::Drag, "t1", "4S", "t2",
       {{"t2", "jd 5C 4S"}}, 1},
      {"not onto the Five of Spades", indianTable({{"t1", "qc 4S"}, {"t2", "jd 5S"}}), Kind::Drag, "t1", "4S", "t2", {}, 0},
      {"any card onto an empty pile", indianTable({{"t1", "qc 4S"}, {"t2", ""}}), Kind::Drag, "t1", "4S", "t2",
       {{"t1", "QC"}, {"t2", "4S"}}, 1},
      {"a lone protected card takes nothing", indianTable({{"t1", "QC"}, {"t2", "5d JD"}}), Kind::Drag, "t2", "JD", "t1",
       {}, 0},
      {"a lone protected card goes onto no other pile", indianTable({{"t1", "JD"}, {"t2", "5d QC"}}), Kind::Drag, "t1",
       "JD", "t2", {}, 0},
      {"a covered protected card never drags", indianTable({{"t1", "jd 5C"}, {"t2", "5d QC"}}), Kind::Drag, "t1", "jd",
       "t2", {}, 0},
      {"the last face-up card leaves its protected card face up", indianTable({{"t1", "5c 9S"}, {"t2", "9d TH"}}),
       Kind::Drag, "t1", "9S", "t2", {{"t1", "5C"}, {"t2", "9d TH 9S"}}, 1},
      {"a stock click turns one card onto the waste", indianTable({{"t1", "5c 9S"}, {"t2", "9d TH"}}), Kind::StockClick,
       "stock", nullptr, nullptr, {{"stock", ""}, {"waste", "4D"}}, 1},
  });
}

TEST_F(Moves, IndianPatienceRefillsAnEmptiedPileAndOneUndoTakesBothBack) {
  auto* game = open<IndianPatience>();
  ASSERT_NE(game, nullptr);
  struct Case {
    const char* stock;
    const char* refilled;
  };
  for (const Case& c : {Case{"4d 4c 3c 2c", "2c 3C 4C"}, Case{"3c 2c", "2c 3C"}, Case{"2c", "2C"}}) {
    SCOPED_TRACE(c.stock);
    arrange(game, indianTable({{"t1", "AH"}, {"stock", c.stock}}));
    const gametest::Layout before = table(game);
    EXPECT_EQ(game->protectedCards[0], game->tableau[0]->cardPile()->bottomCard());
    doubleClick(game->tableau[0], game->tableau[0]->cardPile()->topCard());
    EXPECT_EQ(gametest::describe(game->foundation[0]), "AH");
    EXPECT_EQ(gametest::describe(game->tableau[0]), c.refilled);
    EXPECT_EQ(game->moveCount, 2);
    game->undoButton->trigger();
    EXPECT_EQ(table(game), before);
    EXPECT_EQ(game->moveCount, 0);
    EXPECT_FALSE(game->undoList->canUndo());
  }
  // With the stock empty nothing is refilled, and a covered bottom card
  // turns up when it is laid bare.
  arrange(game, indianTable({{"t1", "AH"}, {"t2", "8d 9S"}, {"t3", "jc TH"}, {"stock", ""}}));
  doubleClick(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  EXPECT_EQ(gametest::describe(game->tableau[0]), "");
  drag(game->tableau[1], game->tableau[1]->cardPile()->topCard(), game->tableau[2]);
  EXPECT_EQ(gametest::describe(game->tableau[1]), "8D");
  EXPECT_EQ(gametest::describe(game->tableau[2]), "jc TH 9S");
  EXPECT_EQ(game->tableau[0]->cardPile()->cardCount(), 0);
}

// A move that empties a pile while others lie empty (after an undo put a
// card back on the stock) refills every one of them; one Undo takes all
// those refills and the move back, with the stock in its old order.
TEST_F(Moves, IndianPatienceUndoTakesBackEveryRefillOfTheMove) {
  auto* game = open<IndianPatience>();
  ASSERT_NE(game, nullptr);
  arrange(game, indianTable({{"t1", "AH"}, {"t2", ""}, {"stock", "8h 7h 6h 5h 4h 3h 2h"}}));
  const gametest::Layout before = table(game);
  doubleClick(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  EXPECT_EQ(gametest::describe(game->tableau[0]), "2h 3H 4H");
  EXPECT_EQ(gametest::describe(game->tableau[1]), "5h 6H 7H");
  EXPECT_EQ(game->moveCount, 3);
  game->undoButton->trigger();
  EXPECT_EQ(table(game), before);
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(Moves, IndianPatienceAutoplayRefillsAndGoesOn) {
  auto* game = open<IndianPatience>();
  ASSERT_NE(game, nullptr);
  arrange(game, indianTable({{"t1", "kc AS"}, {"t2", "2S"}, {"stock", "5d 4d 3d"}}));
  gametest::pressKey(game, "a");
  ASSERT_TRUE(game->autoPlay);
  EXPECT_EQ(gametest::describe(game->foundation[0]), "AS 2S");
  // t2 emptied and refilled; t1's King stays, face up, alone.
  EXPECT_EQ(gametest::describe(game->tableau[1]), "3d 4D 5D");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "KC");
}

TEST_F(NearWins, IndianPatiencePlayedOutWithTheMouseThroughARefill) {
  prefs->setDoAnimation(false);
  auto* game = open<IndianPatience>();
  ASSERT_NE(game, nullptr);
  arrange(game, nearlyDone({{"stock", "ks"}, {"waste", "KD"}, {"t1", "KH"}, {"t2", "KC"}, {"t3", "KD"}, {"t4", "KS"},
                            {"t5", "KH"}, {"t6", "KC"}}));
  ASSERT_TRUE(spare.empty());
  // The waste's King goes home, and the first empty pile takes the stock's
  // last card, face up since it is alone.
  doubleClick(game->discardPile, game->discardPile->cardPile()->topCard());
  EXPECT_EQ(gametest::describe(game->tableau[6]), "KS");
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 0);
  EXPECT_EQ(game->moveCount, 2);
  for (int i = 0; i < 7; ++i) doubleClick(game->tableau[static_cast<std::size_t>(i)], game->tableau[static_cast<std::size_t>(i)]->cardPile()->topCard());
  expectWon(game, "Indian Patience", 9);
  EXPECT_TRUE(game->winAnimationAtBottom());
  EXPECT_EQ(stats("Indian Patience").gamesWon, 1);
  closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists("Indian Patience"));
}

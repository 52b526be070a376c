// Canfield's moves through real mouse events on the game's pile views: what
// may be dragged where, foundations built from the base rank with
// wrap-around, refills of emptied tableau piles from the reserve, the
// Superior option, double clicks, the stock, autoplay and undo.
#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

#include "cards/CardUndo.h"
#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "tests/canfield/CanfieldTestSupport.h"

using canfield::describe;
using canfield::findCard;

namespace {

// The input that plays a case: Drag goes through dragCard and needs a target pile, while
// DoubleClick lets the game pick the foundation, so those rows leave the target empty.
enum class Action { Drag, DoubleClick };

// One row of the move table: a table laid out by hand, one mouse action on it, and the piles and
// move count that must result. A refused move is a row with no expected piles and 0 moves, which
// makes the test compare the whole table with its state before the action.
struct MoveCase {
  const char* name;
  // Keys are those of arrange. A pile left out starts empty, and every card not named goes face
  // down into the stock, so a row lists just the cards that matter to it.
  std::map<std::string, QString> table;
  // Values count from 0 for the Ace, so the Queen is 11 and the King 12; the rank after the King
  // is the Ace again.
  int base;  // CardValue of the base rank
  bool superior;
  Action action;
  const char* from;
  // Looked up in the source pile alone, so the name must also appear in that pile's entry of the
  // table.
  const char* card;
  const char* to;  // drag target (unused for a double click)
  // The piles after the move; piles not named are as arranged.
  std::map<std::string, QString> expected;
  // A refill from the reserve adds nothing here: a drag that empties a pile and has it refilled
  // still counts 1.
  int moves;  // moveCount afterwards
};

// Base rank Queen in most cases: 11.
const std::vector<MoveCase>& moveCases() {
  // Built on the first call and shared by the test body and the suite's size. Foundations climb in
  // suit from the base rank and wrap, as in QS KS AS 2S; tableau piles go down in alternating
  // colours and wrap too, so 3H 2S AH KS QH is one run. Several rows differ in a single fact, such
  // as the suit of the Ace, the order of the reserve's two cards or the Superior flag, so that a
  // failing row points at one rule. Keep such pairs in step when changing either row.
  static const std::vector<MoveCase> cases = {
      {"base rank onto an empty foundation",
       {{"R", "2C 3C"}, {"T1", "9C QD"}, {"T2", "5H"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "QD", "F2",
       {{"T1", "9C"}, {"F2", "QD"}}, 1},
      {"another rank refused by an empty foundation",
       {{"R", "2C 3C"}, {"T1", "9C JD"}, {"T2", "5H"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "JD", "F2",
       {}, 0},
      {"an Ace goes on the King of its suit",
       {{"R", "2C 3C"}, {"T1", "9C AS"}, {"T2", "5H"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS KS"}},
       11, false, Action::Drag, "T1", "AS", "F1",
       {{"T1", "9C"}, {"F1", "QS KS AS"}}, 1},
      {"the next card of another suit is refused",
       {{"R", "2C 3C"}, {"T1", "9C AH"}, {"T2", "5H"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS KS"}},
       11, false, Action::Drag, "T1", "AH", "F1",
       {}, 0},
      {"a foundation takes one card, not a run",
       {{"R", "2C 3C"}, {"T1", "KS QH"}, {"T2", "5H"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "KS", "F1",
       {}, 0},
      {"a King goes on an Ace of the other colour",
       {{"R", "2C 3C"}, {"T1", "9C KH"}, {"T2", "AS"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "KH", "T2",
       {{"T1", "9C"}, {"T2", "AS KH"}}, 1},
      {"same colour refused on the tableau",
       {{"R", "2C 3C"}, {"T1", "9C 4D"}, {"T2", "5H"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "4D", "T2",
       {}, 0},
      {"a run across the wrap moves as one",
       {{"R", "2C 3C"}, {"T1", "9C 3H 2S AH KS QH"}, {"T2", "4C"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "3H", "T2",
       {{"T1", "9C"}, {"T2", "4C 3H 2S AH KS QH"}}, 1},
      {"a broken run does not move",
       {{"R", "2C 3C"}, {"T1", "9C 3H 2S 10H"}, {"T2", "4C"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "3H", "T2",
       {}, 0},
      {"the reserve's top card goes to the tableau",
       {{"R", "2C 4H"}, {"T1", "9C"}, {"T2", "5S"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "R", "4H", "T2",
       {{"R", "2C"}, {"T2", "5S 4H"}}, 1},
      {"only the reserve's top card moves",
       {{"R", "4H 2C"}, {"T1", "9C"}, {"T2", "5S"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "R", "4H", "T2",
       {}, 0},
      {"nothing is ever dropped on the reserve",
       {{"R", "2C 5S"}, {"T1", "9C 4H"}, {"T2", "8D"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "4H", "R",
       {}, 0},
      {"the waste's top card goes to the tableau",
       {{"R", "2C"}, {"W", "7D 4H"}, {"T1", "9C"}, {"T2", "5S"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "W", "4H", "T2",
       {{"W", "7D"}, {"T2", "5S 4H"}}, 1},
      {"a foundation's top card comes back to the tableau",
       {{"R", "2C"}, {"T1", "9C"}, {"T2", "AH"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS KS"}},
       11, false, Action::Drag, "F1", "KS", "T2",
       {{"F1", "QS"}, {"T2", "AH KS"}}, 1},
      {"an emptied pile is refilled from the reserve's top card",
       {{"R", "2C 6D"}, {"T1", "9C"}, {"T2", "10H"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "9C", "T2",
       {{"R", "2C"}, {"T1", "6D"}, {"T2", "10H 9C"}}, 1},
      {"an empty pile refuses a drop while the reserve holds cards",
       {{"R", "2C 6D"}, {"T1", "9C 7H"}, {"T3", "10H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "7H", "T2",
       {}, 0},
      {"an empty pile takes any run once the reserve is empty",
       {{"T1", "9C 7H 6S"}, {"T3", "10H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::Drag, "T1", "7H", "T2",
       {{"T1", "9C"}, {"T2", "7H 6S"}}, 1},
      {"with Superior an empty pile takes the reserve's top card",
       {{"R", "2C 6D"}, {"T1", "9C"}, {"T3", "10H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, true, Action::Drag, "R", "6D", "T2",
       {{"R", "2C"}, {"T2", "6D"}}, 1},
      {"with Superior an emptied pile stays empty",
       {{"R", "2C 6D"}, {"T1", "9C"}, {"T2", "10H"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, true, Action::Drag, "T1", "9C", "T2",
       {{"T1", ""}, {"T2", "10H 9C"}}, 1},
      {"with Superior a double click that empties a pile leaves it empty",
       {{"R", "2C 8S"}, {"T1", "KS"}, {"T2", "4D"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, true, Action::DoubleClick, "T1", "KS", "",
       {{"T1", ""}, {"F1", "QS KS"}}, 1},
      {"a double click sends the base rank to the first empty foundation",
       {{"R", "2C"}, {"T1", "9C QH"}, {"T2", "5D"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}, {"F2", "QC"}},
       11, false, Action::DoubleClick, "T1", "QH", "",
       {{"T1", "9C"}, {"F3", "QH"}}, 1},
      {"a double click builds across the wrap",
       {{"R", "2C"}, {"W", "AD"}, {"T1", "9C"}, {"T2", "5D"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"},
        {"F2", "QD KD"}},
       11, false, Action::DoubleClick, "W", "AD", "",
       {{"W", ""}, {"F2", "QD KD AD"}}, 1},
      {"a double click from the reserve",
       {{"R", "2C 3S"}, {"T1", "9C"}, {"T2", "5D"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS KS AS 2S"}},
       11, false, Action::DoubleClick, "R", "3S", "",
       {{"R", "2C"}, {"F1", "QS KS AS 2S 3S"}}, 1},
      {"a double click on a card that fits nowhere moves nothing",
       {{"R", "2C"}, {"T1", "9C 5H"}, {"T2", "5D"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::DoubleClick, "T1", "5H", "",
       {}, 0},
      {"a double click that empties a pile refills it",
       {{"R", "2C 8S"}, {"T1", "KS"}, {"T2", "4D"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::DoubleClick, "T1", "KS", "",
       {{"R", "2C"}, {"T1", "8S"}, {"F1", "QS KS"}}, 1},
      {"only a pile's top card goes up on a double click",
       {{"R", "2C"}, {"T1", "KS 5H"}, {"T2", "4D"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QS"}},
       11, false, Action::DoubleClick, "T1", "KS", "",
       {}, 0},
  };
  return cases;
}

// The parameter is an index into moveCases(), so a test's name ends in the row's number:
// MoveThroughTheMouse/5 is the King dropped on an Ace.
class MoveTable : public CanfieldTest, public ::testing::WithParamInterface<std::size_t> {};

}  // namespace

// Runs one row from option to outcome. The named piles are checked against the row, the others
// against a snapshot taken before the action, so a card that strays to a pile the row doesn't
// mention also fails the test.
TEST_P(MoveTable, MoveThroughTheMouse) {
  const MoveCase& c = moveCases()[GetParam()];
  // Puts the row's description into each failure message, since the test's own name holds just a
  // number.
  SCOPED_TRACE(c.name);
  // Stored before the window opens because the game takes its rules from the saved option then;
  // the assertion on superiorRules below confirms that it did.
  writeOption("Superior", c.superior ? "1" : "0");
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->superiorRules, c.superior);
  arrange(game, c.table, c.base);
  // Taken after arrange, not after the deal, so it holds the hand-made table and the filled-up
  // stock.
  QStringList before = describeTable(game);

  CardPileView* from = pileNamed(game, c.from);
  CardPtr card = findCard(from->cardPile()->cards(), QString::fromLatin1(c.card));
  ASSERT_NE(card, nullptr);
  // Must be worked out before the action: once the card has moved, another card, or a refill, is
  // on top of the source pile.
  const bool topCard = card == from->cardPile()->topCard();
  if (c.action == Action::Drag)
    dragCard(game, from, card, pileNamed(game, c.to));
  else
    doubleClickCard(game, from, card);

  // An empty string in the row means the pile must have been emptied, which differs from leaving
  // the pile out: a pile left out must be unchanged.
  for (const auto& [key, cards] : c.expected) EXPECT_EQ(describe(pileNamed(game, key)), cards) << key;
  // Nothing else moved: every pile not named is as it was, and no card is
  // lost or doubled.
  QStringList after = describeTable(game);
  // describeTable lists the piles in a fixed order, so the same index means the same pile in both
  // lists.
  for (int i = 0; i < before.size(); ++i) {
    // Each entry reads "key: cards", so the text before the first colon is the key used by the
    // row.
    const std::string key = before[i].section(':', 0, 0).toStdString();
    if (!c.expected.count(key)) {
      EXPECT_EQ(after[i], before[i]);
    }
  }
  // Catches a card that vanished or was put on two piles, even where the text of the named piles
  // looks right.
  EXPECT_EQ(allCards(game).size(), 52u);
  EXPECT_EQ(game->moveCount, c.moves);
  EXPECT_FALSE(CardPileView::isDragging());
  // A drop, or a double click on a top card whether or not it moves, locks
  // Superior; a refused drag does not.
  const bool locked = c.moves > 0 || (c.action == Action::DoubleClick && topCard);
  // Two rows without a move show the difference: double-clicking the top card 5H, which fits
  // nowhere, still locks the button, while double-clicking KS under 5H leaves it enabled.
  EXPECT_EQ(game->superiorButton->isEnabled(), !locked);
}

// The range's end is excluded and follows the table's size, so a new row becomes a test without a
// change here. Inserting a row in the middle renumbers the tests after it.
INSTANTIATE_TEST_SUITE_P(Canfield, MoveTable, ::testing::Range<std::size_t>(0, moveCases().size()));

// A drop and the refill it causes are two undo records but one counted move. Undo can therefore
// stop between them, with the tableau pile empty and the reserve still holding cards, a state that
// ordinary play without Superior doesn't leave behind.
TEST_F(CanfieldTest, RefillIsUndoneFirstAndTheEmptyPileThenWaitsForTheNextMove) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"R", "2C 6D"}, {"T1", "9C"}, {"T2", "10H"}, {"T3", "8C"}, {"T4", "5S"}, {"W", "7D"}, {"F1", "QS"}}, 11);
  dragCard(game, game->tableau[0], game->tableau[0]->cardPile()->topCard(), game->tableau[1]);
  // 9C went onto 10H and emptied the first pile, so the reserve's top card 6D came down in the
  // same step.
  ASSERT_EQ(describe(game->tableau[0]), "6D");
  ASSERT_EQ(game->moveCount, 1);

  // The first Undo takes back the refill only, and still counts one down.
  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->tableau[0]), "");
  EXPECT_EQ(describe(game->reservePile), "2C 6D");
  EXPECT_EQ(describe(game->tableau[1]), "10H 9C");
  // The count is already back at 0 although 9C still lies on 10H; the second record is yet to be
  // undone.
  EXPECT_EQ(game->moveCount, 0);

  // Meanwhile the empty pile refuses drops: the reserve still holds cards.
  dragCard(game, game->discardPile, game->discardPile->cardPile()->topCard(), game->tableau[0]);
  EXPECT_EQ(describe(game->tableau[0]), "");
  EXPECT_EQ(describe(game->discardPile), "7D");

  // The next move refills it.
  dragCard(game, game->discardPile, game->discardPile->cardPile()->topCard(), game->tableau[2]);
  EXPECT_EQ(describe(game->tableau[2]), "8C 7D");
  // 7D left the waste, not this pile. The refill happens because the pile was found empty after
  // the move, not because this move emptied it.
  EXPECT_EQ(describe(game->tableau[0]), "6D");

  // Undo back: refill, drop, then the first drop.
  game->undoMove(nullptr);
  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->discardPile), "7D");
  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->tableau[0]), "9C");
  EXPECT_EQ(describe(game->tableau[1]), "10H");
  // Three undos use up the history, so the refill undone earlier did not stay in the list: what
  // remained was the first drop, the second drop and the new refill.
  EXPECT_FALSE(game->undoList->canUndo());
}

// With smart dragging on, the game chooses a target as soon as the drag starts, and letting go
// over no pile still drops the card there. Both halves release at a point away from the piles, so
// only the preset target can explain where the card lands.
TEST_F(CanfieldTest, SmartDraggingPresetsTheTargetInItsOrder) {
  prefs->setSmartDragging(true);
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  // The Queen of Hearts fits the King of Clubs and, as the base rank, the
  // empty foundations: the foundations come first.
  arrange(game, {{"R", "2C"}, {"T1", "9C QH"}, {"T2", "KC"}, {"F1", "QS"}}, 11);
  CardPtr queen = game->tableau[0]->cardPile()->topCard();
  // Gives the cards their drawn places, which pointOnCard relies on. It has to be repeated after
  // each arrange, as the cards then lie elsewhere.
  layOut(game);
  const QPointF start = pointOnCard(game->tableau[0], queen);
  pressAt(game->tableau[0], start);
  moveTo(game->tableau[0], start + QPointF(5, -5));
  // foundation[1] is the first empty foundation, since the first one already holds QS.
  EXPECT_EQ(game->tableau[0]->targetView(), game->foundation[1]);
  releaseAt(game->tableau[0], QPointF(5, 5));  // over no pile
  EXPECT_EQ(describe(game->foundation[1]), "QH");

  // A card of another rank: a tableau pile that holds cards before an empty
  // one.
  arrange(game, {{"T1", "9C 8H"}, {"T3", "9S"}, {"F1", "QS"}}, 11);
  CardPtr eight = game->tableau[0]->cardPile()->topCard();
  // There is no reserve in this layout, so the empty second pile would accept 8H as well; this
  // makes the choice between it and 9S a real one.
  layOut(game);
  const QPointF at = pointOnCard(game->tableau[0], eight);
  pressAt(game->tableau[0], at);
  moveTo(game->tableau[0], at + QPointF(5, -5));
  // Index 2 is the third pile, with 9S on it; the empty pile at index 1 comes earlier in the row
  // but is passed over.
  EXPECT_EQ(game->tableau[0]->targetView(), game->tableau[2]);
  releaseAt(game->tableau[0], QPointF(5, 5));
  EXPECT_EQ(describe(game->tableau[2]), "9S 8H");
}

// One click turns three cards one at a time, which reverses their order on the waste, and one undo
// returns all three. The locks on Draw and Superior outlast the undo.
TEST_F(CanfieldTest, StockTurnsDrawCountCardsAndUndoPutsThemBack) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->numDraw, 3);
  arrange(game, {{"R", "2C"}, {"S", "4D 5D 6D 7D 8D"}, {"T1", "9C"}, {"F1", "QS"}}, 11);
  // The arranged stock: the other cards under the named five, 8D on top.
  game->flights = 0;
  clickPile(game, game->stockPile);
  // Reads bottom first: 8D was turned first, so 6D ends up on top and is the card that can be
  // played.
  EXPECT_EQ(describe(game->discardPile), "8D 7D 6D");
  EXPECT_EQ(game->moveCount, 1);
  EXPECT_EQ(game->flights, 1) << "only the third card flies";
  EXPECT_TRUE(game->stockHasBeenClicked);
  EXPECT_FALSE(game->drawButton->isEnabled());
  EXPECT_FALSE(game->superiorButton->isEnabled());
  // The expected text is built from the pile itself. Here it is 46: 52 cards less the three laid
  // out (2C, 9C, QS) and the three just turned.
  EXPECT_EQ(game->stockField->text(), QStringLiteral("Stock: %1").arg(game->stockPile->cardPile()->cardCount()));

  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->discardPile), "");
  // Compares the end of the text alone, because the test names just the top five cards of the
  // stock. The three cards went back in reverse, 6D first and 8D last, face down again.
  EXPECT_TRUE(describe(game->stockPile).endsWith("[4D] [5D] [6D] [7D] [8D]")) << describe(game->stockPile).toStdString();
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->drawButton->isEnabled()) << "undo never unlocks Draw";
}

// A click on an empty stock first turns the waste over and then draws, as two undo records that
// count as one move.
TEST_F(CanfieldTest, EmptyStockRecyclesAndTurnsInTheSameClick) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  std::map<std::string, QString> table = {{"R", "10C JC"}, {"W", "4D 5D 6D 7D"}, {"T1", "9C"}, {"F1", "QS"}};
  // Every other card on the foundations and the tableau, so the stock is
  // empty.
  table["F2"] = "QH KH AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH";
  // Piles laid out by hand need not be legal builds: the diamonds jump from 3D to 8D because 4D to
  // 7D are on the waste. What matters is that all 52 cards are named; one left out would land in
  // the stock.
  table["F3"] = "QC KC AC 2C 3C 4C 5C 6C 7C 8C";
  table["F4"] = "QD KD AD 2D 3D 8D 9D 10D JD";
  table["T2"] = "KS AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS";
  arrange(game, table, 11);
  ASSERT_EQ(game->stockPile->cardPile()->cardCount(), 0);
  game->flights = 0;
  clickPile(game, game->stockPile);
  EXPECT_EQ(describe(game->discardPile), "4D 5D 6D");
  // Turned over, the waste 4D 5D 6D 7D becomes a stock with 4D on top, so the three cards drawn
  // are 4D, 5D and 6D, and 7D is left.
  EXPECT_EQ(describe(game->stockPile), "[7D]");
  EXPECT_EQ(game->moveCount, 1);
  EXPECT_EQ(game->undoList->undoIndex(), 2) << "a recycle record, then a draw record";

  game->undoMove(nullptr);
  // Only the draw is undone here; the recycled waste is still the stock, in its turned order with
  // 4D on top.
  EXPECT_EQ(describe(game->stockPile), "[7D] [6D] [5D] [4D]");
  EXPECT_EQ(describe(game->discardPile), "");
  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->discardPile), "4D 5D 6D 7D");
  EXPECT_EQ(describe(game->stockPile), "");
  // The click added 1 for its two records and the two undos took off 1 each: 1 - 2 = -1. The count
  // has no floor at zero.
  EXPECT_EQ(game->moveCount, -1) << "every Undo counts one down, the recycle's too";
}

// The click moves no card and counts no move, yet it leaves an undo record and locks both options.
// Undoing that record changes nothing on the table but still takes 1 off the count, hence -1 at
// the end.
TEST_F(CanfieldTest, ClickWithStockAndWasteEmptyRecordsAnEmptyRecycle) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  std::map<std::string, QString> table = {{"R", "10C JC"}, {"T1", "9C"}, {"F1", "QS"}};
  table["F2"] = "QH KH AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH";
  table["F3"] = "QC KC AC 2C 3C 4C 5C 6C 7C 8C";
  table["F4"] = "QD KD AD 2D 3D 4D 5D 6D 7D 8D 9D 10D JD";
  table["T2"] = "KS AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS";
  arrange(game, table, 11);
  EXPECT_FALSE(game->stockPile->showRecycle()) << "no recycle mark on a bare stock and waste";
  const QStringList before = describeTable(game);
  clickPile(game, game->stockPile);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(game->undoList->undoIndex(), 1);
  EXPECT_FALSE(game->drawButton->isEnabled());
  EXPECT_FALSE(game->superiorButton->isEnabled());
  game->undoMove(nullptr);
  EXPECT_EQ(describeTable(game), before);
  EXPECT_EQ(game->moveCount, -1);
}

// With fewer cards than the draw count the click turns what there is and doesn't recycle the waste
// to make up three. The flight belongs to the third card, so two cards turn without one.
TEST_F(CanfieldTest, DrawThreeWithTwoCardsLeftTurnsBothWithoutAFlight) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  std::map<std::string, QString> table = {{"R", "10C JC"}, {"T1", "9C"}, {"F1", "QS"}, {"S", "4D 5D"}};
  table["F2"] = "QH KH AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH";
  table["F3"] = "QC KC AC 2C 3C 4C 5C 6C 7C 8C";
  table["F4"] = "QD KD AD 2D 3D 6D 7D 8D 9D 10D JD";
  table["T2"] = "KS AS 2S 3S 4S 5S 6S 7S 8S 9S 10S JS";
  arrange(game, table, 11);
  game->flights = 0;
  clickPile(game, game->stockPile);
  // 5D was on top of the stock, so it was turned first and lies under 4D.
  EXPECT_EQ(describe(game->discardPile), "5D 4D");
  EXPECT_EQ(game->flights, 0);
  EXPECT_EQ(game->moveCount, 1);
  EXPECT_TRUE(game->stockPile->showRecycle()) << "the waste holds cards";
}

// Keys are sent straight to the window, so the test doesn't depend on which widget has the focus.
TEST_F(CanfieldTest, SpaceClicksTheStockAndAToggledAutoplayIsWritten) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QCoreApplication::sendEvent(game->window(), &space);
  // A fresh deal puts 13 cards in the reserve, 4 on the tableau and 1 on a foundation, leaving 34
  // in the stock; drawing three makes 31, and the second space below makes 28.
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 31);
  EXPECT_EQ(game->moveCount, 1);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(game->window(), &a);
  EXPECT_TRUE(game->autoPlay);
  EXPECT_EQ(readOption("Autoplay"), "1");
  prefs->setCommandKey(true);
  QCoreApplication::sendEvent(game->window(), &a);
  // Autoplay was on already, so a key that still worked would have switched it off.
  EXPECT_TRUE(game->autoPlay) << "with CtrlKey on, a does nothing";
  QCoreApplication::sendEvent(game->window(), &space);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 28) << "the space still clicks the stock";
}

// Follows the Draw and Superior controls from the click to the stored option and the look of the
// piles. All option changes come before the stock click, which would lock both controls.
TEST_F(CanfieldTest, OptionsAreWrittenAtOnceAndTakeEffect) {
  writeOption("Draw", "7");
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->numDraw, 3) << "a stored Draw other than 1 or 3 reads as the default";
  EXPECT_EQ(game->drawButton->currentIndex(), 1);
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 3);

  // The Draw pop-up, as the player picks its first item.
  game->drawButton->setCurrentIndex(0);
  // QComboBox emits activated for a choice made by the user, not for setCurrentIndex, so the test
  // has to emit it to reach the game's handler.
  emit game->drawButton->activated(0);
  EXPECT_EQ(game->numDraw, 1);
  EXPECT_EQ(readOption("Draw"), "1");
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 1);
  // The statistics section follows the draw count, so changing Draw also changes which section the
  // statistics button opens.
  EXPECT_EQ(game->variantSection(), "CanfieldDrawOne");
  game->statsClick(nullptr);
  EXPECT_EQ(host->statsSections, QStringList{"CanfieldDrawOne"});

  // Superior before the first move: written, and the reserve fans out.
  EXPECT_EQ(game->reservePile->getYOffset(), 4);
  game->superiorButton->click();
  EXPECT_TRUE(game->superiorRules);
  EXPECT_TRUE(game->superiorButton->isChecked());
  EXPECT_EQ(readOption("Superior"), "1");
  // The wider step shows the reserve's cards fanned out under Superior; switching it off below
  // brings the step back to 4.
  EXPECT_EQ(game->reservePile->getYOffset(), 20);
  game->superiorButton->click();
  EXPECT_EQ(readOption("Superior"), "0");
  EXPECT_EQ(game->reservePile->getYOffset(), 4);

  // The next stock click turns one card.
  clickPile(game, game->stockPile);
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 1);
}

TEST_F(CanfieldTest, AutoplayPlaysEveryFittingCardAndRefillsAsItGoes) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"R", "5C 3C KH"}, {"W", "2D"}, {"T1", "AD"}, {"T2", "9S"}, {"T3", "8H"}, {"T4", "7S"}, {"F1", "QD KD"}, {"F2", "QH"}},
          11);
  // Switching autoplay on plays at once; no move by the player is needed to start it.
  game->autoPlayClick(nullptr);
  ASSERT_TRUE(game->autoPlay);
  // KH from the reserve, AD from the tableau (its pile refilled with 3C),
  // then 2D from the waste.
  EXPECT_EQ(describe(game->foundation[1]), "QH KH");
  // Each card opens the way for the next: AD fits on KD, and only then does 2D from the waste fit
  // on AD.
  EXPECT_EQ(describe(game->foundation[0]), "QD KD AD 2D");
  // KH had left the reserve by the time AD emptied this pile, so the refill was 3C, the new top
  // card.
  EXPECT_EQ(describe(game->tableau[0]), "3C");
  EXPECT_EQ(describe(game->reservePile), "5C");
  EXPECT_EQ(describe(game->discardPile), "");
  // KH, AD and 2D are counted; the refill with 3C is not.
  EXPECT_EQ(game->moveCount, 3);
}

// A card brought down from a foundation would fit straight back, so autoplay holds off after such
// a drag. The test checks that the hold survives a double click and is lifted by a stock click.
TEST_F(CanfieldTest, NoAutoplayAfterADragFromAFoundationUntilADragStartsElsewhere) {
  writeOption("Autoplay", "1");
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->autoPlay);
  arrange(game, {{"R", "2C 3C"}, {"T1", "AS"}, {"T2", "9C 5H"}, {"T3", "8D"}, {"T4", "7C"}, {"F1", "QD KD"}}, 11);
  // The King of Diamonds comes down onto the black Ace; autoplay would send
  // it straight back.
  dragCard(game, game->foundation[0], game->foundation[0]->cardPile()->topCard(), game->tableau[0]);
  EXPECT_EQ(describe(game->tableau[0]), "AS KD");
  EXPECT_EQ(describe(game->foundation[0]), "QD");
  // A double click made afterwards does not start autoplay either.
  doubleClickCard(game, game->tableau[1], game->tableau[1]->cardPile()->topCard());
  // 5H fits nowhere, so the double click moves nothing itself; KD staying down shows that no
  // autoplay ran after it.
  EXPECT_EQ(describe(game->tableau[0]), "AS KD");
  // A stock click does.
  clickPile(game, game->stockPile);
  // Checks the start of the pile only, as cards turned up from the stock may let autoplay build
  // further on KD.
  EXPECT_TRUE(describe(game->foundation[0]).startsWith("QD KD")) << describe(game->foundation[0]).toStdString();
  EXPECT_EQ(describe(game->tableau[0]), "AS");
}

// The win comes about inside the handling of a single drop, after a refill and three automatic
// moves, and it must still be recorded one time only.
TEST_F(CanfieldTest, AnAutoplayChainThatWinsRecordsTheWinOnce) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  std::map<std::string, QString> table;
  table["F1"] = "QH KH AH 2H 3H 4H 5H 6H 7H 8H 9H 10H JH";
  table["F2"] = "QC KC AC 2C 3C 4C 5C 6C 7C 8C 9C 10C JC";
  table["F3"] = "QD KD AD 2D 3D 4D 5D 6D 7D 8D 9D 10D";
  table["F4"] = "QS KS AS 2S 3S 4S 5S 6S 7S 8S 9S";
  table["R"] = "JS";
  table["T1"] = "10S";
  table["T2"] = "JD";
  // The foundations start with 13 + 13 + 12 + 11 = 49 cards; the missing three are 10S, JS and JD.
  arrange(game, table, 11);
  game->moveCount = 10;
  // Set directly because autoPlayClick would start playing right away and send 10S up before it
  // could be dragged.
  game->autoPlay = true;
  // 10S onto JD empties its pile; the refill brings JS, and the autoplay
  // chain that follows (10S, JS, JD) wins inside the drop.
  dragCard(game, game->tableau[0], game->tableau[0]->cardPile()->topCard(), game->tableau[1]);
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, 52);
  // A result goes both to the game's overall section and to the section for the draw count in use,
  // here three; the draw-one section stays untouched.
  EXPECT_EQ(stats("Canfield").gamesWon, 1);
  EXPECT_EQ(stats("Canfield").gamesAttempted, 1);
  EXPECT_EQ(stats("CanfieldDrawThree").gamesWon, 1);
  EXPECT_EQ(stats("CanfieldDrawThree").gamesAttempted, 1);
  EXPECT_EQ(stats("CanfieldDrawOne").gamesAttempted, 0);
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_FALSE(game->undoList->canUndo());
  // A won deal takes no more moves.
  clickPile(game, game->stockPile);
  // 10 set by hand, 1 for the drop and 3 for the automatic moves; the refill with JS adds nothing,
  // and neither does the click after the win.
  EXPECT_EQ(game->moveCount, 14);
}

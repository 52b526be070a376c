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
#include "tests/klondike/CanfieldFixture.h"

using canfieldtest::cardOn;
using canfieldtest::describe;
using canfieldtest::Layout;

namespace {

enum class Action { Drag, DoubleClick };

// One row of the move table: the piles to lay out, the options, one mouse action and the outcome.
// An empty `expected` with 0 moves means the action is refused.
struct MoveCase {
  const char* name;
  Layout table;
  int base;  // CardValue of the base rank
  bool superior;
  Action action;
  const char* from;
  const char* card;
  const char* to;  // drag target (unused for a double click)
  // The piles after the move; piles not named are as arranged.
  Layout expected;
  int moves;  // moveCount afterwards
};

// Base rank Queen in most cases: 11.
const std::vector<MoveCase>& moveCases() {
  // Ranks count from 0 for the Ace, so 11 is the Queen and a foundation runs Q, K, A, 2 and so on
  // up to J. Rows that differ in one card or one option sit close together, so a failure points at
  // a single rule. The list is a function-local static, built on first use, because its size is
  // already needed when the tests are registered.
  static const std::vector<MoveCase> cases = {
      {"base rank onto an empty foundation",
       {{"reserve", "2C 3C"}, {"t1", "9C QD"}, {"t2", "5H"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "QD", "f2",
       {{"t1", "9C"}, {"f2", "QD"}}, 1},
      {"another rank refused by an empty foundation",
       {{"reserve", "2C 3C"}, {"t1", "9C JD"}, {"t2", "5H"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "JD", "f2",
       {}, 0},
      {"an Ace goes on the King of its suit",
       {{"reserve", "2C 3C"}, {"t1", "9C AS"}, {"t2", "5H"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS KS"}},
       11, false, Action::Drag, "t1", "AS", "f1",
       {{"t1", "9C"}, {"f1", "QS KS AS"}}, 1},
      {"the next card of another suit is refused",
       {{"reserve", "2C 3C"}, {"t1", "9C AH"}, {"t2", "5H"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS KS"}},
       11, false, Action::Drag, "t1", "AH", "f1",
       {}, 0},
      {"a foundation takes one card, not a run",
       {{"reserve", "2C 3C"}, {"t1", "KS QH"}, {"t2", "5H"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "KS", "f1",
       {}, 0},
      {"a King goes on an Ace of the other colour",
       {{"reserve", "2C 3C"}, {"t1", "9C KH"}, {"t2", "AS"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "KH", "t2",
       {{"t1", "9C"}, {"t2", "AS KH"}}, 1},
      {"same colour refused on the tableau",
       {{"reserve", "2C 3C"}, {"t1", "9C 4D"}, {"t2", "5H"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "4D", "t2",
       {}, 0},
      {"a run across the wrap moves as one",
       {{"reserve", "2C 3C"}, {"t1", "9C 3H 2S AH KS QH"}, {"t2", "4C"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "3H", "t2",
       {{"t1", "9C"}, {"t2", "4C 3H 2S AH KS QH"}}, 1},
      {"a broken run does not move",
       {{"reserve", "2C 3C"}, {"t1", "9C 3H 2S TH"}, {"t2", "4C"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "3H", "t2",
       {}, 0},
      {"the reserve's top card goes to the tableau",
       {{"reserve", "2C 4H"}, {"t1", "9C"}, {"t2", "5S"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "reserve", "4H", "t2",
       {{"reserve", "2C"}, {"t2", "5S 4H"}}, 1},
      {"only the reserve's top card moves",
       {{"reserve", "4H 2C"}, {"t1", "9C"}, {"t2", "5S"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "reserve", "4H", "t2",
       {}, 0},
      {"nothing is ever dropped on the reserve",
       {{"reserve", "2C 5S"}, {"t1", "9C 4H"}, {"t2", "8D"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "4H", "reserve",
       {}, 0},
      {"the waste's top card goes to the tableau",
       {{"reserve", "2C"}, {"waste", "7D 4H"}, {"t1", "9C"}, {"t2", "5S"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "waste", "4H", "t2",
       {{"waste", "7D"}, {"t2", "5S 4H"}}, 1},
      {"a foundation's top card comes back to the tableau",
       {{"reserve", "2C"}, {"t1", "9C"}, {"t2", "AH"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS KS"}},
       11, false, Action::Drag, "f1", "KS", "t2",
       {{"f1", "QS"}, {"t2", "AH KS"}}, 1},
      {"an emptied pile is refilled from the reserve's top card",
       {{"reserve", "2C 6D"}, {"t1", "9C"}, {"t2", "TH"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "9C", "t2",
       {{"reserve", "2C"}, {"t1", "6D"}, {"t2", "TH 9C"}}, 1},
      {"an empty pile refuses a drop while the reserve holds cards",
       {{"reserve", "2C 6D"}, {"t1", "9C 7H"}, {"t3", "TH"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "7H", "t2",
       {}, 0},
      {"an empty pile takes any run once the reserve is empty",
       {{"t1", "9C 7H 6S"}, {"t3", "TH"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::Drag, "t1", "7H", "t2",
       {{"t1", "9C"}, {"t2", "7H 6S"}}, 1},
      {"with Superior an empty pile takes the reserve's top card",
       {{"reserve", "2C 6D"}, {"t1", "9C"}, {"t3", "TH"}, {"t4", "7S"}, {"f1", "QS"}},
       11, true, Action::Drag, "reserve", "6D", "t2",
       {{"reserve", "2C"}, {"t2", "6D"}}, 1},
      {"with Superior an emptied pile stays empty",
       {{"reserve", "2C 6D"}, {"t1", "9C"}, {"t2", "TH"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, true, Action::Drag, "t1", "9C", "t2",
       {{"t1", ""}, {"t2", "TH 9C"}}, 1},
      {"with Superior a double click that empties a pile leaves it empty",
       {{"reserve", "2C 8S"}, {"t1", "KS"}, {"t2", "4D"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, true, Action::DoubleClick, "t1", "KS", "",
       {{"t1", ""}, {"f1", "QS KS"}}, 1},
      {"a double click sends the base rank to the first empty foundation",
       {{"reserve", "2C"}, {"t1", "9C QH"}, {"t2", "5D"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}, {"f2", "QC"}},
       11, false, Action::DoubleClick, "t1", "QH", "",
       {{"t1", "9C"}, {"f3", "QH"}}, 1},
      {"a double click builds across the wrap",
       {{"reserve", "2C"}, {"waste", "AD"}, {"t1", "9C"}, {"t2", "5D"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"},
        {"f2", "QD KD"}},
       11, false, Action::DoubleClick, "waste", "AD", "",
       {{"waste", ""}, {"f2", "QD KD AD"}}, 1},
      {"a double click from the reserve",
       {{"reserve", "2C 3S"}, {"t1", "9C"}, {"t2", "5D"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS KS AS 2S"}},
       11, false, Action::DoubleClick, "reserve", "3S", "",
       {{"reserve", "2C"}, {"f1", "QS KS AS 2S 3S"}}, 1},
      {"a double click on a card that fits nowhere moves nothing",
       {{"reserve", "2C"}, {"t1", "9C 5H"}, {"t2", "5D"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::DoubleClick, "t1", "5H", "",
       {}, 0},
      {"a double click that empties a pile refills it",
       {{"reserve", "2C 8S"}, {"t1", "KS"}, {"t2", "4D"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::DoubleClick, "t1", "KS", "",
       {{"reserve", "2C"}, {"t1", "8S"}, {"f1", "QS KS"}}, 1},
      {"only a pile's top card goes up on a double click",
       {{"reserve", "2C"}, {"t1", "KS 5H"}, {"t2", "4D"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QS"}},
       11, false, Action::DoubleClick, "t1", "KS", "",
       {}, 0},
  };
  return cases;
}

// The parameter is an index into moveCases() and not the case itself, so the generated test names
// carry numbers; the case's own name is added through SCOPED_TRACE.
class MoveTable : public CanfieldTest, public ::testing::WithParamInterface<std::size_t> {};

}  // namespace

TEST_P(MoveTable, MoveThroughTheMouse) {
  const MoveCase& c = moveCases()[GetParam()];
  SCOPED_TRACE(c.name);
  // Superior is stored before opening because the game reads it then. Each case writes it either
  // way, so no case depends on a default.
  writeOption("Superior", c.superior ? "1" : "0");
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->superiorRules, c.superior);
  arrange(game, c.table, c.base);
  // Taken after arranging and before the mouse action, as the reference for the piles a case does
  // not name.
  const Layout before = describeTable(game);

  CardPileView* from = pileNamed(game, c.from);
  CardPtr card = cardOn(from, c.card);
  ASSERT_NE(card, nullptr);
  // Worked out before the action, since a successful move takes the card away and changes which
  // one is on top.
  const bool topCard = card == from->cardPile()->topCard();
  if (c.action == Action::Drag)
    dragCard(game, from, card, pileNamed(game, c.to));
  else
    doubleClickCard(game, from, card);

  for (const auto& [key, cards] : c.expected) EXPECT_EQ(describe(pileNamed(game, key)), cards) << key;
  // Nothing else moved: every pile not named is as it was, and no card is
  // lost or doubled.
  const Layout after = describeTable(game);
  for (const auto& [key, cards] : before) {
    if (!c.expected.count(key)) {
      EXPECT_EQ(after.at(key), cards) << key;
    }
  }
  EXPECT_EQ(allCards(game).size(), 52u);
  EXPECT_EQ(game->moveCount, c.moves);
  EXPECT_FALSE(InputState::isDragging());
  // A drop, or a double click on a top card whether or not it moves, locks
  // Superior; a refused drag does not.
  const bool locked = c.moves > 0 || (c.action == Action::DoubleClick && topCard);
  EXPECT_EQ(game->superiorButton->isEnabled(), !locked);
}

// The range stops before its end value, so the indices run from 0 to size() - 1 and a row added to
// the table is picked up by itself.
INSTANTIATE_TEST_SUITE_P(Canfield, MoveTable, ::testing::Range<std::size_t>(0, moveCases().size()));

TEST_F(CanfieldTest, RefillIsUndoneFirstAndTheEmptyPileThenWaitsForTheNextMove) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  // Moving 9C onto TH empties t1, and the reserve's 6D fills it at once. That makes two undo
  // records but one counted move, which the steps below take apart.
  arrange(game, {{"reserve", "2C 6D"}, {"t1", "9C"}, {"t2", "TH"}, {"t3", "8C"}, {"t4", "5S"}, {"waste", "7D"}, {"f1", "QS"}}, 11);
  dragCard(game, game->tableau[0], game->tableau[0]->cardPile()->topCard(), game->tableau[1]);
  ASSERT_EQ(describe(game->tableau[0]), "6D");
  ASSERT_EQ(game->moveCount, 1);

  // The first Undo takes back the refill only, and still counts one down.
  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->tableau[0]), "");
  EXPECT_EQ(describe(game->reservePile), "2C 6D");
  EXPECT_EQ(describe(game->tableau[1]), "TH 9C");
  // The count is already back at 0 although 9C still lies on TH: the counter follows the number of
  // Undos and not the moves still standing.
  EXPECT_EQ(game->moveCount, 0);

  // Meanwhile the empty pile refuses drops: the reserve still holds cards.
  dragCard(game, game->discardPile, game->discardPile->cardPile()->topCard(), game->tableau[0]);
  // Superior is off, so the gap may be filled only by the automatic refill, and Undo by itself
  // does not start one.
  EXPECT_EQ(describe(game->tableau[0]), "");
  EXPECT_EQ(describe(game->discardPile), "7D");

  // The next move refills it.
  dragCard(game, game->discardPile, game->discardPile->cardPile()->topCard(), game->tableau[2]);
  EXPECT_EQ(describe(game->tableau[2]), "8C 7D");
  // 7D went from the waste to t3, which has nothing to do with t1. The refill follows a completed
  // move and looks for an empty pile wherever it is.
  EXPECT_EQ(describe(game->tableau[0]), "6D");

  // Undo back: refill, drop, then the first drop.
  game->undoMove(nullptr);
  // The first of these two Undos lifts 6D back to the reserve, the second brings 7D back to the
  // waste.
  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->discardPile), "7D");
  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->tableau[0]), "9C");
  EXPECT_EQ(describe(game->tableau[1]), "TH");
  // Four records were written and four Undos made, one of them before the second drag, so the
  // history has to be empty here.
  EXPECT_FALSE(game->undoList->canUndo());
}

TEST_F(CanfieldTest, SmartDraggingPresetsTheTargetInItsOrder) {
  // With this preference a drag chooses its target as soon as it starts, before the pointer has
  // reached another pile.
  prefs->setSmartDragging(true);
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  // The Queen of Hearts fits the King of Clubs and, as the base rank, the
  // empty foundations: the foundations come first.
  arrange(game, {{"reserve", "2C"}, {"t1", "9C QH"}, {"t2", "KC"}, {"f1", "QS"}}, 11);
  CardPtr queen = game->tableau[0]->cardPile()->topCard();
  layOut(game);
  const QPointF start = pointOnCard(game->tableau[0], queen);
  pressAt(game->tableau[0], start);
  // A few pixels are enough to turn the press into a drag, and the pointer is still over the
  // source pile when the preset target is checked.
  moveTo(game->tableau[0], start + QPointF(5, -5));
  // f1 is taken by QS, so foundation[1] is the first empty one. KC on t2 would also accept the red
  // Queen but comes later in the order.
  EXPECT_EQ(game->tableau[0]->targetView(), game->foundation[1]);
  // Let go where no pile lies, the card still travels to the preset target instead of returning.
  releaseAt(game->tableau[0], QPointF(5, 5));  // over no pile
  EXPECT_EQ(describe(game->foundation[1]), "QH");

  // A card of another rank: a tableau pile that holds cards before an empty
  // one.
  arrange(game, {{"t1", "9C 8H"}, {"t3", "9S"}, {"f1", "QS"}}, 11);
  CardPtr eight = game->tableau[0]->cardPile()->topCard();
  layOut(game);
  const QPointF at = pointOnCard(game->tableau[0], eight);
  pressAt(game->tableau[0], at);
  moveTo(game->tableau[0], at + QPointF(5, -5));
  // The reserve is empty here, so the empty t2 would take 8H and comes first by number. It is
  // passed over for t3, whose 9S makes a real sequence. The foundations are out, since the base
  // rank is the Queen.
  EXPECT_EQ(game->tableau[0]->targetView(), game->tableau[2]);
  releaseAt(game->tableau[0], QPointF(5, 5));
  EXPECT_EQ(describe(game->tableau[2]), "9S 8H");
}

TEST_F(CanfieldTest, StockTurnsDrawCountCardsAndUndoPutsThemBack) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->numDraw, 3);
  arrange(game, {{"reserve", "2C"}, {"stock", "4d 5d 6d 7d 8d"}, {"t1", "9C"}, {"f1", "QS"}}, 11);
  // The arranged stock: the other cards under the named five, 8D on top.
  game->flights.clear();
  clickPile(game, game->stockPile);
  // The cards come off the stock one at a time, so their order turns round: 8D is first and ends
  // up lowest, and 6D becomes the playable top card.
  EXPECT_EQ(describe(game->discardPile), "8D 7D 6D");
  EXPECT_EQ(game->moveCount, 1);
  EXPECT_EQ(game->flights.size(), 1u) << "only the third card flies";
  EXPECT_TRUE(game->stockHasBeenClicked);
  EXPECT_FALSE(game->drawButton->isEnabled());
  EXPECT_FALSE(game->superiorButton->isEnabled());
  EXPECT_EQ(game->stockField->text(), QStringLiteral("Stock: %1").arg(game->stockPile->cardPile()->cardCount()));

  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->discardPile), "");
  // One Undo returns the whole group of three, face down and in the old order. The comparison
  // looks at the end of the pile, because the unnamed cards lie beneath the five.
  EXPECT_TRUE(describe(game->stockPile).ends_with("4d 5d 6d 7d 8d")) << describe(game->stockPile);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->drawButton->isEnabled()) << "undo never unlocks Draw";
}

TEST_F(CanfieldTest, EmptyStockRecyclesAndTurnsInTheSameClick) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  // Unnamed cards would land in the stock, so an empty stock requires all 52 to be named
  // somewhere. The piles are merely a place to put them: f4 jumps from 3D to 8D because the cards
  // between lie on the waste.
  Layout table = {{"reserve", "TC JC"}, {"waste", "4D 5D 6D 7D"}, {"t1", "9C"}, {"f1", "QS"}};
  // Every other card on the foundations and the tableau, so the stock is
  // empty.
  table["f2"] = "QH KH AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH";
  table["f3"] = "QC KC AC 2C 3C 4C 5C 6C 7C 8C";
  table["f4"] = "QD KD AD 2D 3D 8D 9D TD JD";
  table["t2"] = "KS AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS";
  arrange(game, table, 11);
  ASSERT_EQ(game->stockPile->cardPile()->cardCount(), 0);
  game->flights.clear();
  clickPile(game, game->stockPile);
  // The recycle turns the waste over, so 4D, its lowest card, becomes the top of the stock. The
  // same click then turns 4D, 5D and 6D, and 7D remains.
  EXPECT_EQ(describe(game->discardPile), "4D 5D 6D");
  EXPECT_EQ(describe(game->stockPile), "7d");
  // The recycle gets an undo record but is not counted as a move, so one click gives two records
  // and a count of 1.
  EXPECT_EQ(game->moveCount, 1);
  EXPECT_EQ(game->undoList->undoIndex(), 2) << "a recycle record, then a draw record";

  // Takes back the draw alone and leaves the recycled stock of four. It needs a second Undo to
  // return the cards to the waste.
  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->stockPile), "7d 6d 5d 4d");
  EXPECT_EQ(describe(game->discardPile), "");
  game->undoMove(nullptr);
  EXPECT_EQ(describe(game->discardPile), "4D 5D 6D 7D");
  EXPECT_EQ(describe(game->stockPile), "");
  EXPECT_EQ(game->moveCount, -1) << "every Undo counts one down, the recycle's too";
}

TEST_F(CanfieldTest, ClickWithStockAndWasteEmptyRecordsAnEmptyRecycle) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  // As above, but 4D to 7D go to f4 as well, so neither the stock nor the waste holds a card.
  Layout table = {{"reserve", "TC JC"}, {"t1", "9C"}, {"f1", "QS"}};
  table["f2"] = "QH KH AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH";
  table["f3"] = "QC KC AC 2C 3C 4C 5C 6C 7C 8C";
  table["f4"] = "QD KD AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD";
  table["t2"] = "KS AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS";
  arrange(game, table, 11);
  EXPECT_FALSE(game->stockPile->showRecycle()) << "no recycle mark on a bare stock and waste";
  const Layout before = describeTable(game);
  clickPile(game, game->stockPile);
  // Nothing could be turned, so no move is counted, but the click still writes a recycle record
  // and locks both options as any stock click does.
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(game->undoList->undoIndex(), 1);
  EXPECT_FALSE(game->drawButton->isEnabled());
  EXPECT_FALSE(game->superiorButton->isEnabled());
  game->undoMove(nullptr);
  EXPECT_EQ(describeTable(game), before);
  // The Undo changes no card here yet still counts one down, from 0 to -1.
  EXPECT_EQ(game->moveCount, -1);
}

TEST_F(CanfieldTest, DrawThreeWithTwoCardsLeftTurnsBothWithoutAFlight) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  Layout table = {{"reserve", "TC JC"}, {"t1", "9C"}, {"f1", "QS"}, {"stock", "4d 5d"}};
  table["f2"] = "QH KH AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH";
  table["f3"] = "QC KC AC 2C 3C 4C 5C 6C 7C 8C";
  table["f4"] = "QD KD AD 2D 3D 6D 7D 8D 9D TD JD";
  table["t2"] = "KS AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS";
  arrange(game, table, 11);
  game->flights.clear();
  clickPile(game, game->stockPile);
  // With fewer cards than the draw count the click takes what is there: 5D first, then 4D on top
  // of it.
  EXPECT_EQ(describe(game->discardPile), "5D 4D");
  // Only the third card of a draw is animated, and this draw has no third card.
  EXPECT_EQ(game->flights.size(), 0u);
  EXPECT_EQ(game->moveCount, 1);
  EXPECT_TRUE(game->stockPile->showRecycle()) << "the waste holds cards";
}

TEST_F(CanfieldTest, SpaceClicksTheStockAndAToggledAutoplayIsWritten) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  // The key events go straight to the window through sendEvent, which delivers them before it
  // returns, so the results can be checked on the next line and the events may live on the stack.
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  QCoreApplication::sendEvent(game->window(), &space);
  // The game turns three cards by default, so a single space takes the stock from 34 to 31.
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 31);
  EXPECT_EQ(game->moveCount, 1);
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QCoreApplication::sendEvent(game->window(), &a);
  EXPECT_TRUE(game->autoPlay);
  EXPECT_EQ(readOption("Autoplay"), "1");
  prefs->setCommandKey(true);
  QCoreApplication::sendEvent(game->window(), &a);
  // The value was already true, so a key that still toggled would show up here as false.
  EXPECT_TRUE(game->autoPlay) << "with CtrlKey on, a does nothing";
  QCoreApplication::sendEvent(game->window(), &space);
  // Autoplay is on by now and may lift cards off the waste, so the test looks at the stock, which
  // only loses the three turned cards: 31 - 3 = 28.
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 28) << "the space still clicks the stock";
}

TEST_F(CanfieldTest, OptionsAreWrittenAtOnceAndTakeEffect) {
  // A value the pop-up does not offer is stored before opening, to see which draw count the game
  // falls back on.
  writeOption("Draw", "7");
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->numDraw, 3) << "a stored Draw other than 1 or 3 reads as the default";
  EXPECT_EQ(game->drawButton->currentIndex(), 1);
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 3);

  // The Draw pop-up, as the player picks its first item.
  gametest::choosePopUpItem(game->drawButton, 0);
  EXPECT_EQ(game->numDraw, 1);
  EXPECT_EQ(readOption("Draw"), "1");
  // The waste fans out as many cards as one click turns, so this limit has to follow the option at
  // once.
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 1);
  EXPECT_EQ(game->variantSection(), "CanfieldDrawOne");
  game->statsClick(nullptr);
  // The statistics button opens the section of the draw count now in use, so changing Draw also
  // changes where results belong.
  EXPECT_EQ(host->statsSections, QStringList{"CanfieldDrawOne"});

  // Superior before the first move: written, and the reserve fans out.
  EXPECT_EQ(game->reservePile->getYOffset(), 4);
  // Both clicks come before the first stock click, because that one disables the button. Switching
  // there and back shows that the stored value and the offset follow in both directions.
  game->superiorButton->click();
  EXPECT_TRUE(game->superiorRules);
  EXPECT_TRUE(game->superiorButton->isChecked());
  EXPECT_EQ(readOption("Superior"), "1");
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
  // Only diamonds and hearts have been started, so 5C and 3C fit nowhere. AD is the only card on
  // t1, so playing it opens a gap while the chain is still running.
  arrange(game, {{"reserve", "5C 3C KH"}, {"waste", "2D"}, {"t1", "AD"}, {"t2", "9S"}, {"t3", "8H"}, {"t4", "7S"}, {"f1", "QD KD"}, {"f2", "QH"}},
          11);
  // Switching autoplay on starts it at once; no drag or stock click is needed to set the chain
  // going.
  game->autoPlayClick(nullptr);
  ASSERT_TRUE(game->autoPlay);
  // KH from the reserve, AD from the tableau (its pile refilled with 3C),
  // then 2D from the waste.
  EXPECT_EQ(describe(game->foundation[1]), "QH KH");
  EXPECT_EQ(describe(game->foundation[0]), "QD KD AD 2D");
  EXPECT_EQ(describe(game->tableau[0]), "3C");
  EXPECT_EQ(describe(game->reservePile), "5C");
  EXPECT_EQ(describe(game->discardPile), "");
  // KH, AD and 2D count as one move each; the refill with 3C does not.
  EXPECT_EQ(game->moveCount, 3);
}

TEST_F(CanfieldTest, NoAutoplayAfterADragFromAFoundationUntilADragStartsElsewhere) {
  writeOption("Autoplay", "1");
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->autoPlay);
  // The rank order wraps on the tableau as well, so a red King fits on the black Ace, and f1 would
  // accept it again at any time.
  arrange(game, {{"reserve", "2C 3C"}, {"t1", "AS"}, {"t2", "9C 5H"}, {"t3", "8D"}, {"t4", "7C"}, {"f1", "QD KD"}}, 11);
  // The King of Diamonds comes down onto the black Ace; autoplay would send
  // it straight back.
  dragCard(game, game->foundation[0], game->foundation[0]->cardPile()->topCard(), game->tableau[0]);
  EXPECT_EQ(describe(game->tableau[0]), "AS KD");
  EXPECT_EQ(describe(game->foundation[0]), "QD");
  // A double click made afterwards does not start autoplay either.
  doubleClickCard(game, game->tableau[1], game->tableau[1]->cardPile()->topCard());
  EXPECT_EQ(describe(game->tableau[0]), "AS KD");
  // A stock click does.
  clickPile(game, game->stockPile);
  // The click also turns cards that the layout does not name, and autoplay may carry on with them,
  // for instance with AD. That is why only the beginning of the pile is compared.
  EXPECT_TRUE(describe(game->foundation[0]).starts_with("QD KD")) << describe(game->foundation[0]);
  EXPECT_EQ(describe(game->tableau[0]), "AS");
}

TEST_F(CanfieldTest, AnAutoplayChainThatWinsRecordsTheWinOnce) {
  RecordingCanfield* game = openGame();
  ASSERT_NE(game, nullptr);
  Layout table;
  // The foundations hold 13 + 13 + 12 + 11 = 49 cards, and the last three lie on the reserve, t1
  // and t2.
  table["f1"] = "QH KH AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH";
  table["f2"] = "QC KC AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC";
  table["f3"] = "QD KD AD 2D 3D 4D 5D 6D 7D 8D 9D TD";
  table["f4"] = "QS KS AS 2S 3S 4S 5S 6S 7S 8S 9S";
  table["reserve"] = "JS";
  table["t1"] = "TS";
  table["t2"] = "JD";
  arrange(game, table, 11);
  game->moveCount = 10;
  // The field is set directly because autoPlayClick would start playing at once, and JD could go
  // up before the drag was made.
  game->autoPlay = true;
  // 10S onto JD empties its pile; the refill brings JS, and the autoplay
  // chain that follows (10S, JS, JD) wins inside the drop.
  dragCard(game, game->tableau[0], game->tableau[0]->cardPile()->topCard(), game->tableau[1]);
  // The chain ends the deal while the drop is still being handled, so the code that finishes the
  // drop runs on a deal already won. The counts of 1 below show that the win is not recorded a
  // second time.
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, 52);
  EXPECT_EQ(stats("Canfield").gamesWon, 1);
  EXPECT_EQ(stats("Canfield").gamesAttempted, 1);
  EXPECT_EQ(stats("CanfieldDrawThree").gamesWon, 1);
  EXPECT_EQ(stats("CanfieldDrawThree").gamesAttempted, 1);
  // The game turns three cards, so the win belongs to the general section and the draw-three one.
  EXPECT_EQ(stats("CanfieldDrawOne").gamesAttempted, 0);
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_FALSE(game->undoList->canUndo());
  // A won deal takes no more moves.
  clickPile(game, game->stockPile);
  // Starting from 10, the drop and the three automatic moves give 14, the refill with JS being
  // left out. The click on the stock after the win adds nothing.
  EXPECT_EQ(game->moveCount, 14);
}

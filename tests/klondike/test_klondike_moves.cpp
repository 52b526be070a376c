// Klondike's moves, one table of cases played with real mouse events on the
// game's pile views: drags between columns, from the waste, to and from the
// foundations; stock draws and recycles in both draw counts; double clicks;
// automatic moves. Each case gives the piles before and after, the move count
// and the history's length, and is then undone back to where it started.
#include <QAction>
#include <QComboBox>

#include "tests/klondike/KlondikeFixture.h"
#include "settings/Preferences.h"
#include "views/CardPileView.h"

using namespace klondiketest;

namespace {

enum class Act { Drag, DragNowhere, Click, DoubleClick };

struct MoveCase {
  const char* name;
  Layout before;
  Act act;
  const char* card;  // the pressed card
  const char* from;
  const char* to;
  Layout after;  // the piles that change
  int moves;
  int entries;
  int draw = 3;
  bool autoplay = false;
  bool smart = false;
};

const MoveCase kCases[] = {
    // ---- The waste onto the tableau ----
    {"waste top onto a column one higher of the other colour", {{"waste", "2C 5H"}, {"t1", "6S"}}, Act::Drag, "5H",
     "waste", "t1", {{"waste", "2C"}, {"t1", "6S 5H"}}, 1, 1},
    {"waste top onto the same colour is refused", {{"waste", "5H"}, {"t1", "6D"}}, Act::Drag, "5H", "waste", "t1", {},
     0, 0},
    {"waste top two ranks lower is refused", {{"waste", "4H"}, {"t1", "6S"}}, Act::Drag, "4H", "waste", "t1", {}, 0, 0},
    {"a card let go away from every pile goes back", {{"waste", "5H"}, {"t1", "6S"}}, Act::DragNowhere, "5H", "waste",
     "", {}, 0, 0},
    // ---- Runs on the tableau ----
    {"a run moves and uncovers the card beneath", {{"t1", "2c 9H 8S 7D"}, {"t2", "TC"}}, Act::Drag, "9H", "t1", "t2",
     {{"t1", "2C"}, {"t2", "TC 9H 8S 7D"}}, 1, 2},
    {"a run whose colours do not alternate stays", {{"t1", "9H 8D"}, {"t2", "TS"}}, Act::Drag, "9H", "t1", "t2", {}, 0,
     0},
    {"its top card alone moves", {{"t1", "9H 8D"}, {"t2", "9S"}}, Act::Drag, "8D", "t1", "t2",
     {{"t1", "9H"}, {"t2", "9S 8D"}}, 1, 1},
    {"a run that skips a rank stays", {{"t1", "9H 7S"}, {"t2", "TS"}}, Act::Drag, "9H", "t1", "t2", {}, 0, 0},
    {"a face-down card is not picked up", {{"t1", "9h 8S"}, {"t2", "TS"}}, Act::Drag, "9h", "t1", "t2", {}, 0, 0},
    {"a King-led run fills an empty column", {{"t1", "3d KH QS"}}, Act::Drag, "KH", "t1", "t2",
     {{"t1", "3D"}, {"t2", "KH QS"}}, 1, 2},
    {"a Queen-led run does not", {{"t1", "QH JS"}}, Act::Drag, "QH", "t1", "t2", {}, 0, 0},
    // ---- Foundations ----
    {"an Ace starts an empty foundation", {{"t3", "5c AS"}}, Act::Drag, "AS", "t3", "f2", {{"t3", "5C"}, {"f2", "AS"}},
     1, 2},
    {"a Two goes on its Ace", {{"waste", "2S"}, {"f1", "AS"}}, Act::Drag, "2S", "waste", "f1",
     {{"waste", ""}, {"f1", "AS 2S"}}, 1, 1},
    {"another suit is refused", {{"waste", "2H"}, {"f1", "AS"}}, Act::Drag, "2H", "waste", "f1", {}, 0, 0},
    {"only an Ace starts a foundation", {{"waste", "2S"}}, Act::Drag, "2S", "waste", "f1", {}, 0, 0},
    {"two cards never go to a foundation", {{"t1", "3H 2S"}, {"f1", "AH 2H"}}, Act::Drag, "3H", "t1", "f1", {}, 0, 0},
    {"a foundation card comes back to a column", {{"f1", "AS 2S 3S"}, {"t1", "4H"}}, Act::Drag, "3S", "f1", "t1",
     {{"f1", "AS 2S"}, {"t1", "4H 3S"}}, 1, 1},
    // ---- The stock ----
    {"draw three turns three, the last drawn on top", {{"stock", "ac 2c 3c 4c 5c"}}, Act::Click, "", "stock", "",
     {{"stock", "ac 2c"}, {"waste", "5C 4C 3C"}}, 1, 1},
    {"draw one turns one", {{"stock", "ac 2c"}}, Act::Click, "", "stock", "", {{"stock", "ac"}, {"waste", "2C"}}, 1, 1,
     1},
    {"draw three from a stock of two turns both", {{"stock", "ac 2c"}, {"waste", "9D"}}, Act::Click, "", "stock", "",
     {{"stock", ""}, {"waste", "9D 2C AC"}}, 1, 1},
    {"draw one on the empty stock recycles the waste and draws its bottom card", {{"waste", "AC 2C 3C"}}, Act::Click,
     "", "stock", "", {{"stock", "3c 2c"}, {"waste", "AC"}}, 1, 2, 1},
    {"draw three on the empty stock recycles and draws three", {{"waste", "AC 2C 3C 4C"}}, Act::Click, "", "stock", "",
     {{"stock", "4c"}, {"waste", "AC 2C 3C"}}, 1, 2},
    {"stock and waste empty: nothing moves, an empty entry is kept", {{"t1", "KH"}}, Act::Click, "", "stock", "", {}, 0,
     1},
    // ---- Double clicks ----
    {"a double click sends the waste's Ace home", {{"waste", "9C AD"}}, Act::DoubleClick, "AD", "waste", "",
     {{"waste", "9C"}, {"f1", "AD"}}, 1, 1},
    {"a double click sends a column's top card to its foundation",
     {{"t2", "kd 3H"}, {"f1", "AS"}, {"f2", "AH 2H"}}, Act::DoubleClick, "3H", "t2", "",
     {{"t2", "KD"}, {"f2", "AH 2H 3H"}}, 1, 2},
    {"a double click in the middle of a column does nothing", {{"t1", "2S 8H 7S"}, {"f1", "AS"}}, Act::DoubleClick,
     "2S", "t1", "", {}, 0, 0},
    {"a double click on a card that fits nowhere does nothing", {{"t1", "5S"}, {"f1", "AS"}}, Act::DoubleClick, "5S",
     "t1", "", {}, 0, 0},
    {"a lone Ace on a foundation moves to the first empty one", {{"f2", "AS"}}, Act::DoubleClick, "AS", "f2", "",
     {{"f1", "AS"}, {"f2", ""}}, 1, 1},
    // ---- Automatic moves ----
    {"with Autoplay a drop that bares a Two sends it up, then what that frees",
     {{"t1", "3h 2H 8C"}, {"t2", "9D"}, {"f1", "AH"}}, Act::Drag, "8C", "t1", "t2",
     {{"t1", ""}, {"t2", "9D 8C"}, {"f1", "AH 2H 3H"}}, 3, 4, 3, true},
    {"with Autoplay a stock draw sends up the drawn Ace", {{"stock", "5c ad"}}, Act::Click, "", "stock", "",
     {{"stock", "5c"}, {"f1", "AD"}}, 2, 2, 1, true},
    {"after a drag from a foundation, drops start no automatic moves", {{"f1", "AH 2H 3H"}, {"t1", "4S"}}, Act::Drag,
     "3H", "f1", "t1", {{"f1", "AH 2H"}, {"t1", "4S 3H"}}, 1, 1, 3, true},
    // ---- Smart dragging: a release anywhere sends the cards to the preset target ----
    {"smart dragging sends the card to the first column that takes it", {{"waste", "5H"}, {"t1", "KC"}, {"t2", "6S"}},
     Act::DragNowhere, "5H", "waste", "", {{"waste", ""}, {"t2", "6S 5H"}}, 1, 1, 3, false, true},
    {"smart dragging sends a lone Ace to the foundations first", {{"waste", "AS"}, {"t1", "2H"}}, Act::DragNowhere,
     "AS", "waste", "", {{"waste", ""}, {"f1", "AS"}}, 1, 1, 3, false, true},
    {"smart dragging sends a King to the first empty column", {{"t1", "5d KS"}, {"t3", "8C"}}, Act::DragNowhere, "KS",
     "t1", "", {{"t1", "5D"}, {"t2", "KS"}}, 1, 2, 3, false, true},
    {"smart dragging with no legal target sends the card back", {{"waste", "5H"}, {"t1", "6D"}}, Act::DragNowhere, "5H",
     "waste", "", {}, 0, 0, 3, false, true},
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class KlondikeMoves : public KlondikeTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(KlondikeMoves, MovesAndUndoesBackToTheStart) {
  const MoveCase& c = GetParam();
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  Preferences::sharedPreferences()->setSmartDragging(c.smart);
  chooseDraw(game, c.draw == 1 ? 0 : 1);
  ASSERT_EQ(game->numDraw, c.draw);
  game->autoPlay = c.autoplay;
  arrange(game, c.before, spare);
  const Layout before = describeTable(game);

  CardPileView* from = view(game, c.from);
  ASSERT_NE(from, nullptr);
  CardPtr card;
  for (const CardPtr& each : from->cardPile()->cards()) {
    if (code(each) == c.card) card = each;
  }
  switch (c.act) {
    case Act::Drag:
      ASSERT_NE(card, nullptr) << c.card;
      dragCard(from, card, view(game, c.to));
      break;
    case Act::DragNowhere:
      ASSERT_NE(card, nullptr) << c.card;
      dragCardToNowhere(game, from, card);
      break;
    case Act::Click:
      clickStock(game);
      break;
    case Act::DoubleClick:
      ASSERT_NE(card, nullptr) << c.card;
      doubleClickCard(from, card);
      break;
  }

  Layout expected = before;
  for (const auto& [name, pile] : c.after) expected[name] = pile;
  EXPECT_EQ(describeTable(game), expected);
  EXPECT_EQ(game->moveCount, c.moves);
  EXPECT_EQ(game->undoList->undoIndex(), c.entries);
  EXPECT_EQ(game->undoButton->isEnabled(), c.entries > 0);
  EXPECT_FALSE(InputState::isDragging());

  // Undone step by step, the table is as it was; a turned-up card goes back
  // down in the same step as the move that laid it bare.
  int turnUps = 0;
  for (int i = 0; i < game->undoList->undoIndex(); ++i) turnUps += game->undoList->entryAt(i).isSamePileUndoEntry();
  int steps = 0;
  while (game->undoList->canUndo() && steps < 10) {
    game->undoButton->trigger();
    ++steps;
  }
  EXPECT_EQ(describeTable(game), before);
  EXPECT_EQ(steps, c.entries - turnUps);
  EXPECT_EQ(game->moveCount, c.moves - steps);
  EXPECT_FALSE(game->undoButton->isEnabled());
}

std::string caseName(const ::testing::TestParamInfo<MoveCase>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.name; *p; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, KlondikeMoves, ::testing::ValuesIn(kCases), caseName);

// A smart drag looks for a target everywhere but on the pile the card came
// from: 7H lifted off 8S would fit back on it, and no other pile takes it,
// so a one-click move leaves the card where it was and records nothing.
TEST_F(KlondikeTest, SmartDragNeverMarksItsOwnSourcePile) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  Preferences::sharedPreferences()->setSmartDragging(true);
  Preferences::sharedPreferences()->setOneClickMoves(true);
  arrange(game, {{"t1", "8S 7H"}, {"t2", "QD"}}, spare);
  const Layout start = describeTable(game);
  const CardPtr seven = game->tableau[0]->cardPile()->topCard();
  clickView(game->tableau[0], pointOnCard(game->tableau[0], seven));
  EXPECT_EQ(describeTable(game), start);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  // With a second 8 of the other colour the same click takes the card there.
  arrange(game, {{"t1", "8S 7H"}, {"t2", "QD"}, {"t3", "8C"}}, spare);
  clickView(game->tableau[0], pointOnCard(game->tableau[0], game->tableau[0]->cardPile()->topCard()));
  EXPECT_EQ(describe(game->tableau[2]), "8C 7H");
  EXPECT_EQ(game->moveCount, 1);
}

}  // namespace

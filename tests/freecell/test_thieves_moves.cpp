// The moves of Forty Thieves, Beleaguered Castle, Baker's Dozen and Flower
// Garden, made with real mouse events on the real pile views: drags that
// land and drags that are refused, double clicks to the foundations, stock
// clicks, smart dragging, autoplay, the keys, the peek panel, the bouquet's
// places; and the card spacing of all five games of the class. Every case is
// undone back to its start. Indian Patience's own moves are in tests/spider.
#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMouseEvent>

#include "settings/Preferences.h"
#include "tests/shared/ThievesFixture.h"
#include "views/CardPileView.h"

using namespace thievestest;
using Kind = MoveCase::Kind;

namespace {

// Each test lays a small table with arrange, acts through the pile views, keys or buttons, and
// then compares the piles' text, the move count and sometimes the undo index. In that text the
// last card is the top one, and lower case means face down: a stock of "kh 5c" gives up its 5C
// first. Pile names count from one while the view lists count from zero, so "t1" is tableau[0].
// Drop targets are named in the case tables, but the smart dragging tests let go over no pile, so
// the game has to pick the landing place. Arranging again starts a fresh count, which lets one
// open game serve several tables.
class Moves : public ThievesTest {};

// ---------------------------------------------------------------------------
// Forty Thieves

const std::vector<MoveCase> kThievesCases = {
    {"a card goes onto the next higher card of its suit", {{"t1", "9C 5H"}, {"t2", "6H"}}, Kind::Drag, "t1", "5H", "t2",
     {{"t1", "9C"}, {"t2", "6H 5H"}}, 1},
    {"not onto another suit", {{"t1", "5H"}, {"t2", "6S"}}, Kind::Drag, "t1", "5H", "t2", {}, 0},
    {"not onto a card two higher", {{"t1", "4H"}, {"t2", "6H"}}, Kind::Drag, "t1", "4H", "t2", {}, 0},
    {"any card onto an empty pile", {{"t1", "9C KH"}}, Kind::Drag, "t1", "KH", "t3", {{"t1", "9C"}, {"t3", "KH"}}, 1},
    {"only the top card moves", {{"t1", "5H 9C"}, {"t2", "6H"}}, Kind::Drag, "t1", "5H", "t2", {}, 0},
    {"the waste's top card goes onto the tableau", {{"waste", "2C 5H"}, {"t2", "6H"}}, Kind::Drag, "waste", "5H", "t2",
     {{"waste", "2C"}, {"t2", "6H 5H"}}, 1},
    {"a foundation gives nothing back", {{"f1", "AH 2H"}, {"t1", "3H"}}, Kind::Drag, "f1", "2H", "t1", {}, 0},
    {"a press on the stock turns its card, which is never dragged", {{"stock", "5h"}, {"t1", "6H"}}, Kind::Drag,
     "stock", "5h", "t1", {{"stock", ""}, {"waste", "5H"}, {"t1", "6H"}}, 1},
    {"an Ace goes onto an empty foundation", {{"t1", "7D AH"}}, Kind::Drag, "t1", "AH", "f3", {{"t1", "7D"}, {"f3", "AH"}}, 1},
    {"the next card of the suit goes up", {{"t1", "2H"}, {"f1", "AH"}}, Kind::Drag, "t1", "2H", "f1", {{"f1", "AH 2H"}}, 1},
    {"not a card of another suit", {{"t1", "2D"}, {"f1", "AH"}}, Kind::Drag, "t1", "2D", "f1", {}, 0},
    {"not a Two on an empty foundation", {{"t1", "2D"}}, Kind::Drag, "t1", "2D", "f1", {}, 0},
    {"a drop off every pile flies home", {{"t1", "9C 5H"}}, Kind::Nowhere, "t1", "5H", nullptr, {}, 0},
    {"a double-clicked Ace goes to the first empty foundation", {{"f1", "AC"}, {"t1", "AH"}}, Kind::DoubleClick, "t1",
     "AH", nullptr, {{"t1", ""}, {"f1", "AC"}, {"f2", "AH"}}, 1},
    {"a double-clicked card goes to the foundation it fits", {{"f1", "AS"}, {"f2", "AH 2H 3H 4H"}, {"t1", "5H"}},
     Kind::DoubleClick, "t1", "5H", nullptr, {{"f1", "AS"}, {"f2", "AH 2H 3H 4H 5H"}}, 1},
    {"the waste's top card goes up by a double click", {{"waste", "9S AD"}}, Kind::DoubleClick, "waste", "AD", nullptr,
     {{"waste", "9S"}, {"f1", "AD"}}, 1},
    {"a covered card does not move by a double click", {{"t1", "AH 9S"}}, Kind::DoubleClick, "t1", "AH", nullptr, {}, 0},
    {"a card that fits no foundation stays", {{"t1", "5H"}}, Kind::DoubleClick, "t1", "5H", nullptr, {}, 0},
    {"a foundation's Five goes onto the other Four of its suit",
     {{"f1", "AH 2H 3H 4H 5H"}, {"f2", "AH 2H 3H 4H"}}, Kind::DoubleClick, "f1", "5H", nullptr,
     {{"f1", "AH 2H 3H 4H"}, {"f2", "AH 2H 3H 4H 5H"}}, 1},
    {"a stock click turns the top card onto the waste", {{"stock", "kh 5c"}, {"waste", "2D"}}, Kind::StockClick,
     "stock", nullptr, nullptr, {{"stock", "kh"}, {"waste", "2D 5C"}}, 1},
    {"the empty stock does nothing", {{"waste", "2D"}}, Kind::StockClick, "stock", nullptr, nullptr, {}, 0},
};

}  // namespace

// The table covers all the ways a card can move here: tableau, waste, stock and foundations. A
// case with no expected layout and a count of 0 is a refusal. Where a move is made, the expected
// layout names the changed piles: 5H dragged from "9C 5H" onto 6H must leave "9C" and "6H 5H" and
// count 1.
TEST_F(Moves, FortyThievesMoveCases) {
  auto* game = open<FortyThieves>();
  ASSERT_NE(game, nullptr);
  runCases(game, kThievesCases);
}

// The order pinned here is an Ace to an empty foundation, then a tableau pile showing the next
// higher card of the suit, then an empty pile, and the foundation only when no pile will do.
TEST_F(Moves, FortyThievesSmartDragPresetsInItsOrder) {
  prefs->setSmartDragging(true);
  auto* game = open<FortyThieves>();
  ASSERT_NE(game, nullptr);
  struct Case {
    const char* what;
    gametest::Layout table;
    const char* landsOn;
    const char* after;
  };
  // In the second and third tables the Four of Hearts could also go up on "AH 2H 3H", so they
  // prove that the tableau comes before the foundation. The second has an empty t3 ahead of t4 as
  // well, so a built pile must win over an empty one even when it lies further along.
  const std::vector<Case> cases = {
      {"a lone Ace to the first empty foundation", {{"t1", "AH"}, {"f1", "AC"}}, "f2", "AH"},
      {"a Four of Hearts to the first pile showing the Five of Hearts",
       {{"t1", "4H"}, {"t2", "5S"}, {"t4", "5H"}, {"f1", "AH 2H 3H"}}, "t4", "5H 4H"},
      {"else to the first empty pile", {{"t1", "9S 4H"}, {"t2", "5S"}, {"f1", "AH 2H 3H"}}, "t3", "4H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    arrange(game, c.table);
    CardPileView* from = game->tableau[0];
    // The drop is off every pile, so without smart dragging the card would simply fly home and the
    // move count would stay 0.
    dragToNowhere(from, from->cardPile()->topCard());
    EXPECT_EQ(gametest::describe(viewOf(game, c.landsOn)), c.after);
    EXPECT_EQ(game->moveCount, 1);
  }
  // No pile takes it: the foundation of its suit.
  arrange(game, {{"t1", "4H"}, {"t2", "9C"}, {"t3", "9C"}, {"t4", "9D"}, {"t5", "9D"}, {"t6", "9S"}, {"t7", "9S"},
                 {"t8", "TH"}, {"t9", "TH"}, {"t10", "KS"}, {"f1", "AH 2H 3H"}});
  // All ten piles are filled, so no empty one can take the card, and none shows the Five of
  // Hearts. The Tens on t8 and t9 have the right suit but the wrong rank.
  dragToNowhere(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  EXPECT_EQ(gametest::describe(game->foundation[0]), "AH 2H 3H 4H");
}

TEST_F(Moves, FortyThievesStockClicksUntilTheStockIsOut) {
  auto* game = open<FortyThieves>();
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->stockPile->cardPile()->cardCount(), 64);
  // The 64 clicks use up what the deal leaves of two decks: 104 cards less the four rows of ten.
  for (int i = 0; i < 64; ++i) clickStock(game);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 0);
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 64);
  EXPECT_EQ(game->stockField->text(), "Stock: 0");
  // The empty stock shows no recycle mark, because the waste is never turned over for a second
  // pass.
  EXPECT_FALSE(game->stockPile->showRecycle());
  // Taken before the two idle clicks, so that a click on the empty stock which added an undo
  // record without counting a move would still be caught.
  const int entries = game->undoList->undoIndex();
  clickStock(game);
  gametest::pressKey(game, " ");
  EXPECT_EQ(game->moveCount, 64);
  EXPECT_EQ(game->undoList->undoIndex(), entries);
  // Undo brings each card back face down onto the stock.
  game->undoButton->trigger();
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 1);
  EXPECT_FALSE(game->stockPile->cardPile()->topCard()->faceUp());
  EXPECT_EQ(game->stockField->text(), "Stock: 1");
  // Undo takes its move off the count again, 64 back to 63, instead of counting as a move of its
  // own.
  EXPECT_EQ(game->moveCount, 63);
}

TEST_F(Moves, FortyThievesSpaceClicksTheStock) {
  auto* game = open<FortyThieves>();
  ASSERT_NE(game, nullptr);
  // Held before the key is pressed, so the check below is on the very same card object: it must
  // change piles and turn face up, not be replaced by an equal card.
  CardPtr next = game->stockPile->cardPile()->topCard();
  gametest::pressKey(game, " ");
  EXPECT_EQ(game->discardPile->cardPile()->topCard(), next);
  EXPECT_TRUE(next->faceUp());
  EXPECT_EQ(game->moveCount, 1);
}

// The card lies on the waste before it flies, so the flight ends on the very
// place where the waste then draws it, not a fan step short.
TEST_F(Moves, FortyThievesStockCardLandsWhereTheWasteDrawsIt) {
  // The recording form of the game keeps a list of flights, which is what makes the end point of
  // the animation readable here.
  auto* game = open<Recording<FortyThieves>>();
  ASSERT_NE(game, nullptr);
  // A waste long enough to be squeezed: every Two to King of three suits.
  std::string longWaste;
  // Twelve ranks in three suits make 36 cards. Each is added with a space in front, so the first
  // space has to be cut off before the text can serve as a layout.
  for (const char suit : std::string("CDH"))
    for (const char rank : std::string("23456789TJQK")) longWaste += std::string(" ") + rank + suit;
  longWaste.erase(0, 1);
  // The waste holds 0, 1, 3 and then 36 cards before the click, so the landing place is checked on
  // an empty pile, on short fans and on a squeezed one.
  for (const std::string& waste : {std::string(), std::string("2C"), std::string("2C 3C 4C"), longWaste}) {
    SCOPED_TRACE(waste);
    arrange(game, {{"stock", "9d 5c"}, {"waste", waste}});
    // The list carries over from one round to the next, and the size check below expects just this
    // click's flight.
    game->flights.clear();
    clickStock(game);
    ASSERT_EQ(game->flights.size(), 1u);
    // The pile must be laid out before the card's left and top are read, since these are the
    // values the flight's end is compared with.
    gametest::layOut(game->discardPile);
    CardPtr card = game->discardPile->cardPile()->topCard();
    ASSERT_EQ(gametest::code(card), "5C");
    const QRectF frame = game->discardPile->frame();
    // A card's left and top are measured from its pile's corner, so the pile's frame origin is
    // added to compare them with the flight's end.
    EXPECT_EQ(game->flights[0].end, QPointF(frame.x() + card->left(), frame.y() + card->top()));
  }
}

TEST_F(Moves, FortyThievesAutoplayFollowsTheStock) {
  auto* game = open<FortyThieves>();
  ASSERT_NE(game, nullptr);
  // The key does more than set the flag: the option is also stored under the game's name and the
  // button shows as checked.
  gametest::pressKey(game, "a");
  ASSERT_TRUE(game->autoPlay);
  EXPECT_EQ(readOption("Forty Thieves", "Autoplay"), "1");
  EXPECT_TRUE(game->autoplayButton->isChecked());
  arrange(game, {{"stock", "9d ah"}, {"t1", "7S 2H"}, {"t2", "3H"}, {"f1", "AS"}});
  // One click sets off a chain. AH turns onto the waste (move 1) and goes to the second foundation
  // because AS holds the first (move 2); then 2H leaves t1 (move 3) and 3H leaves t2 (move 4).
  clickStock(game);
  EXPECT_EQ(gametest::describe(game->foundation[1]), "AH 2H 3H");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "7S");
  EXPECT_EQ(game->moveCount, 4);
  EXPECT_EQ(game->undoList->undoIndex(), 4) << "each automatic move is its own record";
  // The option is still on while the moves are taken back, and the undo passes through tables
  // where 2H or AH could go up again. Autoplay must not replay them, or the start would never be
  // reached.
  undoAll(game);
  EXPECT_EQ(gametest::describe(game->stockPile), "9d ah");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "7S 2H");
  // The option off again, and with the Command key setting "a" is no key.
  gametest::pressKey(game, "a");
  EXPECT_FALSE(game->autoPlay);
  prefs->setCommandKey(true);
  gametest::pressKey(game, "a");
  EXPECT_FALSE(game->autoPlay);
}

// The peek panel shows a face-up copy of the next stock card; the copy can
// never be played.
TEST_F(Moves, FortyThievesPeekPanelShowsACopyThatCannotBePlayed) {
  auto* game = open<FortyThieves>();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->peekPanel, nullptr);
  ASSERT_NE(game->peekView, nullptr);
  EXPECT_FALSE(game->peekPanel->isVisible());
  // The Ace is chosen on purpose: with every foundation empty it would be a legal move, so only
  // its being a copy can keep it from being played.
  arrange(game, {{"stock", "9d ah"}, {"t1", "2H"}});
  game->peekButton->click();
  EXPECT_TRUE(game->peekPanel->isVisible());
  CardPtr copy = game->peekView->cardPile()->topCard();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(gametest::code(copy), "AH");
  EXPECT_NE(copy, game->stockPile->cardPile()->topCard()) << "a copy";
  EXPECT_FALSE(game->stockPile->cardPile()->topCard()->faceUp());

  // Neither a double click nor a drag of the copy does anything.
  EXPECT_EQ(game->peekView->delegate(), nullptr);
  gametest::layOut(game->peekView);
  const QPointF at(10, 110);
  // The four events make up a full gesture in order: press, double click, a move with the left
  // button held, and release. They go straight to the peek view, in its own coordinates.
  QMouseEvent press(QEvent::MouseButtonPress, at, game->peekView->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(game->peekView, &press);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, at, game->peekView->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(game->peekView, &dbl);
  QMouseEvent moved(QEvent::MouseMove, at + QPointF(30, 30), game->peekView->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(game->peekView, &moved);
  QMouseEvent release(QEvent::MouseButtonRelease, at, game->peekView->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
  QCoreApplication::sendEvent(game->peekView, &release);
  // The second barrier: the game's handler is called directly, past the missing delegate, and must
  // itself refuse a card that is not in play.
  game->doubleClickedCard(copy, game->peekView);
  EXPECT_FALSE(InputState::isDragging());
  for (CardPileView* home : game->foundation) EXPECT_EQ(home->cardPile()->cardCount(), 0);
  EXPECT_EQ(game->moveCount, 0);
  // The stock's two cards and the Two on t1 make three. The copy must not be counted among the
  // cards on the table.
  EXPECT_EQ(cardsOnTable(game).size(), 3u);

  // It follows the stock click, the undo and the empty stock.
  clickStock(game);
  EXPECT_EQ(gametest::code(game->peekView->cardPile()->topCard()), "9D");
  game->undoButton->trigger();
  EXPECT_EQ(gametest::code(game->peekView->cardPile()->topCard()), "AH");
  // The undo put AH back, so two clicks are needed to turn AH and 9D and leave the panel empty.
  clickStock(game);
  clickStock(game);
  EXPECT_EQ(game->peekView->cardPile()->cardCount(), 0);
}

// ---------------------------------------------------------------------------
// Beleaguered Castle

TEST_F(Moves, BeleagueredCastleMoveCases) {
  // Opened in its recording form for the flight check after the cases.
  auto* game = open<Recording<BeleagueredCastle>>();
  ASSERT_NE(game, nullptr);
  // Rows build down by one rank in any suit, so the refusals here turn on rank or on the card
  // being covered. An empty row takes any card.
  runCases(game, {
      {"a Seven of any suit onto an Eight", {{"t1", "3C 7S"}, {"t5", "8D"}}, Kind::Drag, "t1", "7S", "t5",
       {{"t1", "3C"}, {"t5", "8D 7S"}}, 1},
      {"not onto a Nine", {{"t1", "7S"}, {"t2", "9D"}}, Kind::Drag, "t1", "7S", "t2", {}, 0},
      {"any card onto an empty row", {{"t1", "3C QH"}}, Kind::Drag, "t1", "QH", "t8", {{"t1", "3C"}, {"t8", "QH"}}, 1},
      {"only a row's top card moves", {{"t1", "7S 3C"}, {"t2", "8D"}}, Kind::Drag, "t1", "7S", "t2", {}, 0},
      {"a foundation gives nothing back", {{"f1", "AH 2H"}, {"t1", "3S"}}, Kind::Drag, "f1", "2H", "t1", {}, 0},
      {"the next card of the suit goes up", {{"f2", "AD"}, {"t1", "2D"}}, Kind::Drag, "t1", "2D", "f2", {{"f2", "AD 2D"}}, 1},
      {"a double click sends a row's top card home", {{"f1", "AC"}, {"f2", "AD"}, {"t3", "9S 2D"}}, Kind::DoubleClick,
       "t3", "2D", nullptr, {{"t3", "9S"}, {"f2", "AD 2D"}}, 1},
  });
  // The click move's flight ends at the foundation's origin (its fan has no
  // step), the place of its top card.
  arrange(game, {{"f1", "AC"}, {"t1", "2C"}});
  game->flights.clear();
  doubleClick(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  ASSERT_EQ(game->flights.size(), 1u);
  const QRectF home = game->foundation[0]->frame();
  EXPECT_EQ(game->flights[0].end, QPointF(home.x(), home.y()));
  // No stock to click, by the mouse or the space key.
  arrange(game, {{"t1", "2C"}});
  clickStock(game);
  gametest::pressKey(game, " ");
  EXPECT_EQ(game->moveCount, 0);
  // The rows fan sideways, each card 12 further along than the one below it.
  EXPECT_EQ(game->tableau[0]->getXOffset(), 12);
}

TEST_F(Moves, BeleagueredCastleSmartDragPrefersABuiltRow) {
  prefs->setSmartDragging(true);
  auto* game = open<BeleagueredCastle>();
  ASSERT_NE(game, nullptr);
  // The Six has three places to go: the empty t3, the foundation that has reached 5H, and the
  // Seven on t6. The Seven must win although t3 comes first.
  arrange(game, {{"t1", "6H"}, {"t2", "9C"}, {"t6", "7S"}, {"f1", "AH 2H 3H 4H 5H"}});
  dragToNowhere(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  EXPECT_EQ(gametest::describe(game->tableau[5]), "7S 6H");
}

// ---------------------------------------------------------------------------
// Baker's Dozen

TEST_F(Moves, BakersDozenMoveCases) {
  auto* game = open<BakersDozen>();
  ASSERT_NE(game, nullptr);
  // An emptied pile stays empty for good, so the refused case aims at t2, which its layout leaves
  // out. An Ace may be dragged to any empty foundation, here the fourth with the first three still
  // free.
  runCases(game, {
      {"one rank lower whatever the suit", {{"t1", "KC 6H"}, {"t13", "7S"}}, Kind::Drag, "t1", "6H", "t13",
       {{"t1", "KC"}, {"t13", "7S 6H"}}, 1},
      {"not two lower", {{"t1", "5H"}, {"t2", "7S"}}, Kind::Drag, "t1", "5H", "t2", {}, 0},
      {"never onto an emptied pile", {{"t1", "KC 6H"}}, Kind::Drag, "t1", "6H", "t2", {}, 0},
      {"an Ace goes home", {{"t1", "KC AS"}}, Kind::Drag, "t1", "AS", "f4", {{"t1", "KC"}, {"f4", "AS"}}, 1},
      {"a double click sends the top card home", {{"f1", "AS"}, {"t11", "2S"}}, Kind::DoubleClick, "t11", "2S", nullptr,
       {{"t11", ""}, {"f1", "AS 2S"}}, 1},
  });
  arrange(game, {{"t1", "2C"}});
  clickStock(game);
  gametest::pressKey(game, " ");
  EXPECT_EQ(game->moveCount, 0);
  // The click and the key must leave no undo record either, not just an unchanged count.
  EXPECT_FALSE(game->undoList->canUndo());
}

TEST_F(Moves, BakersDozenSmartDragPrefersTheSameSuit) {
  prefs->setSmartDragging(true);
  auto* game = open<BakersDozen>();
  ASSERT_NE(game, nullptr);
  // Both Sevens can take the Six, and 7D lies nearer. A search that stopped at the first fit would
  // choose t2, so the card landing on t3 shows that suit is weighed first.
  arrange(game, {{"t1", "KD 6C"}, {"t2", "7D"}, {"t3", "7C"}});
  dragToNowhere(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  EXPECT_EQ(gametest::describe(game->tableau[2]), "7C 6C");
  EXPECT_EQ(gametest::describe(game->tableau[1]), "7D");
  // An emptied pile is never proposed.
  arrange(game, {{"t1", "KD 6C"}, {"t5", "9H"}});
  // The Nine does not fit, no foundation has begun and the other piles are empty, so the card has
  // nowhere to go and returns.
  dragToNowhere(game->tableau[0], game->tableau[0]->cardPile()->topCard());
  EXPECT_EQ(gametest::describe(game->tableau[0]), "KD 6C");
  EXPECT_EQ(game->moveCount, 0);
}

// ---------------------------------------------------------------------------
// Flower Garden

TEST_F(Moves, FlowerGardenMoveCases) {
  auto* game = open<FlowerGarden>();
  ASSERT_NE(game, nullptr);
  // Any bouquet card may be played, not just the last, while a bed gives up only its top card. A
  // refused card must return to its own place: "2C 5H 9D" has to read the same afterwards, not "2C
  // 9D 5H".
  runCases(game, {
      {"a bouquet card from the middle onto a bed one higher", {{"bouquet", "2C 5H 9D KS"}, {"t1", "6S"}}, Kind::Drag,
       "bouquet", "5H", "t1", {{"bouquet", "2C 9D KS"}, {"t1", "6S 5H"}}, 1},
      {"a bouquet card onto an empty bed", {{"bouquet", "2C 5H 9D"}}, Kind::Drag, "bouquet", "2C", "t6",
       {{"bouquet", "5H 9D"}, {"t6", "2C"}}, 1},
      {"a refused bouquet card goes back to its own place", {{"bouquet", "2C 5H 9D"}, {"t1", "8S"}}, Kind::Drag,
       "bouquet", "5H", "t1", {}, 0},
      {"a bouquet card dropped off every pile goes back to its place", {{"bouquet", "2C 5H 9D"}}, Kind::Nowhere,
       "bouquet", "2C", nullptr, {}, 0},
      {"nothing is dropped on the bouquet", {{"bouquet", "2C 5H"}, {"t1", "4S"}}, Kind::Drag, "t1", "4S", "bouquet", {}, 0},
      {"a bed's top card onto a bed one higher", {{"t1", "KH 4S"}, {"t2", "5D"}}, Kind::Drag, "t1", "4S", "t2",
       {{"t1", "KH"}, {"t2", "5D 4S"}}, 1},
      {"a bed's covered card stays", {{"t1", "4S KH"}, {"t2", "5D"}}, Kind::Drag, "t1", "4S", "t2", {}, 0},
      {"a double-clicked bouquet card goes home", {{"bouquet", "2C AH 9D"}}, Kind::DoubleClick, "bouquet", "AH", nullptr,
       {{"bouquet", "2C 9D"}, {"f1", "AH"}}, 1},
  });
}

TEST_F(Moves, FlowerGardenUndoPutsBouquetCardsBackBetweenTheirNeighbours) {
  auto* game = open<FlowerGarden>();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"bouquet", "2C 5H 9D KS AH"}, {"t1", "6S"}});
  // The cards leave from places 1, 3 and 0 in turn, each place counted in the bouquet as it stands
  // at that moment: AH is at 3, not 4, because 5H has already gone.
  drag(game->reservePileView, cardNamed(game->reservePileView, "5H"), game->tableau[0]);
  doubleClick(game->reservePileView, cardNamed(game->reservePileView, "AH"));
  drag(game->reservePileView, cardNamed(game->reservePileView, "2C"), game->tableau[1]);
  EXPECT_EQ(gametest::describe(game->reservePileView), "9D KS");
  // The cards that stay close up and are renumbered from 0, so no gap is left where a card was
  // taken.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(game->reservePileView->cardPile()->cardAtIndex(i)->pos(), i);
  // Undo runs backwards through the same places: 2C goes in at 0, AH at 3, then 5H at 1. A
  // recorded place is right only for the bouquet as it was when the card left, so the order
  // matters.
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describe(game->reservePileView), "2C 9D KS");
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describe(game->reservePileView), "2C 9D KS AH");
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describe(game->reservePileView), "2C 5H 9D KS AH");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(game->reservePileView->cardPile()->cardAtIndex(i)->pos(), i);
  EXPECT_EQ(gametest::describe(game->tableau[0]), "6S");
}

TEST_F(Moves, FlowerGardenAutoplayNeverTakesFromTheBouquet) {
  auto* game = open<FlowerGarden>();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"bouquet", "AD"}, {"t1", "AC"}});
  // Switching the option on plays at once, without waiting for a move. AC goes up from its bed,
  // while AD stays although three foundations are still empty.
  gametest::pressKey(game, "a");
  ASSERT_TRUE(game->autoPlay);
  EXPECT_EQ(gametest::describe(game->foundation[0]), "AC");
  EXPECT_EQ(gametest::describe(game->reservePileView), "AD");
  // There is no stock to click, so the count stays at the 1 that autoplay made.
  gametest::pressKey(game, " ");
  EXPECT_EQ(game->moveCount, 1);
}

// ---------------------------------------------------------------------------
// Indian Patience

// After the options dialog Forty Thieves, Baker's Dozen and Indian Patience
// fan their piles by the new card spacing; Beleaguered Castle's rows and
// Flower Garden's beds keep their fans.
TEST_F(Moves, OptionsRespaceOnlyTheGamesThatSaySo) {
  // The order matters to the index checks below: 0 to 2 are the games that take the new spacing, 3
  // is the one with sideways rows and 4 the one with the bouquet.
  std::vector<GameWindowController*> games = {open<FortyThieves>(), open<BakersDozen>(), open<IndianPatience>(),
                                              open<BeleagueredCastle>(), open<FlowerGarden>()};
  std::vector<float> before;
  // Read before the setting changes, as these are the fans the last two games must keep.
  for (GameWindowController* game : games) before.push_back(game->tableau[0]->getYOffset());
  const float spacing = prefs->getCardSpacing();
  // Seven more than the old value, so a game that ignored the change cannot pass by having the
  // same fan already.
  prefs->setCardSpacing(static_cast<int>(spacing) + 7);
  for (std::size_t i = 0; i < games.size(); ++i) {
    GameWindowController* game = games[i];
    SCOPED_TRACE(game->gameName.toStdString());
    game->prefUpdate(nullptr);
    const bool respaced = i < 3;
    for (CardPileView* view : game->tableau) {
      EXPECT_EQ(view->getYOffset(), respaced ? prefs->getCardSpacing() : before[i]);
      EXPECT_EQ(view->getXOffset(), i == 3 ? 12 : 0);
    }
  }
  // The bouquet is checked against the fan its game's beds had at the start, so the two must share
  // one spacing. The cast is needed because the list holds base class pointers.
  EXPECT_EQ(static_cast<FlowerGarden*>(games[4])->reservePileView->getYOffset(), before[4]);
  // Puts the old spacing back, as a whole number. The checks above do not end the test when they
  // fail, so a wrong fan cannot skip this step.
  prefs->setCardSpacing(static_cast<int>(spacing));
}

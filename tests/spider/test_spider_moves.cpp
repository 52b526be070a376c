// Moves through real mouse events on the real pile views, each undone back
// to its start; the stock deal and its refusal; complete runs and autoplay;
// the score; keys; a won game.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMessageBox>

#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "tests/spider/SpiderFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

namespace spidertest {
namespace {

// Piles are written from the bottom card to the top one, a capital rank for a face-up card and a
// small one for a face-down card. This run therefore has its King at the bottom and its Ace on
// top, as a complete run lies in a column.
const char* const kSpadesRun = "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS";
// Twelve cards, dealt from the right-hand end: one stock deal puts KC on pile 1, QC on pile 2 and
// so on to 4C on pile 10, and leaves "2c 3c".
const char* const kStock = "2c 3c 4c 5c 6c 7c 8c 9c tc jc qc kc";
// Column 5 empty, which no deal from the stock allows.
const gametest::Layout kEmptyColumn = {{"t1", "AD"}, {"t2", "2D"}, {"t3", "3D"}, {"t4", "4D 3C"}, {"t5", ""},
                                       {"t6", "6D"}, {"t7", "7D"}, {"t8", "8D"}, {"t9", "9D"}, {"t10", "TD"},
                                       {"stock", kStock}};

// The single-step moves are data: a MoveCase gives a start, an act with the mouse and the expected
// result, and play() runs it and undoes it again. The longer tests below use the same helpers
// directly.
class SpiderMoves : public SpiderTest {
 public:
  using Act = std::function<void(SpiderMoves&, Spider*)>;
  // The act is handed the fixture and the game as arguments, so the lambdas in the table need no
  // captures.
  struct MoveCase {
    const char* name;
    gametest::Layout start;
    Act act;
    // Left empty for a refused move, which then demands that the whole table is unchanged.
    gametest::Layout after;  // the piles that change (others stay as they were)
    int moves;               // counted by the act
    int undos;               // undo steps back to the start
  };

  // A game whose column 5 is empty: a stock click asks for it filled first.
  RecordingSpider* openWithEmptyColumn() {
    // A null game is passed on as it is, and the calling test asserts on it.
    RecordingSpider* game = openGame();
    if (game) arrange(game, kEmptyColumn);
    return game;
  }

  // Piles are numbered from 1, as in the layouts: t(game, 1) is the pile named "t1", tableau[0].
  CardPileView* t(Spider* game, int n) { return game->tableau[static_cast<std::size_t>(n - 1)]; }
  CardPileView* f(Spider* game, int n) { return game->foundation[static_cast<std::size_t>(n - 1)]; }

  // Cases share one window, so the options are set before the start is laid out and again at the
  // end. An act may switch them on the game itself without the next case inheriting the change.
  void play(Spider* game, const MoveCase& c) {
    SCOPED_TRACE(c.name);
    game->autoPlay = false;
    game->sameSuitMoves = true;
    arrange(game, c.start);
    const gametest::Layout before = gametest::describeTable(game);
    const std::vector<std::string> identity = state(game);
    c.act(*this, game);
    // Starts from the table as it was and replaces only the piles named in `after`, so a card that
    // strayed onto another pile shows up as a difference.
    gametest::Layout expected = before;
    for (const auto& [name, pile] : c.after) expected[name] = pile;
    EXPECT_EQ(gametest::describeTable(game), expected);
    EXPECT_EQ(game->moveCount, c.moves);
    // A history with too few steps fails inside the loop, one with too many fails at the check
    // after it. A refused move has 0 undos, so it must not have left a step behind. This relies on
    // arrange() starting the case with an empty history.
    for (int i = 0; i < c.undos; ++i) {
      EXPECT_TRUE(game->undoList->canUndo());
      press(game, "z");
    }
    EXPECT_FALSE(game->undoList->canUndo()) << "every step undone";
    EXPECT_EQ(state(game), identity) << "undone back to the start, card for card";
    game->autoPlay = false;
    game->sameSuitMoves = true;
  }
};

TEST_F(SpiderMoves, CasesByMouse) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  // Where a move bares a face-down card, as 9h in the first case, the card turns up within the
  // same move: one undo has to bring back both the moved cards and the hidden side.
  const std::vector<MoveCase> cases = {
      {"a card onto one rank higher of another suit; the bared card turns up",
       {{"t1", "9h 8S"}, {"t2", "9D"}},
       [](SpiderMoves& s, Spider* g) { s.dragRun(s.t(g, 1), "8S", s.t(g, 2)); },
       {{"t1", "9H"}, {"t2", "9D 8S"}},
       1,
       1},
      {"refused: not one rank higher",
       {{"t1", "8S"}, {"t2", "7C"}, {"t3", "8D"}},
       [](SpiderMoves& s, Spider* g) {
         // A lower card and one of equal rank are both tried; 8S would need a 9.
         s.dragRun(s.t(g, 1), "8S", s.t(g, 2));
         s.dragRun(s.t(g, 1), "8S", s.t(g, 3));
       },
       {},
       0,
       0},
      {"a run of one suit moves as a unit",
       {{"t1", "4d 7S 6S 5S"}, {"t2", "8H"}},
       [](SpiderMoves& s, Spider* g) { s.dragRun(s.t(g, 1), "7S", s.t(g, 2)); },
       {{"t1", "4D"}, {"t2", "8H 7S 6S 5S"}},
       1,
       1},
      {"part of a run moves from the pressed card up",
       {{"t1", "7S 6S 5S"}, {"t2", "7H"}},
       [](SpiderMoves& s, Spider* g) { s.dragRun(s.t(g, 1), "6S", s.t(g, 2)); },
       {{"t1", "7S"}, {"t2", "7H 6S 5S"}},
       1,
       1},
      {"same-suit moves: a mixed run is not picked up",
       {{"t1", "7S 6H 5S"}, {"t2", "8D"}, {"t3", ""}},
       [](SpiderMoves& s, Spider* g) {
         // 8D is one rank higher and pile 3 is empty, so both targets would suit a 7. The refusal
         // has to come from picking the run up, not from where it is dropped.
         s.dragRun(s.t(g, 1), "7S", s.t(g, 2));
         s.dragRun(s.t(g, 1), "7S", s.t(g, 3));
       },
       {},
       0,
       0},
      {"without same-suit moves a mixed run goes onto any card one rank higher",
       {{"t1", "7S 6H 5S"}, {"t2", "8D"}},
       [](SpiderMoves& s, Spider* g) {
         // Switched after the start is laid out; play() turns it back on.
         g->sameSuitMoves = false;
         s.dragRun(s.t(g, 1), "7S", s.t(g, 2));
       },
       {{"t1", ""}, {"t2", "8D 7S 6H 5S"}},
       1,
       1},
      {"not a run: a card out of order above the pressed one",
       {{"t1", "9S 7S"}, {"t2", "TD"}},
       [](SpiderMoves& s, Spider* g) {
         // With the option off and TD a fitting target for 9S, only the gap between 9 and 7 is
         // left to refuse the drag.
         g->sameSuitMoves = false;
         s.dragRun(s.t(g, 1), "9S", s.t(g, 2));
       },
       {},
       0,
       0},
      {"a face-down card is not picked up",
       {{"t1", "5c 4S"}, {"t2", "6D"}},
       [](SpiderMoves& s, Spider* g) { s.dragRun(s.t(g, 1), "5C", s.t(g, 2)); },
       {},
       0,
       0},
      {"an empty pile takes any card or run",
       {{"t1", "jc 9S 8S"}, {"t2", ""}},
       [](SpiderMoves& s, Spider* g) { s.dragRun(s.t(g, 1), "9S", s.t(g, 2)); },
       {{"t1", "JC"}, {"t2", "9S 8S"}},
       1,
       1},
      {"a release over no pile sends the cards back",
       {{"t1", "9S 8S"}, {"t2", "9D"}},
       [](SpiderMoves& s, Spider* g) { s.dragToNowhere(s.t(g, 1), cardOn(s.t(g, 1), "8S")); },
       {},
       0,
       0},
      {"a complete run of one suit goes onto an empty foundation (Autoplay off)",
       {{"t1", std::string("qd ") + kSpadesRun}},
       [](SpiderMoves& s, Spider* g) { s.dragRun(s.t(g, 1), "KS", s.f(g, 3)); },
       {{"t1", "QD"}, {"f3", kSpadesRun}},
       1,
       1},
      {"refused on a foundation: fewer than 13 cards, or a mixed complete run",
       {{"t1", "QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS"}, {"t2", "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AS"}},
       [](SpiderMoves& s, Spider* g) {
         // Queen down to Ace is in suit and in order but only 12 cards long.
         s.dragRun(s.t(g, 1), "QS", s.f(g, 1));
         // Lets the second run be picked up in spite of its odd Ace, so that the foundation itself
         // has to refuse the 13 cards.
         g->sameSuitMoves = false;
         s.dragRun(s.t(g, 2), "KH", s.f(g, 1));
       },
       {},
       0,
       0},
      {"a foundation gives nothing back and takes no second run",
       {{"f1", kSpadesRun}, {"t1", kSpadesRun}, {"t2", "3D"}},
       [](SpiderMoves& s, Spider* g) {
         s.dragRun(s.f(g, 1), "AS", s.t(g, 2));
         // An empty foundation takes this same run in an earlier case; here the pile is already
         // filled.
         s.dragRun(s.t(g, 1), "KS", s.f(g, 1));
       },
       {},
       0,
       0},
      {"clicks and double clicks on the tableau do nothing",
       {{"t1", "9S 8S"}, {"t2", "9D"}},
       [](SpiderMoves& s, Spider* g) {
         // 8S would fit on 9D, so a click that moved cards would change the table.
         s.clickCard(s.t(g, 1), cardOn(s.t(g, 1), "8S"));
         s.doubleClickCard(s.t(g, 1), cardOn(s.t(g, 1), "8S"));
       },
       {},
       0,
       0},
      {"the stock deals one face-up card onto each pile, one move, one undo",
       {{"t1", "AD"}, {"t2", "2D"}, {"t3", "3D"}, {"t4", "4D"}, {"t5", "5D"}, {"t6", "6D"}, {"t7", "7D"},
        {"t8", "8D"}, {"t9", "9D"}, {"t10", "TD"}, {"stock", kStock}},
       [](SpiderMoves& s, Spider* g) { s.clickStock(g); },
       {{"t1", "AD KC"}, {"t2", "2D QC"}, {"t3", "3D JC"}, {"t4", "4D TC"}, {"t5", "5D 9C"}, {"t6", "6D 8C"},
        {"t7", "7D 7C"}, {"t8", "8D 6C"}, {"t9", "9D 5C"}, {"t10", "TD 4C"}, {"stock", "2c 3c"}},
       1,
       1},
      {"with Autoplay a drop that completes a run clears it: two undos, autoplay's first",
       {{"t1", "4h 7S 6S 5S 4S 3S 2S AS"}, {"t2", "9c KS QS JS TS 9S 8S"}},
       [](SpiderMoves& s, Spider* g) {
         // The seven cards from 7S join the six from KS to 8S and make 13. The drop counts as one
         // move and clearing the run as another; the first undo puts the run back on pile 2, the
         // second returns the seven cards to pile 1.
         g->autoPlay = true;
         s.dragRun(s.t(g, 1), "7S", s.t(g, 2));
       },
       {{"t1", "4H"}, {"t2", "9C"}, {"f1", kSpadesRun}},
       2,
       2},
  };
  for (const MoveCase& c : cases) play(game, c);
}

TEST_F(SpiderMoves, UndoOfAStockDealTakesBackOnlyThatDeal) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  // Thirteen cards in the stock: a full deal, then three cards.
  arrange(game, {{"t1", "AD"}, {"t2", "2D"}, {"t3", "3D"}, {"t4", "4D"}, {"t5", "5D"}, {"t6", "6D"}, {"t7", "7D"},
                 {"t8", "8D"}, {"t9", "9D"}, {"t10", "TD"}, {"stock", std::string("ah ") + kStock}});
  clickStock(game);
  const std::vector<std::string> afterFirst = state(game);
  // Only ah, 2c and 3c are left: 3C goes to pile 1, 2C to pile 2 and AH to pile 3, and pile 4 gets
  // nothing.
  clickStock(game);
  EXPECT_EQ(gametest::describe(t(game, 3)), "3D JC AH");
  EXPECT_EQ(gametest::describe(t(game, 4)), "4D TC");
  EXPECT_EQ(game->moveCount, 2);
  // One undo has to take back three cards and leave the ten of the first deal, so each deal needs
  // a step of its own even when it is short.
  press(game, "z");
  EXPECT_EQ(state(game), afterFirst) << "the short deal alone goes back";
}

TEST_F(SpiderMoves, DealNotAllowedWhileAPileIsEmpty) {
  RecordingSpider* game = openWithEmptyColumn();
  ASSERT_TRUE(game);
  const std::vector<std::string> before = state(game);
  int alerts = 0;
  // Runs while the alert is open. It has to click the button itself, as the stock click goes on
  // only once the alert is closed.
  auto answer = [&alerts](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_TRUE(box);
    ++alerts;
    EXPECT_EQ(box->text(), "Deal Not Allowed");
    EXPECT_EQ(box->informativeText(), "You must first fill empty tableau spaces.");
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->buttons().first()->text(), "OK");
    box->buttons().first()->click();
  };
  // Set before the click, because the alert comes up and is answered within clickStock(); the
  // count is already 1 on the line after it.
  whenModal(answer);
  clickStock(game);
  EXPECT_EQ(alerts, 1);
  EXPECT_EQ(state(game), before);
  // A refused deal must not leave an empty step for Undo to take.
  EXPECT_FALSE(game->undoList->canUndo());

  whenModal(answer);
  press(game, " ");
  EXPECT_EQ(alerts, 2) << "the space bar is a stock click";
  EXPECT_EQ(state(game), before);

  // Filled, the space bar deals.
  dragRun(t(game, 4), "3C", t(game, 5));
  // Moving 3C off 4D has given each of the ten piles one card. The deal brings them all to two and
  // leaves 12 - 10 = 2 in the stock, with no further alert.
  press(game, " ");
  EXPECT_EQ(alerts, 2);
  for (CardPileView* view : game->tableau) EXPECT_EQ(view->cardPile()->cardCount(), 2) << view->objectName().toStdString();
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 2);
  EXPECT_EQ(game->stockField->text(), "Stock: 2");
}

TEST_F(SpiderMoves, AutoplayClearsOneRunPerMoveAndNeedsAnEmptyFoundation) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  // One stock deal completes runs on piles 2 and 3 at once.
  arrange(game, {{"t1", "9D"}, {"t2", "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S"},
                 {"t3", "5c KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H"}, {"t4", "4D"}, {"t5", "5D"}, {"t6", "6D"}, {"t7", "7D"},
                 {"t8", "8D"}, {"t9", "9D"}, {"t10", "TD"}, {"stock", "7c 7c 8c 8c 9c 9c tc ah as tc"}});
  game->autoPlay = true;
  // Dealt from the right, TC lands on pile 1, AS on pile 2, where it completes the spades, and AH
  // on pile 3, where it completes the hearts. Autoplay takes one of the two runs, so the count is
  // 2: the deal and one clearing.
  clickStock(game);
  EXPECT_EQ(gametest::describe(f(game, 1)), kSpadesRun) << "the first pile's run goes";
  // The face-down 5 and the 13 hearts.
  EXPECT_EQ(t(game, 3)->cardPile()->cardCount(), 14) << "the second run waits";
  EXPECT_EQ(game->moveCount, 2);
  // The next move clears it.
  dragRun(t(game, 5), "9C", t(game, 1));
  // The drag of 9C onto TC has nothing to do with the hearts; it is simply the next move, after
  // which autoplay looks again and finds foundation 2 empty.
  EXPECT_EQ(gametest::describe(f(game, 2)), "KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH");
  EXPECT_EQ(gametest::describe(t(game, 3)), "5C");

  // A complete run with a card above its Ace stays, and so does every run
  // while no foundation is empty.
  arrange(game, {{"t1", std::string(kSpadesRun) + " 8D"}});
  // Turned off first so that the key has to turn it on. The key changes both the running game and
  // the stored option.
  game->autoPlay = false;
  press(game, "a");
  EXPECT_TRUE(game->autoPlay);
  EXPECT_EQ(readOption("Spider", "Autoplay"), "1");
  EXPECT_EQ(t(game, 1)->cardPile()->cardCount(), 14);
  EXPECT_EQ(game->moveCount, 0);
  // A single card is enough to make a foundation count as taken, whatever its rank: the run on
  // pile 1 is complete and uncovered, yet has nowhere to go.
  arrange(game, {{"t1", kSpadesRun}, {"f1", "KH"}, {"f2", "KH"}, {"f3", "KD"}, {"f4", "KD"}, {"f5", "KC"}, {"f6", "KC"},
                 {"f7", "KS"}, {"f8", "QS"}});
  game->autoplay();
  EXPECT_EQ(t(game, 1)->cardPile()->cardCount(), 13);
  press(game, "a");
  EXPECT_FALSE(game->autoPlay);
  EXPECT_EQ(readOption("Spider", "Autoplay"), "0");
  // Autoplay is off at this point, so a letter that still worked would turn it on.
  prefs->setCommandKey(true);
  press(game, "a");
  EXPECT_FALSE(game->autoPlay) << "with CtrlKey the letter is no shortcut";
}

TEST_F(SpiderMoves, ScoreCountsFoundationCardsAndPairsInSuit) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  arrange(game, {{"t1", "QS JS TH"}});
  // QS and JS make the one pair; JS and TH follow in rank but differ in suit.
  EXPECT_EQ(game->score(false), 1);
  EXPECT_EQ(game->scoreField->text(), "Score: 1");
  arrange(game, {{"t1", kSpadesRun}, {"t2", "qs JS"}});
  // Thirteen cards in suit make 12 neighbouring pairs.
  EXPECT_EQ(game->score(false), 12) << "a face-down card makes no pair";
  arrange(game, {{"f1", kSpadesRun}});
  // On a foundation the same run counts by its cards, 13, and its pairs are not added on top.
  EXPECT_EQ(game->score(false), 13);
  EXPECT_EQ(game->score(true), 0);
}

TEST_F(SpiderMoves, AWonGameRefusesMovesAndStockClicks) {
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  arrange(game, {{"t1", "9S 8S"}, {"t2", "9D"}, {"stock", kStock}});
  // Set by hand on an unfinished table, so the flag alone has to stop the drag: 8S onto 9D would
  // otherwise be a legal move.
  game->isWon = true;
  const std::vector<std::string> before = state(game);
  dragRun(t(game, 1), "8S", t(game, 2));
  clickStock(game);
  press(game, " ");
  EXPECT_EQ(state(game), before);
}

}  // namespace
}  // namespace spidertest

namespace spidertest {
namespace {

TEST_F(SpiderMoves, AConfirmedNewGamePastEightMovesIsALossInBothSections) {
  // Set before the game is opened, since a deal reads its options from the settings; difficulty 0
  // is what leads to the SpiderEasy record below.
  setOptions(0, 0);
  RecordingSpider* game = openGame();
  ASSERT_TRUE(game);
  clickStock(game);
  // Raises the count past eight without playing the moves.
  game->moveCount = 9;
  game->newGameButton->trigger();
  // Unlike the deal alert, this box does not hold up the caller: trigger() returns while it is
  // still open, and the test finds and answers it afterwards.
  QMessageBox* sheet = game->currentSheet();
  ASSERT_TRUE(sheet) << "past eight moves New Game asks first";
  QAbstractButton* quit = gametest::buttonTitled(sheet, "Quit");
  ASSERT_TRUE(quit);
  quit->click();
  // The answer takes effect through pending events, so these have to run before the new deal and
  // the statistics are read.
  runPending();
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(stats("Spider").gamesAttempted, 1);
  EXPECT_EQ(stats("Spider").gamesWon, 0);
  // The loss is entered under the game's name and under its difficulty; the other difficulty
  // looked at stays untouched.
  EXPECT_EQ(stats("SpiderEasy").gamesAttempted, 1);
  EXPECT_EQ(stats("SpiderChallenging").gamesAttempted, 0);
}

// With the settings a new player has (smart dragging and one-click moves
// on), the press on the stock that "Deal Not Allowed" answers leaves nothing
// of itself behind once the alert is gone (its release went to the alert):
// the space bar asks again, and a Close goes through at once and saves.
TEST_F(SpiderMoves, DealNotAllowedAlertFromAPressLeavesNoPressBehind) {
  prefs->setSmartDragging(true);
  prefs->setOneClickMoves(true);
  RecordingSpider* game = openWithEmptyColumn();
  ASSERT_TRUE(game);
  const std::vector<std::string> before = state(game);
  int alerts = 0;
  auto answer = [&alerts](QWidget* modal) {
    ++alerts;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) box->buttons().first()->click();
  };
  whenModal(answer);
  // A bare press with no release after it. The alert opens and is answered inside this call.
  mouse.press(game->stockPile, pointOnCard(game->stockPile, game->stockPile->cardPile()->topCard()));
  EXPECT_EQ(alerts, 1);
  EXPECT_FALSE(InputState::isDragging());
  EXPECT_FALSE(InputState::isMouseDisabled());

  whenModal(answer);
  press(game, " ");
  EXPECT_EQ(alerts, 2) << "the space bar is a stock click again";
  EXPECT_EQ(state(game), before);

  // Taken before the close, because a QPointer turns null once its object is destroyed, while the
  // plain pointer would be left dangling. The last check uses it to see that the game is really
  // gone after the deferred deletes.
  QPointer<RecordingSpider> closing(game);
  game->window()->close();
  runPending();
  EXPECT_EQ(host->closed, 1);
  EXPECT_TRUE(SavedGameFile::exists("Spider"));
  flushDeletes();
  EXPECT_TRUE(closing.isNull());
}

}  // namespace
}  // namespace spidertest

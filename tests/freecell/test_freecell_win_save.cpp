// A whole deal of each game won through the real widgets (the moves found by
// the shared solver core, played with the mouse) and what the win leaves
// behind; the saved game of a deal left in the middle, reopened with its
// table, counters, options and history, undone back to the deal and
// restarted; saved games that no deal can have made, refused.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <climits>
#include <functional>

#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "tests/freecell/FreeCellFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace freecelltest;

namespace {

// Stops at the first part that differs, so one wrong move gives one message. `move` counts from 0,
// as the index into the list of moves does.
void expectSameState(const SolverState& a, const SolverState& b, std::size_t move) {
  ASSERT_EQ(a.tableau, b.tableau) << "columns after move " << move;
  ASSERT_EQ(a.cells, b.cells) << "free cells after move " << move;
  ASSERT_EQ(a.home, b.home) << "foundations after move " << move;
}

}  // namespace

// Each typed test below runs once for every game in FamilyGames. The fixture depends on the type
// there, so its members are reached through `this->` or `TestFixture::`.
TYPED_TEST_SUITE(FreeCellFamily, FamilyGames, GameNames);

TYPED_TEST(FreeCellFamily, AWholeDealWonWithTheMouse) {
  using T = typename TestFixture::T;
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  int number = 0;
  // `number` keeps its 0 when the search finds nothing. That cannot be mistaken for a deal, as 0
  // is not a valid game number.
  const std::vector<SolverMove> moves = TestFixture::findWinnableDeal(game, T::searchFrom, 30, 20000, &number);
  ASSERT_NE(number, 0) << "no winnable deal found";
  SCOPED_TRACE(testing::Message() << "game #" << number << ", " << moves.size() << " moves");
  // Puts the deal into the test report, so a passing run also shows which one was played.
  this->RecordProperty("deal", number);

  FreeCellRules rules(rulesOf(game));
  // Read from the table once, then advanced by the solver's rules alone. The widgets and the model
  // therefore go separate ways over the same moves, and a difference shows at the move that causes
  // it instead of at the end.
  SolverState model = TestFixture::stateOf(game);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    // The win has to come with the last move of the list and not earlier.
    ASSERT_FALSE(game->isWon) << "won before move " << i;
    this->playMove(game, moves[i]);
    model = rules.apply(model, moves[i]);
    expectSameState(TestFixture::stateOf(game), model, i);
    // Each solver move, even one that takes a run along, must count as a single move. An automatic
    // move slipping in between would break this as well.
    ASSERT_EQ(game->moveCount, static_cast<int>(i + 1));
  }

  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, 52);
  EXPECT_EQ(game->scoreField->text(), "Score: 52");
  const StatsRecord record = this->stats(T::name);
  EXPECT_EQ(record.gamesAttempted, 1);
  EXPECT_EQ(record.gamesWon, 1);
  EXPECT_EQ(record.currentStreak, 1);
  EXPECT_TRUE(record.lastGame);
  // The win may touch this game's record only; the other three must still show no attempt.
  for (const char* other : {"FreeCell", "Baker's Game", "Sea Towers", "Eight Off"}) {
    if (std::string(other) != T::name) {
      EXPECT_EQ(this->stats(other).gamesAttempted, 0) << other;
    }
  }
  // Winning removes the saved game, empties the history and disables Restart, so a finished deal
  // cannot be taken up again.
  EXPECT_FALSE(SavedGameFile::exists(T::name));
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());

  // Nothing moves any more, and the win is not recorded twice.
  game->backgroundView->stopAnimation();
  CardPileView* home = game->foundation.front();
  // A full foundation ends with its King. It is tried with a drag and a double click, because in
  // an unfinished FreeCell deal a double click does take a foundation's top card off.
  const CardPtr king = home->cardPile()->topCard();
  this->dragCard(home, king, game->tableau.front());
  this->doubleClickCard(home, king);
  EXPECT_EQ(home->cardPile()->topCard(), king);
  EXPECT_EQ(game->moveCount, static_cast<int>(moves.size()));
  // The table still counts as won, so this call meets the same condition again and must leave the
  // attempts at 1.
  game->checkForWin();
  EXPECT_EQ(this->stats(T::name).gamesAttempted, 1);
  EXPECT_FALSE(game->backgroundView->isWinAnimationRunning());

  // Closing a game in mid-deal writes a saved game; closing a won one must not.
  this->closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists(T::name));
}

TYPED_TEST(FreeCellFamily, SavedMidGameReopensAsItWasUndoesBackToTheDealAndRestartsIt) {
  using T = typename TestFixture::T;
  // Numbers on both sides of Eight Off's generator threshold.
  for (int first : {617, 500000}) {
    SCOPED_TRACE(testing::Message() << "deals from " << first);
    auto* game = this->openGame();
    ASSERT_NE(game, nullptr);
    const int number = first;
    TestFixture::dealNumber(game, number);
    // The moves are only looked up here and the table stays as dealt, so the layout taken next is
    // the one that six undos have to restore.
    const std::vector<SolverMove> moves = TestFixture::someMoves(game, 6);
    ASSERT_EQ(moves.size(), 6u);
    const gametest::Layout dealt = gametest::describeTable(game);
    for (std::size_t i = 0; i < 6; ++i) this->playMove(game, moves[i]);
    ASSERT_EQ(game->moveCount, 6);
    const gametest::Layout middle = gametest::describeTable(game);
    // Closing the window writes the saved game; the test makes no save call of its own.
    this->closeGame(game);
    ASSERT_TRUE(SavedGameFile::exists(T::name));

    auto* again = this->openGame();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(gametest::describeTable(again), middle);
    EXPECT_EQ(again->gameNumber, number);
    EXPECT_EQ(again->moveCount, 6);
    EXPECT_EQ(again->scoreField->text(), QString("Score: %1").arg(again->scoreCount()));
    // The history comes back positioned after the sixth move. A list restored at another position
    // would undo the wrong moves or too few.
    EXPECT_EQ(again->undoList->undoIndex(), 6);
    EXPECT_TRUE(again->undoButton->isEnabled());
    EXPECT_TRUE(again->redealButton->isEnabled());
    EXPECT_EQ(again->dealHolder()->maxVisibleCards(), INT_MAX);
    EXPECT_EQ(again->redealPile->cardCount(), 52);

    int undos = 0;
    // The limit ends the loop should canUndo stay true for ever; the count of 6 is checked
    // afterwards.
    while (again->undoList->canUndo() && undos < 20) {
      again->undoButton->trigger();
      ++undos;
    }
    EXPECT_EQ(undos, 6);
    EXPECT_EQ(again->moveCount, 0);
    EXPECT_EQ(gametest::describeTable(again), dealt);

    // Restart after the reopening deals the layout the game was dealt with.
    this->playMove(again, moves[0]);
    // One move is played beforehand to give Restart something to take back. It can be the first
    // move again because the undos have returned the table to the deal.
    again->redealButton->trigger();
    EXPECT_EQ(gametest::describeTable(again), dealt);
    EXPECT_EQ(again->gameNumber, number);

    // The option comes back too.
    this->playMove(again, moves[0]);
    again->autoplayButton->click();
    ASSERT_TRUE(again->autoPlay);
    // Turning Autoplay on may send cards home at once, and how many depends on the deal. The table
    // and the count are therefore taken after the click and compared with each other, not with
    // fixed numbers.
    const gametest::Layout withAutoplay = gametest::describeTable(again);
    const int count = again->moveCount;
    this->closeGame(again);
    auto* third = this->openGame();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->autoPlay);
    EXPECT_TRUE(third->autoplayButton->isChecked());
    EXPECT_EQ(gametest::describeTable(third), withAutoplay);
    EXPECT_EQ(third->moveCount, count);
    // The option would still be on for the next deal number, where automatic moves would upset the
    // count of six.
    third->autoplayButton->click();
    this->closeGame(third);
    // Must follow the close, which can write the file again. Left in place, it would be reopened
    // in the next round instead of a new game.
    SavedGameFile::remove(T::name);
  }
}

TYPED_TEST(FreeCellFamily, ASavedGameOfAnotherTableIsRefused) {
  using T = typename TestFixture::T;
  // A game with other piles writes its file under this game's name.
  {
    GameWindowController* other = nullptr;
    // The writer must have a different set of piles from the game under test, so Eight Off gets
    // its file from FreeCell and the others get theirs from Eight Off.
    if (std::string(T::name) == "Eight Off")
      other = this->template open<FreeCell>();
    else
      other = this->template open<EightOff>();
    ASSERT_NE(other, nullptr);
    // Changed before saving, so that the foreign table lands in the file the tested game looks
    // for.
    other->gameName = T::name;
    other->saveGame();
    this->closeGame(other);
  }
  ASSERT_TRUE(SavedGameFile::exists(T::name));
  auto* game = this->openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(SavedGameFile::exists(T::name));
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(TestFixture::cardsOnTable(game), 52);
}

// The table of a saved game, changed as a damaged file could change it: each
// one is refused and a new deal follows; the unchanged deal and a game played
// by the mouse are taken.
TEST_F(FreeCellTest, DamagedSavedGamesAreRefused) {
  using Change = std::function<void(FreeCell*)>;
  // Searches all piles for the card and takes it out of the one that holds it; null when no pile
  // does.
  auto take = [](FreeCell* game, const char* code) -> CardPtr {
    for (const std::string& name : gametest::pileNames(game)) {
      CardPileView* view = gametest::view(game, name);
      for (const CardPtr& card : view->cardPile()->cards()) {
        if (gametest::code(card) == code) {
          // Keeps its own pointer, because `card` refers into the list that the removal changes.
          // Returning straight away also ends the walk over that list.
          CardPtr found = card;
          view->cardPile()->removeCard(found);
          return found;
        }
      }
    }
    return nullptr;
  };
  // Moves a card behind the game's back: no move is counted and no history written. The card is
  // taken out before it is added, so the table keeps its 52 cards.
  auto put = [&take](FreeCell* game, const char* code, CardPileView* to) { to->cardPile()->addCard(take(game, code)); };
  auto header = [](int line, const char* value) {
    // Works on the file and ignores its game argument. The line number and value are captured by
    // copy because the change runs long after this call has returned. Lines count from 0: 1 holds
    // the game number and 2 the move count.
    return [line, value](FreeCell*) {
      QByteArray text;
      ASSERT_TRUE(SavedGameFile::load("FreeCell", &text));
      QList<QByteArray> lines = text.split('\n');
      lines[line] = value;
      ASSERT_TRUE(SavedGameFile::save("FreeCell", lines.join('\n').toStdString()));
    };
  };
  // `table` alters the open game before closing saves it, and `file` alters the bytes already
  // saved. Either may be null, which means no change at that stage.
  struct Case {
    const char* what;
    Change table;   // before the save
    Change file;    // after the save
    bool refused;
  };
  const std::vector<Case> cases = {
      {"as saved", nullptr, nullptr, false},
      {"after three moves by the mouse",
       [this](FreeCell* g) {
         for (const SolverMove& move : someMoves(g, 3)) playMove(g, move);
         ASSERT_EQ(g->moveCount, 3);
       },
       nullptr, false},
      {"a card moved without a history", [&](FreeCell* g) { put(g, "KS", g->freecell[2]); }, nullptr, true},
      {"the last move of the history forgotten",
       [this](FreeCell* g) {
         for (const SolverMove& move : someMoves(g, 3)) playMove(g, move);
         // Three moves are on the table but the history now claims two, so replaying it no longer
         // leads to the saved table.
         g->undoList->setUndoIndex(2);
       },
       nullptr, true},
      {"two cards in one free cell",
       [&](FreeCell* g) {
         put(g, "KS", g->freecell[0]);
         put(g, "KD", g->freecell[0]);
       },
       nullptr, true},
      {"a face-down card", [](FreeCell* g) { g->tableau[3]->cardPile()->topCard()->setFaceUp(false); }, nullptr, true},
      {"a foundation that starts with a Two", [&](FreeCell* g) { put(g, "2C", g->foundation[1]); }, nullptr, true},
      {"a foundation of two suits",
       [&](FreeCell* g) {
         put(g, "AC", g->foundation[1]);
         put(g, "2D", g->foundation[1]);
       },
       nullptr, true},
      {"a foundation that skips a rank",
       [&](FreeCell* g) {
         put(g, "AC", g->foundation[1]);
         put(g, "3C", g->foundation[1]);
       },
       nullptr, true},
      {"a negative move count", nullptr, header(2, "-3"), true},
      {"game number 0", nullptr, header(1, "0"), true},
      {"game number 1000001", nullptr, header(1, "1000001"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* game = open<FreeCell>();
    ASSERT_NE(game, nullptr);
    dealNumber(game, 617);
    if (c.table) c.table(game);
    // The changes misplace cards but lose none, so a wrong number of cards is never the reason for
    // a refusal here.
    ASSERT_EQ(cardsOnTable(game), 52);
    const gametest::Layout saved = gametest::describeTable(game);
    closeGame(game);
    ASSERT_TRUE(SavedGameFile::exists("FreeCell"));
    // The window is closed by now, so there is no game to pass; the header changes do not use one.
    if (c.file) c.file(nullptr);

    auto* again = open<FreeCell>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cardsOnTable(again), 52);
    if (c.refused) {
      EXPECT_FALSE(SavedGameFile::exists("FreeCell"));
      // In the header cases the saved table is the untouched deal 617, so a different table proves
      // that a new deal was made and the old one not simply kept.
      EXPECT_NE(gametest::describeTable(again), saved);
      EXPECT_EQ(again->moveCount, 0);
      for (CardPileView* view : again->freecell) EXPECT_EQ(view->cardPile()->cardCount(), 0);
    } else {
      EXPECT_EQ(gametest::describeTable(again), saved);
      EXPECT_EQ(again->gameNumber, 617);
    }
    closeGame(again);
    // Comes after the close, which would otherwise leave a new file for the next case to open.
    SavedGameFile::remove("FreeCell");
  }
}

TEST_F(FreeCellTest, AnAbandonedDealIsALossOnlyPastFiveMoves) {
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  const int number = 617;
  dealNumber(game, number);
  const std::vector<SolverMove> moves = someMoves(game, 6);
  ASSERT_EQ(moves.size(), 6u);
  // Five moves is the most that can be given up freely: no question is asked and no attempt is
  // recorded. The sixth move in the second half crosses the line.
  for (std::size_t i = 0; i < 5; ++i) playMove(game, moves[i]);
  game->newGameButton->trigger();
  EXPECT_EQ(game->currentSheet(), nullptr);
  EXPECT_EQ(stats("FreeCell").gamesAttempted, 0);

  // The same number gives the same layout, so the moves found for the first deal are legal again.
  dealNumber(game, number);
  for (std::size_t i = 0; i < 6; ++i) playMove(game, moves[i]);
  game->newGameButton->trigger();
  ASSERT_NE(game->currentSheet(), nullptr);
  // The default button confirms giving up the deal, after which the new deal starts and the loss
  // is recorded.
  game->currentSheet()->defaultButton()->click();
  flushDeletes();
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(stats("FreeCell").gamesAttempted, 1);
  EXPECT_EQ(stats("FreeCell").gamesWon, 0);
}

TEST_F(FreeCellTest, AWinByAutoplayIsRecordedOnceWithOneAnimation) {
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> spare;
  // Places all 52 cards: 46 on the foundations and 6 off them. Clubs stop at the 9, with the Ten
  // on top of t1 and the King at the bottom, so the column empties in playing order.
  gametest::arrange(game,
                    {{"f1", "AC 2C 3C 4C 5C 6C 7C 8C 9C"},
                     {"f2", "AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD"},
                     {"f3", "AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH QH"},
                     {"f4", "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS"},
                     {"t1", "KC QC JC TC"},
                     {"t2", "KH"},
                     {"c1", "KD"}},
                    spare);
  ASSERT_TRUE(spare.empty());
  // Saved by hand so that a file exists for the win to remove.
  game->saveGame();
  ASSERT_TRUE(SavedGameFile::exists("FreeCell"));
  // Turning Autoplay on plays every card home, the free cell's first.
  press(game, "a");
  EXPECT_TRUE(game->isWon);
  // One move each for the King of Diamonds from the free cell, the four Clubs from t1 and the King
  // of Hearts from t2.
  EXPECT_EQ(game->moveCount, 6);
  EXPECT_EQ(gametest::describe(game->foundation[1]), "AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD KD");
  EXPECT_EQ(stats("FreeCell").gamesWon, 1);
  EXPECT_EQ(stats("FreeCell").gamesAttempted, 1);
  EXPECT_FALSE(SavedGameFile::exists("FreeCell"));
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_FALSE(game->undoList->canUndo());
  // The win test again records nothing.
  game->checkForWin();
  EXPECT_EQ(stats("FreeCell").gamesAttempted, 1);
}

// Double Klondike: the 104-card deal, both layouts, the moves (through the
// pile views' callbacks, with real mouse events), the stock with its
// recycle limit, undo, statistics in the draw-count sections, and saved
// games with two decks.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <map>
#include <set>

#include "cards/Card.h"
#include "settings/Preferences.h"
#include "framework/SavedGameFile.h"
#include "games/klondike/DoubleKlondike.h"
#include "tests/klondike/DoubleKlondikeFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace doubleklondiketest;

namespace {

// Binds the fixture's open template to one game type, so each test gets a typed pointer and can
// read the game's own members directly.
class DoubleKlondikeTest : public DblTest {
 protected:
  DoubleKlondike* openGame() { return open<DoubleKlondike>(); }
};

// ---------------------------------------------------------------------------
// The deal

TEST_F(DoubleKlondikeTest, NewDealLaysOutTheTwoDecksAsANineColumnStaircase) {
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->window()->windowTitle(), "Double Klondike");
  EXPECT_EQ(game->numT, 9);
  EXPECT_EQ(game->numF, 8);
  EXPECT_EQ(game->winningScore, 104);
  EXPECT_EQ(game->COUNTS_FOR_CONFIRM, 8);
  EXPECT_EQ(game->helpPage(), "dbl_klondike.html");

  // The columns take 1 + 2 + ... + 9 = 45 cards, so 104 - 45 = 59 stay in the stock.
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 59);
  for (const CardPtr& card : game->stockPile->cardPile()->cards()) EXPECT_FALSE(card->faceUp());
  for (int j = 0; j < 9; ++j) {
    const CardPile* column = game->tableau[static_cast<std::size_t>(j)]->cardPile();
    ASSERT_EQ(column->cardCount(), j + 1) << "column " << j + 1;
    // Index i == j is the last card of the column, the one lying on top; it alone is face up.
    for (int i = 0; i <= j; ++i) EXPECT_EQ(column->cardAtIndex(i)->faceUp(), i == j) << "column " << j + 1;
  }
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 0);
  for (CardPileView* home : game->foundation) EXPECT_EQ(home->cardPile()->cardCount(), 0);

  // Every card of both decks exactly once; each suit and value twice.
  std::set<int> tags;
  // Tags tell the two copies of a card apart, while this map counts by face. The key suit * 13 +
  // value gives each of the 52 faces its own number, so both copies of a card add to the same
  // entry.
  std::map<int, int> faces;
  for (const std::string& name : pileNames(game)) {
    for (const CardPtr& card : view(game, name)->cardPile()->cards()) {
      tags.insert(card->tag());
      faces[card->suit() * 13 + card->value()] += 1;
    }
  }
  EXPECT_EQ(tags.size(), 104u);
  EXPECT_EQ(*tags.begin(), 0);
  // With 104 distinct tags, a lowest of 0 and a highest of 103 leave no gap, so the tags are
  // exactly 0 to 103.
  EXPECT_EQ(*tags.rbegin(), 103);
  EXPECT_EQ(faces.size(), 52u);
  for (const auto& [face, count] : faces) EXPECT_EQ(count, 2) << face;

  EXPECT_EQ(game->passCount, 0);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_EQ(game->stockPile->toolTip(), "59");
  EXPECT_EQ(game->stockField->text(), "Stock: 59");
  // The mark is on although the waste is still empty: with cards in the stock, a later recycle is
  // possible. It goes off when both piles are empty or the recycles are used up.
  EXPECT_TRUE(game->stockPile->showRecycle());
  EXPECT_EQ(game->stockPile->getXOffset(), 0.5f);
  EXPECT_EQ(game->stockPile->getYOffset(), 0.25f);
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 3);
  EXPECT_EQ(game->scoreField->text(), "Score: 0");
}

TEST_F(DoubleKlondikeTest, LargeCardsOpenTheLargeLayoutWithItsOwnStockFan) {
  // Both the stored preference and the static size in Card are set before the game opens, because
  // the checks look at the layout as it stands right after opening.
  prefs->setCardSize(CardSizeLarge);
  Card::setCardSize(CardSizeLarge);
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->numT, 9);
  EXPECT_EQ(game->numF, 8);
  EXPECT_EQ(game->foundation[0]->width(), 120) << "the large layout";
  // The comparison is exact, not approximate: the offset must be the very float that the literal
  // 0.6f gives, so a value reached by rounding arithmetic could miss it.
  EXPECT_EQ(game->stockPile->getXOffset(), 0.6f);
  EXPECT_EQ(game->stockPile->getYOffset(), 0.3f);
  // Every pile lies inside the table.
  const QRect table = game->backgroundView->rect();
  // A widget's geometry is given in its parent's coordinates, while the table rectangle is in the
  // background view's own. The check therefore holds only for piles that are direct children of
  // the background view.
  for (const std::string& name : pileNames(game)) {
    EXPECT_TRUE(table.contains(view(game, name)->geometry())) << name;
  }
}

TEST_F(DoubleKlondikeTest, VegasScoringShowsTheStakeOfTwoDecks) {
  prefs->setVegasScoring(true);
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  // The stake is one dollar a card, so two decks start at -104.
  EXPECT_EQ(game->scoreField->text(), "Score: $-104");
}

TEST_F(DoubleKlondikeTest, RestartDealsTheSameCardsAndForgetsTheRecyclesButNotTheDrawLock) {
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  const std::vector<std::string> dealt = snapshot(game);
  // Twenty clicks empty the stock (three cards each), the next recycles.
  for (int i = 0; i < 21; ++i) clickView(game->stockPile);
  // 59 cards make nineteen draws of three and a last one of two. Click 20 thus empties the stock,
  // and click 21 is the single recycle counted here.
  ASSERT_EQ(game->passCount, 1);
  EXPECT_FALSE(game->drawButton->isEnabled());

  game->restartGame(game->redealButton);
  answerSheet(game, "OK");
  EXPECT_EQ(snapshot(game), dealt);
  EXPECT_EQ(game->passCount, 0);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->drawButton->isEnabled()) << "a restart keeps the Draw lock";
  EXPECT_TRUE(game->stockHasBeenClicked);
}

TEST_F(DoubleKlondikeTest, NewGameAsksFirstOnlyAfterMoreThanEightMoves) {
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  for (int i = 0; i < 8; ++i) clickView(game->stockPile);
  // Eight is the limit itself and still deals at once without a sheet; the ninth move is the first
  // that makes the game ask.
  ASSERT_EQ(game->moveCount, 8);
  game->newGame(game->newGameButton);
  EXPECT_EQ(game->currentSheet(), nullptr);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 59);

  // The new deal set the count back to 0, so nine clicks are needed here, not one more.
  for (int i = 0; i < 9; ++i) clickView(game->stockPile);
  game->newGame(game->newGameButton);
  ASSERT_NE(game->currentSheet(), nullptr);
  answerSheet(game, "Cancel");
  // Cancel must leave the running deal alone, which the unchanged move count shows.
  EXPECT_EQ(game->moveCount, 9);
}

// ---------------------------------------------------------------------------
// Moves through the pile views, with the mouse

TEST_F(DoubleKlondikeTest, DragsFollowKlondikesRulesOverNineColumnsAndEightFoundations) {
  // One drag per row. Cards are written bottom to top, upper case for face up and lower case for
  // face down, so "kc 8D 7C" is a hidden king under a run of two. Piles a layout doesn't name are
  // empty.
  struct Case {
    const char* what;
    Layout layout;
    const char* from;
    const char* card;
    const char* to;
    Layout after;  // the piles that change; empty: the move is refused
  };
  // The same card may stand twice in a row, as AC does on t1 and f1, because there are two decks.
  // A third copy would be a layout that no deal can reach.
  const std::vector<Case> cases = {
      {"a red nine onto a black ten in the ninth column", {{"t1", "9H"}, {"t9", "TS"}}, "t1", "9H", "t9",
       {{"t1", ""}, {"t9", "TS 9H"}}},
      {"a run moves as a whole and bares a face-down card", {{"t8", "kc 8D 7C"}, {"t2", "9S"}}, "t8", "8D", "t2",
       {{"t8", "KC"}, {"t2", "9S 8D 7C"}}},
      {"the same colour is refused", {{"t1", "9C"}, {"t2", "TS"}}, "t1", "9C", "t2", {}},
      {"a Queen-led run cannot fill an empty column", {{"t1", "QH JS"}}, "t1", "QH", "t9", {}},
      {"a King-led run fills an empty column", {{"t1", "3D KH QS"}}, "t1", "KH", "t9",
       {{"t1", "3D"}, {"t9", "KH QS"}}},
      {"an Ace onto the sixth foundation", {{"t1", "AC"}, {"f1", "AC"}}, "t1", "AC", "f6",
       {{"t1", ""}, {"f6", "AC"}}},
      {"a card onto a later foundation of its suit", {{"waste", "2C"}, {"f1", "AH"}, {"f7", "AC"}}, "waste", "2C",
       "f7", {{"waste", ""}, {"f7", "AC 2C"}}},
      {"two cards over a foundation are refused", {{"t1", "2C AH"}, {"f3", "AC"}}, "t1", "2C", "f3", {}},
      {"a foundation gives its top card back to a column", {{"f5", "AD 2D 3D"}, {"t4", "4S"}}, "f5", "3D", "t4",
       {{"f5", "AD 2D"}, {"t4", "4S 3D"}}},
  };
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    arrange(game, c.layout);
    std::map<std::string, std::string> before;
    for (const std::string& name : pileNames(game)) before[name] = describe(view(game, name));
    dragCard(view(game, c.from), c.card, view(game, c.to));
    // Starting from the whole table and overwriting just the named piles means that the untouched
    // piles are checked too. For a refused drag nothing is overwritten, so the table must be
    // exactly as before.
    std::map<std::string, std::string> expected = before;
    for (const auto& [name, pile] : c.after) expected[name] = pile;
    for (const std::string& name : pileNames(game)) EXPECT_EQ(describe(view(game, name)), expected[name]) << name;
    // The rows share one game, so this relies on arrange setting the move count back to 0 each
    // time.
    EXPECT_EQ(game->moveCount, c.after.empty() ? 0 : 1);
  }
}

TEST_F(DoubleKlondikeTest, DoubleClicksSendCardsToTheFirstFoundationThatTakesThem) {
  // Unlike the drag rows, these have no target pile: the game chooses the foundation, and the
  // row's result shows which one it took. An empty result means that the card stays.
  struct Case {
    const char* what;
    Layout layout;
    const char* from;
    const char* card;
    Layout after;
  };
  const std::vector<Case> cases = {
      {"an Ace goes to the first empty of the eight", {{"f1", "AH"}, {"f2", "AS"}, {"t3", "AH"}}, "t3", "AH",
       {{"t3", ""}, {"f3", "AH"}}},
      {"two foundations of one suit: the first that fits", {{"f2", "AS"}, {"f4", "AH"}, {"f8", "AH"}, {"t1", "2H"}},
       "t1", "2H", {{"t1", ""}, {"f4", "AH 2H"}}},
      {"a card fits the later one only", {{"f1", "AD"}, {"f6", "AD 2D"}, {"waste", "3D"}}, "waste", "3D",
       {{"waste", ""}, {"f6", "AD 2D 3D"}}},
      {"a card no foundation takes stays", {{"f1", "AD"}, {"t2", "3D"}}, "t2", "3D", {}},
  };
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    arrange(game, c.layout);
    std::map<std::string, std::string> expected;
    // The table has to be read before the double click; read afterwards, it would simply agree
    // with whatever the game did.
    for (const std::string& name : pileNames(game)) expected[name] = describe(view(game, name));
    for (const auto& [name, pile] : c.after) expected[name] = pile;
    doubleClickCard(view(game, c.from), c.card);
    for (const std::string& name : pileNames(game)) EXPECT_EQ(describe(view(game, name)), expected[name]) << name;
  }
}

// ---------------------------------------------------------------------------
// The stock and its recycles

TEST_F(DoubleKlondikeTest, DrawOneRecyclesTheWasteOnceAndThenTheEmptyStockIsDead) {
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  // The draw count is chosen before any click on the stock, since the first click locks the Draw
  // button.
  chooseDraw(game, 1);
  arrange(game, {{"waste", "5H 6H 7H"}});
  EXPECT_TRUE(game->stockPile->showRecycle());

  clickView(game->stockPile);  // recycles and draws the card that lay lowest
  // Turning the waste 5H 6H 7H over gives the stock 7h 6h 5h with 5h on top, so the draw in the
  // same click brings 5H back first.
  EXPECT_EQ(table(game, "waste"), "5H");
  EXPECT_EQ(table(game, "stock"), "7h 6h");
  EXPECT_EQ(game->passCount, 1);
  // One click is one move for the player, yet it leaves two undo entries, so it takes two undos to
  // reverse it fully.
  EXPECT_EQ(game->moveCount, 1);
  EXPECT_EQ(game->undoList->entryCount(), 2) << "a recycle entry and a draw entry";
  EXPECT_FALSE(game->stockPile->showRecycle()) << "no recycle left";

  clickView(game->stockPile);
  clickView(game->stockPile);
  EXPECT_EQ(table(game, "waste"), "5H 6H 7H");
  EXPECT_EQ(table(game, "stock"), "");
  EXPECT_FALSE(game->stockPile->showRecycle());
  const int moves = game->moveCount;
  const int entries = game->undoList->entryCount();
  clickView(game->stockPile);
  // The space key is tried as well as the mouse, as neither may move a card, count a move or add
  // an undo entry once the recycle is used.
  press(game, " ");
  EXPECT_EQ(table(game, "waste"), "5H 6H 7H");
  EXPECT_EQ(game->moveCount, moves);
  EXPECT_EQ(game->undoList->entryCount(), entries) << "a dead click leaves no history";
  EXPECT_EQ(game->passCount, 1);

  // Undoing the three draws and then the recycle gives the recycle back.
  for (int i = 0; i < 3; ++i) game->undoMove(game->undoButton);
  EXPECT_EQ(table(game, "stock"), "7h 6h 5h");
  // The pass count belongs to the recycle entry, so undoing the draws leaves it at 1; only the
  // next undo returns it to 0 and makes the recycle mark show again.
  EXPECT_EQ(game->passCount, 1);
  game->undoMove(game->undoButton);
  EXPECT_EQ(table(game, "waste"), "5H 6H 7H");
  EXPECT_EQ(table(game, "stock"), "");
  EXPECT_EQ(game->passCount, 0);
  EXPECT_TRUE(game->stockPile->showRecycle());
  EXPECT_FALSE(game->undoList->canUndo());

  clickView(game->stockPile);
  EXPECT_EQ(table(game, "waste"), "5H");
  EXPECT_EQ(game->passCount, 1);
}

TEST_F(DoubleKlondikeTest, DrawThreeRecyclesTheWasteAnyNumberOfTimes) {
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  // Four cards need two clicks a pass: the first recycles and draws three, leaving 8h, and the
  // second draws that last card. Each pass thus ends with the waste as it began.
  arrange(game, {{"waste", "5H 6H 7H 8H"}});
  for (int pass = 1; pass <= 4; ++pass) {
    clickView(game->stockPile);  // recycle, then three cards
    EXPECT_EQ(table(game, "waste"), "5H 6H 7H");
    EXPECT_EQ(table(game, "stock"), "8h");
    clickView(game->stockPile);
    EXPECT_EQ(table(game, "waste"), "5H 6H 7H 8H");
    EXPECT_EQ(game->passCount, pass);
    EXPECT_TRUE(game->stockPile->showRecycle());
  }
  game->undoMove(game->undoButton);  // the last draw
  game->undoMove(game->undoButton);  // the draw after the recycle
  game->undoMove(game->undoButton);  // the recycle
  // Four recycles less the one just undone leave 3, and the waste is back as it stood at the end
  // of the third pass.
  EXPECT_EQ(game->passCount, 3);
  EXPECT_EQ(table(game, "waste"), "5H 6H 7H 8H");
}

TEST_F(DoubleKlondikeTest, BothPilesEmptyShowNoRecycleMark) {
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"t1", "KS"}});
  EXPECT_FALSE(game->stockPile->showRecycle());
}

// ---------------------------------------------------------------------------
// Statistics

TEST_F(DoubleKlondikeTest, AbandonedDealIsALossInTheGameAndInItsDrawCountSection) {
  struct Case {
    int draw;
    const char* variant;
    const char* other;
  };
  for (const Case& c : {Case{3, "DblKlondikeDrawThree", "DblKlondikeDrawOne"},
                        Case{1, "DblKlondikeDrawOne", "DblKlondikeDrawThree"}}) {
    SCOPED_TRACE(c.variant);
    // Both rows expect exactly one attempt, so the first row's statistics must go before the
    // second starts. The saved game goes too, because opening would resume it with its own draw
    // lock instead of dealing.
    QFile::remove(QString::fromUtf8(host->iniPath));
    SavedGameFile::remove("Double Klondike");
    DoubleKlondike* game = openGame();
    ASSERT_NE(game, nullptr);
    chooseDraw(game, c.draw);
    // Nine moves pass the limit of eight, so the new game asks first and the Quit answer below has
    // a sheet to act on.
    for (int i = 0; i < 9; ++i) clickView(game->stockPile);
    game->statsClick(game->statsButton);
    EXPECT_EQ(host->statsSections.last(), c.variant);
    game->newGame(game->newGameButton);
    answerSheet(game, "Quit");
    EXPECT_EQ(stats("Double Klondike").gamesAttempted, 1);
    EXPECT_EQ(stats("Double Klondike").gamesWon, 0);
    EXPECT_EQ(stats(c.variant).gamesAttempted, 1);
    // Asking whether the section exists is stricter than reading a count of 0: the other draw
    // count must not have been written at all.
    EXPECT_FALSE(hasSection(c.other));
    EXPECT_FALSE(hasSection("KlondikeDrawOne"));
    EXPECT_FALSE(hasSection("KlondikeDrawThree"));
    closeGame(game);
  }
}

TEST_F(DoubleKlondikeTest, TheHundredAndFourthCardWinsAndIsRecordedInDrawOne) {
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  chooseDraw(game, 1);
  const std::string clubs = "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC";
  const std::string diamonds = "AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD KD";
  const std::string hearts = "AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH";
  const std::string spades = "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS";
  // Each foundation's order of suits is free, and each suit appears twice. Cutting the last three
  // characters from the spades drops " KS", so f8 ends at the queen and 103 cards are home; the
  // king waits on the waste.
  arrange(game, {{"f1", clubs},
                 {"f2", diamonds},
                 {"f3", hearts},
                 {"f4", spades},
                 {"f5", clubs},
                 {"f6", diamonds},
                 {"f7", hearts},
                 {"f8", spades.substr(0, spades.size() - 3)},
                 {"waste", "KS"}});
  game->moveCount = 20;
  // A saved game is put there on purpose. Without it, the later check that none exists would pass
  // even if winning removed nothing.
  SavedGameFile::save("Double Klondike", "placeholder");
  doubleClickCard(game->discardPile, "KS");
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, 104);
  EXPECT_FALSE(SavedGameFile::exists("Double Klondike"));
  EXPECT_EQ(stats("Double Klondike").gamesWon, 1);
  EXPECT_EQ(stats("DblKlondikeDrawOne").gamesWon, 1);
  EXPECT_FALSE(hasSection("DblKlondikeDrawThree"));
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
  EXPECT_FALSE(game->redealButton->isEnabled());

  // Won once: a later win test records nothing more.
  game->checkForWin();
  // The win itself counts as one attempt, so a 2 here would mean that the second call recorded the
  // deal again.
  EXPECT_EQ(stats("Double Klondike").gamesAttempted, 1);
}

// ---------------------------------------------------------------------------
// Saved games

TEST_F(DoubleKlondikeTest, SavedGameKeepsTheDrawLockAndTheRecyclesOfDrawOne) {
  DoubleKlondike* game = openGame();
  ASSERT_NE(game, nullptr);
  chooseDraw(game, 1);
  for (int i = 0; i < 60; ++i) clickView(game->stockPile);  // 59 draws, then the recycle
  ASSERT_EQ(game->passCount, 1);
  // This local hides the helper table(game, name) for the rest of the test, so single piles can't
  // be read through that helper below.
  const std::vector<std::string> table = snapshot(game);
  closeGame(game);
  QByteArray text;
  ASSERT_TRUE(SavedGameFile::load("Double Klondike", &text));
  // The game's own two lines, the stock-clicked flag and the recycles,
  // follow the eighth foundation's block (tag 18, no cards).
  EXPECT_TRUE(text.contains("\n18 0\n1\n1\n")) << text.constData();

  DoubleKlondike* resumed = openGame();
  ASSERT_NE(resumed, nullptr);
  EXPECT_EQ(snapshot(resumed), table);
  EXPECT_EQ(resumed->passCount, 1);
  EXPECT_EQ(resumed->numDraw, 1);
  EXPECT_FALSE(resumed->drawButton->isEnabled());
  EXPECT_FALSE(resumed->stockPile->showRecycle()) << "the one recycle is used";
  // Click 60 turned all 59 cards back into the stock and drew one of them, which leaves 58.
  EXPECT_EQ(resumed->stockField->text(), "Stock: 58");
  // The recycle undone after the restore gives it back.
  resumed->undoMove(resumed->undoButton);
  // The first undo took back the draw of click 60 and this one takes back the recycle, so all 59
  // cards return to the waste. This works only if the undo history is restored along with the
  // piles.
  resumed->undoMove(resumed->undoButton);
  EXPECT_EQ(resumed->passCount, 0);
  EXPECT_EQ(resumed->discardPile->cardPile()->cardCount(), 59);
  EXPECT_TRUE(resumed->stockPile->showRecycle());
}

}  // namespace

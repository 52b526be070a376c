// Australian Patience: the deal of four face-up rows, both layouts, the
// single pass through the stock, the drag pick and the tableau rule (through
// the pile views' callbacks, with real mouse events and directly), undo,
// statistics in its own section only, and saved games.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <map>

#include "cards/Card.h"
#include "framework/SavedGameFile.h"
#include "games/klondike/AustralianPatience.h"
#include "settings/Preferences.h"
#include "tests/klondike/DoubleKlondikeFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace doubleklondiketest;

namespace {

// Each test opens the game through a typed wrapper and asserts the pointer before using it. The
// tests reach into the window's own members, such as its piles, counters and buttons, so renaming
// one of those breaks them at compile time.
class AustralianTest : public DblTest {
 protected:
  AustralianPatience* openGame() { return open<AustralianPatience>(); }

  // Probes the three Klondike section names with EXPECT, so one call reports all that exist. It
  // also passes when nothing at all was recorded; callers pair it with a check of the game's own
  // section.
  void expectNoKlondikeSection() {
    for (const char* section : {"Klondike", "KlondikeDrawOne", "KlondikeDrawThree"})
      EXPECT_FALSE(hasSection(section)) << section;
  }
};

// ---------------------------------------------------------------------------
// The deal

TEST_F(AustralianTest, NewDealLaysOutFourFaceUpRowsAndAStockOfTwentyFour) {
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->window()->windowTitle(), "Australian Patience");
  EXPECT_EQ(game->numT, 7);
  EXPECT_EQ(game->numF, 4);
  EXPECT_EQ(game->winningScore, 52);
  EXPECT_EQ(game->COUNTS_FOR_CONFIRM, 5);
  EXPECT_EQ(game->helpPage(), "au_patience.html");
  EXPECT_EQ(game->drawButton, nullptr) << "no Draw option";
  EXPECT_EQ(game->numDraw, 1);

  for (CardPileView* pile : game->tableau) {
    ASSERT_EQ(pile->cardPile()->cardCount(), 4);
    for (const CardPtr& card : pile->cardPile()->cards()) EXPECT_TRUE(card->faceUp());
  }
  // Seven piles of four take 28 cards, so 52 - 28 leaves 24 here, and the waste has to start
  // empty.
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 24);
  for (const CardPtr& card : game->stockPile->cardPile()->cards()) EXPECT_FALSE(card->faceUp());
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 0);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(game->stockPile->toolTip(), "24");
  EXPECT_EQ(game->stockField->text(), "Stock: 24");
  EXPECT_FALSE(game->stockPile->showRecycle());
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 1);
  EXPECT_EQ(game->stockPile->getXOffset(), 1.0f);
  EXPECT_EQ(game->stockPile->getYOffset(), 0.25f);

  // Restart deals the same cards again.
  const std::vector<std::string> dealt = snapshot(game);
  // The click turns a card and counts a move, so Restart has something to take back. Without it
  // the two checks below would pass even if restartGame did nothing.
  clickView(game->stockPile);
  game->restartGame(game->redealButton);
  EXPECT_EQ(snapshot(game), dealt);
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(AustralianTest, LargeCardsOpenTheLargeLayoutWithItsOwnStockFan) {
  // The stored preference and Card's own static size are two separate settings. Both are set
  // before the window is opened, because the test looks at the layout as it first appears.
  prefs->setCardSize(CardSizeLarge);
  Card::setCardSize(CardSizeLarge);
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->foundation[0]->width(), 120) << "the large layout";
  // The normal layout fans its stock by 1.0 and 0.25, so these values also show that the large
  // layout does not inherit the small one's fan.
  EXPECT_EQ(game->stockPile->getXOffset(), 1.5f);
  EXPECT_EQ(game->stockPile->getYOffset(), 0.5f);
  // geometry() is in the parent's coordinates, so the comparison with the background's own rect()
  // relies on the piles being direct children of that view. contains() demands the whole pile, not
  // just an overlap.
  const QRect table = game->backgroundView->rect();
  for (const std::string& name : pileNames(game)) EXPECT_TRUE(table.contains(view(game, name)->geometry())) << name;
}

// ---------------------------------------------------------------------------
// The stock

TEST_F(AustralianTest, TheStockIsTurnedOnceOneCardAtATime) {
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  // Counting from 1 makes i the number of clicks made so far. Each click must add exactly one
  // move, one undo entry and one waste card; the ASSERTs stop at the first click that does not.
  for (int i = 1; i <= 24; ++i) {
    clickView(game->stockPile);
    ASSERT_EQ(game->moveCount, i);
    ASSERT_EQ(game->undoList->entryCount(), i);
    ASSERT_EQ(game->discardPile->cardPile()->cardCount(), i);
    EXPECT_TRUE(game->discardPile->cardPile()->topCard()->faceUp());
  }
  EXPECT_EQ(game->stockField->text(), "Stock: 0");
  EXPECT_EQ(game->stockPile->toolTip(), "0");
  // The waste now holds all 24 cards, yet the recycle mark stays off, because an emptied stock is
  // not refilled from the waste here.
  EXPECT_FALSE(game->stockPile->showRecycle());

  // A click, the space bar and a double click on the empty stock do nothing.
  const std::vector<std::string> before = snapshot(game);
  clickView(game->stockPile);
  press(game, " ");
  // An empty stock has no card under the pointer, so the callback is handed a null card and must
  // cope with it.
  game->doubleClickedCard(nullptr, game->stockPile);
  EXPECT_EQ(snapshot(game), before);
  EXPECT_EQ(game->moveCount, 24);
  EXPECT_EQ(game->undoList->entryCount(), 24);
  // The flag is still false after 24 turns, unlike in Canfield, where a single stock click sets
  // it. The saved-game test below expects it to be written as 0 for the same reason.
  EXPECT_FALSE(game->stockHasBeenClicked);
}

TEST_F(AustralianTest, UndoingAStockClickPutsTheCardBackFaceDown) {
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  // A small suit letter means face down, a capital one face up, and the last card named is the
  // top. The first click therefore turns 9D and the second lays 3C over it, giving a waste of "9D
  // 3C".
  arrange(game, {{"stock", "3c 9d"}, {"t1", "KS"}});
  clickView(game->stockPile);
  clickView(game->stockPile);
  EXPECT_EQ(table(game, "waste"), "9D 3C");
  EXPECT_EQ(game->stockField->text(), "Stock: 0");
  // One Undo takes back one click: 3C returns under its face-down name, 9D stays on the waste and
  // the count drops from 2 to 1.
  game->undoMove(game->undoButton);
  EXPECT_EQ(table(game, "stock"), "3c");
  EXPECT_EQ(table(game, "waste"), "9D");
  EXPECT_EQ(game->stockField->text(), "Stock: 1");
  EXPECT_EQ(game->moveCount, 1);
  game->undoMove(game->undoButton);
  EXPECT_EQ(table(game, "stock"), "3c 9d");
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(AustralianTest, WithAutoplayOnATurnedAceGoesUpAtOnce) {
  // The option is stored before the game is opened, since the game picks it up while opening; the
  // ASSERT on autoPlay confirms that it did.
  writeOption("Australian Patience", "Autoplay", "1");
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->autoPlay);
  // AC lies above 2C, so the two clicks turn the cards in the order the foundation needs. The King
  // on t1 cannot go up and stays out of the count.
  arrange(game, {{"stock", "2c AC"}, {"t1", "KS"}});
  clickView(game->stockPile);
  EXPECT_EQ(table(game, "f1"), "AC");
  clickView(game->stockPile);
  EXPECT_EQ(table(game, "f1"), "AC 2C");
  EXPECT_EQ(game->moveCount, 4) << "two turns, two automatic moves";
}

// ---------------------------------------------------------------------------
// Moves

TEST_F(AustralianTest, DragsPickAnyTableauCardWithEverythingAboveIt) {
  struct Case {
    const char* what;
    Layout layout;
    const char* from;
    const char* card;
    const char* to;
    Layout after;  // the piles that change; empty: refused
  };
  // Only the led card is compared with the target. In the first case 9S fits TS, and 3H travels
  // along although it does not continue the sequence; with "4D QC 2H" the Queen leads, so the
  // empty pile refuses the group.
  const std::vector<Case> cases = {
      {"a card with an unordered group above it, in suit", {{"t1", "4D 9S 3H"}, {"t2", "TS"}}, "t1", "9S", "t2",
       {{"t1", "4D"}, {"t2", "TS 9S 3H"}}},
      {"the other colour is refused", {{"t1", "9H"}, {"t2", "TS"}}, "t1", "9H", "t2", {}},
      {"a card one higher is refused", {{"t1", "JS"}, {"t2", "TS"}}, "t1", "JS", "t2", {}},
      {"a Queen-led group cannot fill an empty pile", {{"t1", "4D QC 2H"}}, "t1", "QC", "t7", {}},
      {"a King-led group fills an empty pile", {{"t1", "4D KC 2H"}}, "t1", "KC", "t7",
       {{"t1", "4D"}, {"t7", "KC 2H"}}},
      {"the waste's top card onto the tableau", {{"waste", "8C 5D"}, {"t3", "6D"}}, "waste", "5D", "t3",
       {{"waste", "8C"}, {"t3", "6D 5D"}}},
      {"a foundation's top card back onto the tableau", {{"f2", "AH 2H"}, {"t4", "3H"}}, "f2", "2H", "t4",
       {{"f2", "AH"}, {"t4", "3H 2H"}}},
      {"one card onto a foundation", {{"t5", "9C 2H"}, {"f1", "AH"}}, "t5", "2H", "f1",
       {{"t5", "9C"}, {"f1", "AH 2H"}}},
      {"a group over a foundation is refused", {{"t5", "2H 9C"}, {"f1", "AH"}}, "t5", "2H", "f1", {}},
  };
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  // One window serves all cases. The count is compared with 0 or 1 for each of them, so arrange
  // has to start the move count afresh every time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    arrange(game, c.layout);
    // The expectation starts as the whole table as arranged and is then overwritten with the piles
    // named in `after`. This way a card that turns up on an unrelated pile fails the case too. It
    // has to be built before the drag.
    std::map<std::string, std::string> expected;
    for (const std::string& name : pileNames(game)) expected[name] = describe(view(game, name));
    for (const auto& [name, pile] : c.after) expected[name] = pile;
    dragCard(view(game, c.from), c.card, view(game, c.to));
    for (const std::string& name : pileNames(game)) EXPECT_EQ(describe(view(game, name)), expected[name]) << name;
    EXPECT_EQ(game->moveCount, c.after.empty() ? 0 : 1);
  }
}

TEST_F(AustralianTest, DraggedPileRefusesTheStockAndAnythingButTheTopOfOtherPiles) {
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  // Both 9S and 7D would be legal on their targets, were they free to move.
  arrange(game, {{"stock", "4c 9h"}, {"waste", "9S 7D"}, {"t1", "8D"}, {"t2", "TS"}});
  const gametest::Layout start = gametest::describeTable(game);
  // Pile names count from 1 and the arrays from 0, so tableau[1] is t2 with its TS. 9S would fit
  // there in suit, but it lies under 7D.
  dragCard(game->discardPile, "9S", game->tableau[1]);
  EXPECT_EQ(gametest::describeTable(game), start) << "only the waste's top card moves";
  // The flag alone is set, with the table left as it is, so the refusal of a drag that would
  // otherwise be legal can come only from the deal being won.
  game->isWon = true;
  dragCard(game->discardPile, "7D", game->tableau[0]);
  EXPECT_EQ(gametest::describeTable(game), start) << "a won deal";
  // The same drag in a deal that is not won goes through.
  game->isWon = false;
  dragCard(game->discardPile, "7D", game->tableau[0]);
  EXPECT_EQ(describe(game->tableau[0]), "8D 7D");
  // The stock's card does not leave with the drag (the press and release
  // are a click on the stock, which turns it onto the waste).
  dragCard(game->stockPile, "9h", game->tableau[1]);
  EXPECT_EQ(describe(game->tableau[1]), "TS");
  // 7D has left for t1, so the waste was down to 9S; the click then put the stock's top card on
  // it, face up.
  EXPECT_EQ(describe(game->discardPile), "9S 9H");
}

TEST_F(AustralianTest, TableauRuleIsDownInSuitWithAKingOnAnEmptyPile) {
  struct Case {
    const char* moving;  // bottom card of the dragged group
    const char* onto;    // destination's top card, "" for an empty pile
    bool legal;
  };
  // Matching colour is not enough: 9C is refused on TS although both are black. The rank must be
  // exactly one lower, so 8S and JS fail in the right suit, and the Queen shows that an empty pile
  // does not take just any card.
  const std::vector<Case> cases = {
      {"9S", "TS", true},  {"9C", "TS", false}, {"9H", "TS", false}, {"8S", "TS", false},
      {"JS", "TS", false}, {"AD", "2D", true},  {"KH", "", true},    {"QH", "", false},
  };
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.moving) + " onto " + (*c.onto ? c.onto : "empty"));
    arrange(game, {{"t1", c.moving}, {"t2", c.onto}});
    // canAcceptPile is called without a mouse drag here, so the test sets up what a drag would
    // have provided: the view being dragged, through which the callback reports its chosen target.
    game->dragView = game->tableau[0];
    // Cleared so that a target left by an earlier case cannot pass for this one's answer; a
    // refusal must leave it null.
    game->dragView->setTargetView(nullptr);
    CardPile pile;
    pile.addCard(game->tableau[0]->cardPile()->topCard());
    EXPECT_EQ(game->canAcceptPile(&pile, game->tableau[0], game->tableau[1]), c.legal);
    EXPECT_EQ(game->dragView->targetView(), c.legal ? game->tableau[1] : nullptr);
    // Never the pile the group came from, even where what the group leaves
    // behind would take it: the group lies on its own destination card.
    game->dragView->setTargetView(nullptr);
    // Puts the moving card on its own destination card in one pile, for example "TS 9S". For an
    // empty destination the separating space is left out and the pile is just "KH".
    arrange(game, {{"t1", std::string(c.onto) + (*c.onto ? " " : "") + c.moving}});
    CardPile self;
    self.addCard(game->tableau[0]->cardPile()->topCard());
    // With the moving card taken off, t1 shows TS again, or is empty under the King. The tableau
    // rule alone would then accept the legal cases, so the refusal has to come from source and
    // destination being the same pile.
    game->tableau[0]->cardPile()->removeCard(self.topCard());
    game->dragView = game->tableau[0];
    EXPECT_FALSE(game->canAcceptPile(&self, game->tableau[0], game->tableau[0]));
    EXPECT_EQ(game->dragView->targetView(), nullptr);
    // Puts the card back on t1, so the table is complete again when the case ends.
    game->tableau[0]->cardPile()->addCard(self.topCard());
  }
}

// ---------------------------------------------------------------------------
// Statistics

TEST_F(AustralianTest, AWinIsRecordedInAustralianPatienceOnly) {
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  // The foundations hold 13 + 13 + 13 + 12 = 51 cards, one short of the winning score, so the King
  // of Spades on t6 decides the deal.
  arrange(game, {{"f1", "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC"},
                 {"f2", "AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD KD"},
                 {"f3", "AH 2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH"},
                 {"f4", "AS 2S 3S 4S 5S 6S 7S 8S 9S TS JS QS"},
                 {"t6", "KS"}});
  game->moveCount = 40;
  // The double click sends KS onto f4 as the 52nd card, and the win must be noticed and recorded
  // within that same event.
  doubleClickCard(game->tableau[5], "KS");
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(stats("Australian Patience").gamesWon, 1);
  EXPECT_EQ(stats("Australian Patience").gamesAttempted, 1);
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
  expectNoKlondikeSection();
}

TEST_F(AustralianTest, AnAbandonedDealIsALossInAustralianPatienceOnly) {
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  // Five equals COUNTS_FOR_CONFIRM, which is still too few moves to bring up the question or to
  // count the deal as played; the section is therefore not even created.
  for (int i = 0; i < 5; ++i) clickView(game->stockPile);
  game->newGame(game->newGameButton);
  EXPECT_EQ(game->currentSheet(), nullptr) << "five moves ask nothing";
  EXPECT_FALSE(hasSection("Australian Patience"));

  // Six moves pass the limit, so newGame now asks first, and the loss is recorded once the sheet
  // is answered.
  for (int i = 0; i < 6; ++i) clickView(game->stockPile);
  game->statsClick(game->statsButton);
  EXPECT_EQ(host->statsSections.last(), "Australian Patience");
  game->newGame(game->newGameButton);
  answerSheet(game, "Quit");
  EXPECT_EQ(stats("Australian Patience").gamesAttempted, 1);
  EXPECT_EQ(stats("Australian Patience").gamesWon, 0);
  expectNoKlondikeSection();

  // Closing the window never records a deal.
  for (int i = 0; i < 6; ++i) clickView(game->stockPile);
  closeGame(game);
  // The closed deal also had six moves, enough to be asked about, yet the count of attempts stays
  // at the 1 from before.
  EXPECT_EQ(stats("Australian Patience").gamesAttempted, 1);
  expectNoKlondikeSection();
}

// ---------------------------------------------------------------------------
// Saved games

TEST_F(AustralianTest, ASavedGameComesBackWithItsTableHistoryAndOneCardWaste) {
  AustralianPatience* game = openGame();
  ASSERT_NE(game, nullptr);
  for (int i = 0; i < 3; ++i) clickView(game->stockPile);
  const std::vector<std::string> table = snapshot(game);
  // Closing the window is what writes the saved game. The snapshot is taken beforehand as plain
  // strings, so the comparison does not need the old window.
  closeGame(game);
  QByteArray text;
  ASSERT_TRUE(SavedGameFile::load("Australian Patience", &text));
  // The game's own line, the stock-clicked flag, follows the last
  // foundation's block (tag 12, no cards).
  EXPECT_TRUE(text.contains("\n12 0\n0\n")) << text.constData();

  AustralianPatience* resumed = openGame();
  ASSERT_NE(resumed, nullptr);
  EXPECT_EQ(snapshot(resumed), table);
  EXPECT_EQ(resumed->moveCount, 3);
  EXPECT_FALSE(resumed->stockHasBeenClicked);
  // A resumed window must end up with the same view settings as a fresh deal: one visible waste
  // card, the 1.0 stock fan and no recycle mark.
  EXPECT_EQ(resumed->discardPile->maxVisibleCards(), 1);
  EXPECT_EQ(resumed->stockPile->getXOffset(), 1.0f);
  EXPECT_FALSE(resumed->stockPile->showRecycle());
  EXPECT_EQ(resumed->stockField->text(), "Stock: 21");
  EXPECT_TRUE(resumed->undoButton->isEnabled());
  // Shows that the restored history still works and is not merely listed: 21 cards become 22, and
  // the returned card is face down again.
  resumed->undoMove(resumed->undoButton);
  EXPECT_EQ(resumed->stockPile->cardPile()->cardCount(), 22);
  EXPECT_FALSE(resumed->stockPile->cardPile()->topCard()->faceUp());
}

}  // namespace

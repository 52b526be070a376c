// The moves of the Yukon family, made with real mouse events on the real
// pile views: drags of groups in any order, Kings to spaces, the foundations,
// the double click, smart dragging, the turn of a bared card and its undo,
// autoplay and its exception after a drag off a foundation, the "a" key.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>

#include "settings/IniStore.h"
#include "settings/Preferences.h"
#include "tests/klondike/YukonTraits.h"
#include "views/CardPileView.h"

using namespace yukontest;

namespace {

// One drag: the table before, the card pressed, the pile it is let go over,
// and the piles afterwards (an empty list: nothing changes).
struct DragCase {
  const char* what;
  std::vector<PileSpec> tableau;
  std::vector<PileSpec> foundations;
  const char* from;  // "t3" the third tableau pile, "f2" the second foundation
  const char* card;
  const char* to;
  // Expected contents of `from` and `to` after the drop; when the drop is
  // refused both keep their cards.
  bool lands;
  const char* fromAfter;
  const char* toAfter;
};

class YukonMoves : public YukonTest {
 protected:
  void runCases(GameWindowController* game, const std::vector<DragCase>& cases) {
    for (const DragCase& c : cases) {
      SCOPED_TRACE(c.what);
      arrange(game, c.tableau, c.foundations);
      CardPileView* from = gametest::view(game, c.from);
      CardPileView* to = gametest::view(game, c.to);
      ASSERT_TRUE(from && to) << c.from << " " << c.to;
      const std::string fromBefore = describe(from), toBefore = describe(to);
      dragCard(from, c.card, to);
      if (c.lands) {
        EXPECT_EQ(describe(from), c.fromAfter);
        EXPECT_EQ(describe(to), c.toAfter);
        EXPECT_EQ(game->moveCount, 1);
        EXPECT_TRUE(game->undoList->canUndo());
      } else {
        EXPECT_EQ(describe(from), fromBefore);
        EXPECT_EQ(describe(to), toBefore);
        EXPECT_EQ(game->moveCount, 0);
        EXPECT_FALSE(game->undoList->canUndo());
      }
      EXPECT_FALSE(InputState::isDragging());
    }
  }

  static void pressKey(GameWindowController* game, const QString& text) { gametest::pressKey(game, text); }

  bool storedAutoplay(const GameWindowController* game) {
    OpenIniFile(host->iniFile());
    bool on = ReadBool(game->gameName.toUtf8().constData(), "Autoplay", false);
    CloseIniFile();
    return on;
  }
};

// The rules that Yukon and Double Yukon share: building down in alternating
// colours, whatever lies above the moved card.
const std::vector<DragCase> kAlternateCases = {
    {"a black 7 with a red 2 and a black Queen above goes onto a red 8",
     {"ks 7C 2H QS", "8H"}, {}, "t1", "7C", "t2", true, "KS", "8H 7C 2H QS"},
    {"a single top card goes onto the other colour one rank higher",
     {"4d 9C 5H", "6C"}, {}, "t1", "5H", "t2", true, "4d 9C", "6C 5H"},
    {"not onto the same colour", {"ks 7C 2H", "8S"}, {}, "t1", "7C", "t2", false, "", ""},
    {"not onto a card two ranks higher", {"7C", "9H"}, {}, "t1", "7C", "t2", false, "", ""},
    {"not onto a card of the same rank", {"7C", "7H"}, {}, "t1", "7C", "t2", false, "", ""},
    {"a King-led group of any order fills an empty pile",
     {"3c KD 4S 9S"}, {}, "t1", "KD", "t2", true, "3C", "KD 4S 9S"},
    {"no other card fills an empty pile", {"3c QD 4S"}, {}, "t1", "QD", "t2", false, "", ""},
    {"a face-down card starts no drag", {"7d kh QS"}, {}, "t1", "KH", "t2", false, "", ""},
    {"an Ace goes to an empty foundation", {"5c AH"}, {}, "t1", "AH", "f1", true, "5C", "AH"},
    {"the next card of its suit goes up", {"2H"}, {"AH"}, "t1", "2H", "f1", true, "", "AH 2H"},
    {"not a card of another suit", {"2D"}, {"AH"}, "t1", "2D", "f1", false, "", ""},
    {"not a card two ranks higher", {"3H"}, {"AH"}, "t1", "3H", "f1", false, "", ""},
    {"not a card other than an Ace on an empty foundation", {"2H"}, {}, "t1", "2H", "f1", false, "", ""},
    {"a group of two never goes to a foundation", {"AH 2C"}, {}, "t1", "AH", "f1", false, "", ""},
    {"a foundation's top card comes back onto the tableau",
     {"3S"}, {"AH 2H"}, "f1", "2H", "t1", true, "AH", "3S 2H"},
};

const std::vector<DragCase> kSameSuitCases = {
    {"the 6 of Hearts goes onto the 7 of Hearts", {"ks 6H", "7H"}, {}, "t1", "6H", "t2", true, "KS", "7H 6H"},
    {"with cards of any order above it", {"6H AS KC", "7H"}, {}, "t1", "6H", "t2", true, "", "7H 6H AS KC"},
    {"not onto the 7 of Diamonds", {"6H", "7D"}, {}, "t1", "6H", "t2", false, "", ""},
    {"not onto the 7 of Spades", {"6H", "7S"}, {}, "t1", "6H", "t2", false, "", ""},
    {"not onto the 8 of Hearts", {"6H", "8H"}, {}, "t1", "6H", "t2", false, "", ""},
    {"a King-led group of any suits fills an empty pile",
     {"3c KH 2C 9D"}, {}, "t1", "KH", "t2", true, "3C", "KH 2C 9D"},
    {"no other card fills an empty pile", {"QH 2C"}, {}, "t1", "QH", "t2", false, "", ""},
    {"the foundations still build in suit", {"2H"}, {"AH"}, "t1", "2H", "f1", true, "", "AH 2H"},
    {"a foundation's top card comes back onto its suit", {"3H"}, {"AH 2H"}, "f1", "2H", "t1", true, "AH", "3H 2H"},
    {"but not onto the other colour", {"3S"}, {"AH 2H"}, "f1", "2H", "t1", false, "", ""},
};

}  // namespace

TEST_F(YukonMoves, YukonDrags) {
  auto* game = open<Yukon>();
  ASSERT_NE(game, nullptr);
  runCases(game, kAlternateCases);
}

TEST_F(YukonMoves, DoubleYukonDrags) {
  auto* game = open<DoubleYukon>();
  ASSERT_NE(game, nullptr);
  runCases(game, kAlternateCases);
  // The last foundation and the last pile take part like the first.
  runCases(game, {{"an Ace to the eighth foundation", {"AS"}, {}, "t1", "AS", "f8", true, "", "AS"},
                  {"onto the tenth pile", {"2c 9D", {}, {}, {}, {}, {}, {}, {}, {}, "TS"}, {}, "t1", "9D", "t10",
                   true, "2C", "TS 9D"}});
}

TEST_F(YukonMoves, RussianSolitaireBuildsInSuit) {
  auto* game = open<RussianSolitaire>();
  ASSERT_NE(game, nullptr);
  runCases(game, kSameSuitCases);
}

TEST_F(YukonMoves, RussianSolitaireSmartDragUsesTheSuitRule) {
  prefs->setSmartDragging(true);
  auto* game = open<RussianSolitaire>();
  ASSERT_NE(game, nullptr);
  // The red 7 of the other red suit comes first, but only the 7 of Hearts
  // takes the 6 of Hearts.
  arrange(game, {"6H", "7D", "7H"});
  dragToNowhere(game->tableau[0], cardOn(game->tableau[0], "6H"));
  EXPECT_EQ(describe(game->tableau[1]), "7D");
  EXPECT_EQ(describe(game->tableau[2]), "7H 6H");
}

TEST_F(YukonMoves, DoubleClicksSendTopCardsToTheFirstFoundationThatTakesThem) {
  auto* game = open<Yukon>();
  ASSERT_NE(game, nullptr);
  CardPileView* const* T = game->tableau.data();
  CardPileView* const* F = game->foundation.data();

  arrange(game, {"9s AH", "AC", "2H", "AH 5C"}, {});
  doubleClickCard(T[0], "AH");
  EXPECT_EQ(describe(F[0]), "AH");
  EXPECT_EQ(describe(T[0]), "9S") << "the bared card turned up";
  doubleClickCard(T[1], "AC");
  EXPECT_EQ(describe(F[1]), "AC") << "the next empty foundation";
  doubleClickCard(T[2], "2H");
  EXPECT_EQ(describe(F[0]), "AH 2H");
  EXPECT_EQ(game->moveCount, 3);
  EXPECT_EQ(game->scoreField->text(), "Score: 3");
  // A card below the top does nothing, nor does a card that fits nowhere.
  doubleClickCard(T[3], "AH");
  doubleClickCard(T[3], "5C");
  doubleClickCard(T[0], "9S");
  EXPECT_EQ(describe(T[3]), "AH 5C");
  EXPECT_EQ(describe(T[0]), "9S");
  EXPECT_EQ(game->moveCount, 3);

  // An Ace with every foundation taken stays; an Ace alone on a later
  // foundation moves to the first empty one.
  arrange(game, {"AS"}, {"AC", "AD", "AH", "AC"});
  doubleClickCard(T[0], "AS");
  EXPECT_EQ(describe(T[0]), "AS");
  arrange(game, {}, {{}, {}, "AH"});
  doubleClickCard(F[2], "AH");
  EXPECT_EQ(describe(F[0]), "AH");
  EXPECT_EQ(describe(F[2]), "");
}

TEST_F(YukonMoves, DoubleYukonFoundationsOfOneSuitGrowApart) {
  auto* game = open<DoubleYukon>();
  ASSERT_NE(game, nullptr);
  CardPileView* const* T = game->tableau.data();
  CardPileView* const* F = game->foundation.data();
  arrange(game, {"AH", "AH", "2H", "2H", "3H"});
  doubleClickCard(T[0], "AH");
  doubleClickCard(T[1], "AH");
  EXPECT_EQ(describe(F[0]), "AH");
  EXPECT_EQ(describe(F[1]), "AH");
  doubleClickCard(T[2], "2H");
  doubleClickCard(T[4], "3H");
  EXPECT_EQ(describe(F[0]), "AH 2H 3H");
  doubleClickCard(T[3], "2H");
  EXPECT_EQ(describe(F[1]), "AH 2H");

  // A foundation's top card moves onto the other foundation of its suit
  // that is one rank lower.
  arrange(game, {}, {"AH 2H", "AS", "AH"});
  doubleClickCard(F[0], "2H");
  EXPECT_EQ(describe(F[0]), "AH");
  EXPECT_EQ(describe(F[2]), "AH 2H");
}

TEST_F(YukonMoves, SmartDraggingPresetsTheTarget) {
  prefs->setSmartDragging(true);
  auto* game = open<Yukon>();
  ASSERT_NE(game, nullptr);
  CardPileView* const* T = game->tableau.data();
  CardPileView* const* F = game->foundation.data();

  // A lone Ace goes to the first empty foundation, though a 2 of the other
  // colour would take it on the tableau.
  arrange(game, {"AH", "2S"}, {"AC"});
  dragToNowhere(T[0], cardOn(T[0], "AH"));
  EXPECT_EQ(describe(F[1]), "AH");
  EXPECT_EQ(describe(T[1]), "2S");

  // A card that fits a pile and a foundation goes to the pile.
  arrange(game, {"9c 2H", {}, "3S"}, {"AH"});
  dragToNowhere(T[0], cardOn(T[0], "2H"));
  EXPECT_EQ(describe(T[2]), "3S 2H");
  EXPECT_EQ(describe(T[0]), "9C");

  // A King-led group finds the first empty pile.
  arrange(game, {"QD", "4c KH 5D", {}, {}});
  dragToNowhere(T[1], cardOn(T[1], "KH"));
  EXPECT_EQ(describe(T[2]), "KH 5D");

  // A card that fits nowhere comes back.
  arrange(game, {"4c 8H", "8S"});
  dragToNowhere(T[0], cardOn(T[0], "8H"));
  EXPECT_EQ(describe(T[0]), "4c 8H");
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(YukonMoves, OneUndoTakesBackTheMoveAndTheTurnItCaused) {
  auto* game = open<Yukon>();
  ASSERT_NE(game, nullptr);
  CardPileView* const* T = game->tableau.data();
  CardPileView* const* F = game->foundation.data();
  arrange(game, {"qs ks 7C 2H", "8H", "4c AD"});
  dragCard(T[0], "7C", T[1]);
  ASSERT_EQ(describe(T[0]), "qs KS");
  doubleClickCard(T[2], "AD");
  ASSERT_EQ(describe(T[2]), "4C");
  EXPECT_EQ(game->moveCount, 2);
  EXPECT_EQ(game->undoList->undoIndex(), 4) << "two moves, two turns";

  pressKey(game, "z");
  EXPECT_EQ(describe(T[2]), "4c AD");
  EXPECT_EQ(describe(F[0]), "");
  EXPECT_EQ(game->moveCount, 1);
  game->undoButton->trigger();
  EXPECT_EQ(describe(T[0]), "qs ks 7C 2H");
  EXPECT_EQ(describe(T[1]), "8H");
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->undoButton->isEnabled());
}

TEST_F(YukonMoves, AutoplayChainsAndPausesAfterADragOffAFoundation) {
  auto* game = open<Yukon>();
  ASSERT_NE(game, nullptr);
  CardPileView* const* T = game->tableau.data();
  CardPileView* const* F = game->foundation.data();
  // Turned on by its check box, and written at once.
  arrange(game, {});
  game->autoplayButton->click();
  ASSERT_TRUE(game->autoPlay);
  EXPECT_TRUE(storedAutoplay(game));

  // A move bares an Ace: it goes up, and so does every card that then fits.
  arrange(game, {"2h ah 9C", "TH", "5s 3H"});
  dragCard(T[0], "9C", T[1]);
  EXPECT_EQ(describe(F[0]), "AH 2H 3H");
  EXPECT_EQ(describe(T[0]), "");
  EXPECT_EQ(describe(T[2]), "5S");
  EXPECT_EQ(game->moveCount, 4);

  // A card dragged off a foundation stays down; a double click then moves
  // only its own card.
  arrange(game, {"3S", "AD", "5c JD", "QS"}, {"AH 2H"});
  dragCard(F[0], "2H", T[0]);
  EXPECT_EQ(describe(T[0]), "3S 2H");
  doubleClickCard(T[1], "AD");
  EXPECT_EQ(describe(F[1]), "AD");
  EXPECT_EQ(describe(T[0]), "3S 2H");
  // The next drag from the tableau lets autoplay run again.
  dragCard(T[2], "JD", T[3]);
  EXPECT_EQ(describe(F[0]), "AH 2H");
  EXPECT_EQ(describe(T[0]), "3S");

  // Off again: nothing goes up by itself.
  game->autoplayButton->click();
  EXPECT_FALSE(storedAutoplay(game));
  arrange(game, {"ac 9C", "TH"});
  dragCard(T[0], "9C", T[1]);
  EXPECT_EQ(describe(T[0]), "AC");
}

TEST_F(YukonMoves, TheAKeyTogglesAutoplayUnlessCtrlKeyIsOn) {
  auto* game = open<DoubleYukon>();
  ASSERT_NE(game, nullptr);
  arrange(game, {"AS"});
  prefs->setCommandKey(true);
  pressKey(game, "a");
  EXPECT_FALSE(game->autoPlay);
  EXPECT_FALSE(storedAutoplay(game));
  prefs->setCommandKey(false);
  pressKey(game, "A");
  EXPECT_TRUE(game->autoPlay);
  EXPECT_TRUE(game->autoplayButton->isChecked());
  EXPECT_TRUE(storedAutoplay(game));
  // Switching it on plays at once what it can.
  EXPECT_EQ(describe(game->foundation[0]), "AS");
  // Reopened, the game reads the option back.
  closeGame(game);
  auto* again = open<DoubleYukon>();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->autoPlay);
  EXPECT_TRUE(again->autoplayButton->isChecked());
}

// Pyramid through real mouse events on the real pile views: the deal of a
// numbered game worked out from the shuffled deck, pairs made by dragging,
// covered cards refused, Kings removed by a click, the three passes through
// the stock and their end, undo of every kind of move, a whole deal won, and
// the saved game with its pyramid record.
#include <QAction>
#include <QLabel>

#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "tests/pyramid/PyramidSolvers.h"
#include "tests/pyramid/PyramidFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/PyramidPileView.h"

using namespace pyramidtest;

namespace {

// Joins the codes from index from up to but not including to, with single spaces. Reversing puts
// the last code first, as a pile's description has it, where the top card stands last: join(order,
// 29, 52, true, true) begins with order[51] and ends with order[29]. With down set, the whole code
// goes to lower case, the sign of a face-down card, so QH becomes qh.
std::string join(const std::vector<std::string>& codes, std::size_t from, std::size_t to, bool reversed, bool down) {
  std::vector<std::string> part(codes.begin() + static_cast<long>(from), codes.begin() + static_cast<long>(to));
  if (reversed) std::reverse(part.begin(), part.end());
  std::string text;
  for (std::string code : part) {
    if (down) {
      for (char& c : code) c = static_cast<char>(std::tolower(c));
    }
    text += (text.empty() ? "" : " ") + code;
  }
  return text;
}

class PyramidGameTest : public PyramidTest {};

}  // namespace

// The checks on undo and Restart after the loop go on from the second deal and from each other, so
// their order matters.
TEST_F(PyramidGameTest, TheDealOfANumberedGameCardForCard) {
  auto* game = openGame<Pyramid>();
  ASSERT_NE(game, nullptr);
  for (int round = 0; round < 2; ++round) {
    // The quiet first deal, then an animated New Game.
    if (round == 1) {
      // Only the second deal may be in the list, since its flights are counted after the loop.
      game->flights.clear();
      newGameWithSeed(game, 7);
    }
    SCOPED_TRACE(round);
    const std::vector<std::string> order = dealOrder(game->gameNumber);
    EXPECT_EQ(describe(game, "pyramid"), join(order, 0, 28, false, false));
    EXPECT_EQ(describe(game, "play"), order[28]);
    // The stock's top card is the next one the deck gives.
    EXPECT_EQ(describe(game, "stock"), join(order, 29, 52, true, true));
    EXPECT_EQ(describe(game, "heap"), "");
    EXPECT_EQ(describe(game, "discard"), "");
    // Turning the first play card counts as a move of its own, so a new game starts at one move
    // with undo already enabled.
    EXPECT_EQ(game->moveCount, 1);
    EXPECT_EQ(game->passCount, 1);
    EXPECT_TRUE(game->undoButton->isEnabled());
    EXPECT_EQ(game->stockField->text(), "Stock: 23");
    EXPECT_EQ(game->passField->text(), "Pass: 1");
    EXPECT_EQ(game->stockPile->toolTip(), "23");
    EXPECT_TRUE(game->stockPile->showRecycle());
    EXPECT_EQ(game->scoreField->text(), "Score: 0");
    for (int i = 0; i < 28; ++i) EXPECT_EQ(game->pyramidPile->cardPile()->cardAtIndex(i)->pos(), i);
    expectWholeDeck(game);
  }
  // The animated deal: 28 pyramid flights at the autoplay speed, each ending
  // over the middle of the pyramid at its row's height, then the play card.
  ASSERT_EQ(game->flights.size(), 29u);
  const QRectF frame = game->pyramidPile->frame();
  for (int i = 0; i < 28; ++i) {
    const Flight& f = game->flights[static_cast<std::size_t>(i)];
    const int row = PyramidPileView::getRow(i);
    EXPECT_DOUBLE_EQ(f.duration, prefs->getAutoplaySpeed());
    EXPECT_DOUBLE_EQ(f.end.x(), frame.x() + frame.width() / 2);
    // Rows lie half a card apart: row 6 ends at the frame's own y, row 5 half a card height from
    // it and row 0 three whole heights.
    EXPECT_DOUBLE_EQ(f.end.y(), frame.y() + (6 - row) * Card::getCardHeight() / 2);
  }
  EXPECT_DOUBLE_EQ(game->flights[28].duration, _dealDuration);

  // Undo at once: the play card back on the stock, face down.
  const std::string playCard = describe(game, "play");
  game->undoButton->trigger();
  EXPECT_EQ(describe(game, "play"), "");
  const std::string faceDown{playCard[0], static_cast<char>(std::tolower(playCard[1]))};
  EXPECT_EQ(describe(game, "stock").substr(describe(game, "stock").size() - 2), faceDown);
  EXPECT_EQ(game->moveCount, 0);
  // The first turn is the only step that undo knows of after a deal; laying out the pyramid is not
  // in the list.
  EXPECT_FALSE(game->undoButton->isEnabled());
  EXPECT_EQ(game->stockField->text(), "Stock: 24");

  // Restart deals the same layout again, without flights.
  game->flights.clear();
  const int number = game->gameNumber;
  game->redealButton->trigger();
  const std::vector<std::string> order = dealOrder(number);
  EXPECT_EQ(game->gameNumber, number);
  EXPECT_EQ(describe(game, "pyramid"), join(order, 0, 28, false, false));
  // The turn that was taken back is made again, so Restart begins with a play card and not with
  // the undone table.
  EXPECT_EQ(describe(game, "play"), order[28]);
  EXPECT_EQ(game->flights.size(), 1u) << "only the first turn flies after a Restart";
}

// ---------------------------------------------------------------------------
// Moves by mouse

namespace {

// Each row holds a name, the piles to arrange, the gesture, the piles that change and the move
// count wanted. An empty change list with count 0 means the move is refused. Two cards pair when
// their ranks add up to 13, so a Queen (12) takes an Ace (1) and an 8 takes a 5; the discard pile
// gets the dragged card before its partner. Slots 21 to 27 are the bottom row, and slot 15 lies
// under 21 and 22, either of which is enough to hold it.
const std::vector<MoveCase>& moveCases() {
  static const std::vector<MoveCase> cases = {
      {"two bottom cards of the pyramid pair",
       {{"pyramid", pyramidSlots({{21, "QH"}, {22, "AS"}, {15, "5C"}})}},
       dragOf("pyramid", "QH", "pyramid", "AS"),
       {{"pyramid", pyramidSlots({{15, "5C"}})}, {"discard", "QH AS"}}, 1},
      {"a pair the other way round",
       {{"pyramid", pyramidSlots({{21, "QH"}, {22, "AS"}, {15, "5C"}})}},
       dragOf("pyramid", "AS", "pyramid", "QH"),
       {{"pyramid", pyramidSlots({{15, "5C"}})}, {"discard", "AS QH"}}, 1},
      {"a card of an upper row whose covering slots are empty",
       {{"pyramid", pyramidSlots({{20, "8C"}, {25, "4D"}, {21, "5H"}})}},
       dragOf("pyramid", "8C", "pyramid", "5H"),
       {{"pyramid", pyramidSlots({{25, "4D"}})}, {"discard", "8C 5H"}}, 1},
      {"a pyramid card and the play card",
       {{"pyramid", pyramidSlots({{24, "JD"}})}, {"play", "2S"}},
       dragOf("pyramid", "JD", "play", ""),
       {{"pyramid", pyramidSlots({})}, {"play", ""}, {"discard", "JD 2S"}}, 1},
      {"the play card onto a pyramid card",
       {{"pyramid", pyramidSlots({{24, "JD"}})}, {"play", "2S"}},
       dragOf("play", "2S", "pyramid", "JD"),
       {{"pyramid", pyramidSlots({})}, {"play", ""}, {"discard", "2S JD"}}, 1},
      {"the waste's top card onto the play card",
       {{"heap", "9H 3C"}, {"play", "TS"}},
       dragOf("heap", "3C", "play", ""),
       {{"heap", "9H"}, {"play", ""}, {"discard", "3C TS"}}, 1},
      {"the play card onto the waste's top card",
       {{"heap", "9H 3C"}, {"play", "TS"}},
       dragOf("play", "TS", "heap", ""),
       {{"heap", "9H"}, {"play", ""}, {"discard", "TS 3C"}}, 1},
      {"a card under the waste's top is no partner",
       {{"heap", "3C 9H"}, {"play", "TS"}},
       dragOf("play", "TS", "heap", ""),
       {}, 0},
      {"cards that do not add up to thirteen",
       {{"pyramid", pyramidSlots({{21, "5H"}, {22, "7S"}})}},
       dragOf("pyramid", "5H", "pyramid", "7S"),
       {}, 0},
      {"a covered card is not lifted",
       {{"pyramid", pyramidSlots({{15, "QC"}, {21, "9D"}, {27, "AH"}})}},
       dragOf("pyramid", "QC", "pyramid", "AH"),
       {}, 0},
      {"a covered card is no partner",
       {{"pyramid", pyramidSlots({{15, "QC"}, {21, "9D"}, {27, "AH"}})}},
       dragOf("pyramid", "AH", "pyramid", "QC"),
       {}, 0},
      {"a card is no partner of the card it covers, even alone",
       {{"pyramid", pyramidSlots({{15, "QC"}, {21, "AH"}})}},
       dragOf("pyramid", "AH", "pyramid", "QC"),
       {}, 0},
      {"an uncovered King goes by a click",
       {{"pyramid", pyramidSlots({{15, "KC"}, {25, "4D"}})}},
       clickOn("pyramid", "KC"),
       {{"pyramid", pyramidSlots({{25, "4D"}})}, {"discard", "KC"}}, 1},
      {"a covered King stays",
       {{"pyramid", pyramidSlots({{15, "KC"}, {22, "4D"}})}},
       clickOn("pyramid", "KC"),
       {}, 0},
      {"the King as play card goes by a click",
       {{"play", "KH"}, {"heap", "4S"}},
       clickOn("play", "KH"),
       {{"play", ""}, {"discard", "KH"}}, 1},
      {"a King on the waste's top goes by a click",
       {{"play", "2H"}, {"heap", "4S KS"}},
       clickOn("heap", "KS"),
       {{"heap", "4S"}, {"discard", "KS"}}, 1},
      {"a click on another card does nothing",
       {{"pyramid", pyramidSlots({{21, "QD"}})}},
       clickOn("pyramid", "QD"),
       {}, 0},
      {"the press that would lift a King removes it",
       {{"pyramid", pyramidSlots({{21, "KD"}, {22, "AS"}})}},
       dragOf("pyramid", "KD", "pyramid", "AS"),
       {{"pyramid", pyramidSlots({{22, "AS"}})}, {"discard", "KD"}}, 1},
      {"a King pairs with nothing",
       {{"pyramid", pyramidSlots({{21, "AS"}})}, {"play", "KD"}},
       dragOf("pyramid", "AS", "play", ""),
       {}, 0},
      {"the play card dropped on its own pile",
       {{"play", "5D"}, {"heap", "8S"}},
       dragOf("play", "5D", "play", ""),
       {}, 0},
      {"a card dropped on the discard pile",
       {{"pyramid", pyramidSlots({{21, "QD"}})}, {"discard", "AC"}},
       dragOf("pyramid", "QD", "discard", ""),
       {}, 0},
  };
  return cases;
}

class PyramidMoves : public PyramidGameTest, public ::testing::WithParamInterface<std::size_t> {};

}  // namespace

TEST_P(PyramidMoves, ThroughTheMouseAndBack) {
  const MoveCase& c = moveCases()[GetParam()];
  SCOPED_TRACE(c.name);
  auto* game = openGame<Pyramid>();
  ASSERT_NE(game, nullptr);
  arrange(game, c.table);
  const Table before = describeAll(game);
  perform(game, c.action);
  EXPECT_FALSE(InputState::isDragging());
  Table expected = before;
  // Only the changed piles are listed in a case, so every other pile must still read as before.
  for (const auto& [pile, cards] : c.expected) expected[pile] = cards;
  EXPECT_EQ(describeAll(game), expected);
  EXPECT_EQ(game->moveCount, c.moves);
  // A code has two characters, so a discard text longer than 2, such as QH AS with 5, shows a
  // pair, while a lone King gives exactly 2.
  const bool pair = c.expected.count("discard") && c.expected.at("discard").size() > 2;
  // A pair puts two entries on the undo list, a King one and a refused move none, though a pair
  // raises the move count only by 1.
  EXPECT_EQ(game->undoList->undoIndex(), c.moves == 0 ? 0 : (pair ? 2 : 1));
  expectWholeDeck(game);
  // One undo step takes the move back.
  if (c.moves > 0) game->undoButton->trigger();
  // For a pair the single press of undo has to take back both entries, which the canUndo() check
  // below confirms.
  EXPECT_EQ(describeAll(game), before);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  expectWholeDeck(game);
}

INSTANTIATE_TEST_SUITE_P(Pyramid, PyramidMoves, ::testing::Range<std::size_t>(0, moveCases().size()));

TEST_F(PyramidGameTest, SmartDraggingPrefersThePyramidThenTheWasteThenThePlayCard) {
  prefs->setSmartDragging(true);
  auto* game = openGame<Pyramid>();
  ASSERT_NE(game, nullptr);
  struct Case {
    Table table;
    const char* discard;
  };
  // Each table holds several Aces for the QS. In the first, the Ace in slot 26 goes before the one
  // in slot 21 and before both piles. With no Ace in the pyramid, the waste's AC goes before the
  // AS in play. In the third, the AC lies under the 5D and is no partner, so the AS is taken.
  const std::vector<Case> cases = {
      {{{"pyramid", pyramidSlots({{21, "AH"}, {26, "AD"}, {10, "QS"}})}, {"heap", "AC"}, {"play", "AS"}}, "QS AD"},
      {{{"pyramid", pyramidSlots({{10, "QS"}})}, {"heap", "AC"}, {"play", "AS"}}, "QS AC"},
      {{{"pyramid", pyramidSlots({{10, "QS"}})}, {"heap", "AC 5D"}, {"play", "AS"}}, "QS AS"},
  };
  for (const Case& c : cases) {
    arrange(game, c.table);
    // Released away from every pile: the partner found at the press wins.
    dragAway(game, "pyramid", "QS");
    EXPECT_EQ(describe(game, "discard"), c.discard);
    // The count is 1 in every round because arrange starts it afresh.
    EXPECT_EQ(game->moveCount, 1);
    expectWholeDeck(game);
  }
}

// Three cards are enough to walk through all the passes: each pass shows AC, 2C and 3C in turn,
// and a click on the empty stock starts the next. Each section begins with the table the last one
// left.
TEST_F(PyramidGameTest, ThreePassesThroughTheStockAndTheirEnd) {
  auto* game = openGame<Pyramid>();
  ASSERT_NE(game, nullptr);
  // The stock's top card is its last one.
  // The 49 other cards out of the way on the discard pile.
  arrange(game, {{"stock", "3c 2c"}, {"play", "AC"}}, "discard");
  ASSERT_EQ(describe(game, "stock"), "3c 2c");
  click(game, "stock");
  EXPECT_EQ(describe(game, "play"), "2C");
  EXPECT_EQ(describe(game, "heap"), "AC");
  click(game, "stock");
  EXPECT_EQ(describe(game, "play"), "3C");
  EXPECT_EQ(describe(game, "heap"), "AC 2C");
  EXPECT_EQ(game->stockField->text(), "Stock: 0");
  EXPECT_TRUE(game->stockPile->showRecycle());
  EXPECT_EQ(game->moveCount, 2);

  // The empty stock is refilled in the order of the first pass.
  click(game, "stock");
  EXPECT_EQ(game->passCount, 2);
  EXPECT_EQ(game->passField->text(), "Pass: 2");
  // One click both refills the stock and turns its first card, so the AC is in play at once and
  // the move count rises only by 1, from 2 to 3.
  EXPECT_EQ(describe(game, "play"), "AC");
  EXPECT_EQ(describe(game, "heap"), "");
  EXPECT_EQ(describe(game, "stock"), "3c 2c");
  EXPECT_EQ(game->moveCount, 3);

  // A recycle is taken back in two steps.
  const Table afterRecycle = describeAll(game);
  // The first step takes back the turn alone: the AC returns to the top of the refilled stock,
  // while the pass number still stands at 2.
  game->undoButton->trigger();
  EXPECT_EQ(describe(game, "play"), "");
  EXPECT_EQ(describe(game, "stock"), "3c 2c ac");
  EXPECT_EQ(game->passCount, 2);
  // The second step takes back the refill, and the pass number with it.
  game->undoButton->trigger();
  EXPECT_EQ(describe(game, "heap"), "AC 2C");
  EXPECT_EQ(describe(game, "play"), "3C");
  EXPECT_EQ(describe(game, "stock"), "");
  EXPECT_EQ(game->passCount, 1);
  // The recycle was one move: two draws are left.
  EXPECT_EQ(game->moveCount, 2);
  click(game, "stock");
  EXPECT_EQ(describeAll(game), afterRecycle);

  // Pass 3, then an empty stock stays empty.
  click(game, "stock");
  click(game, "stock");
  click(game, "stock");
  EXPECT_EQ(game->passCount, 3);
  EXPECT_EQ(describe(game, "play"), "AC");
  click(game, "stock");
  click(game, "stock");
  EXPECT_EQ(describe(game, "play"), "3C");
  EXPECT_FALSE(game->stockPile->showRecycle());
  const Table end = describeAll(game);
  const int moves = game->moveCount;
  // The undo index is compared as well, so that a refused turn cannot slip an empty entry onto the
  // list.
  const int entries = game->undoList->undoIndex();
  click(game, "stock");
  press(game, " ");
  EXPECT_EQ(describeAll(game), end);
  EXPECT_EQ(game->moveCount, moves);
  EXPECT_EQ(game->undoList->undoIndex(), entries);
  expectWholeDeck(game);
  // Everything taken back returns the arranged table.
  undoAll(game);
  // The way back runs through both recycles, so the pass number has to come down from 3 to 1.
  EXPECT_EQ(describe(game, "stock"), "3c 2c");
  EXPECT_EQ(describe(game, "play"), "AC");
  EXPECT_EQ(game->passCount, 1);
  EXPECT_EQ(game->moveCount, 0);
}

// With stock and waste empty, the 7D goes back to the stock and is turned again by the same click.
// The table looks untouched, and only the pass and move numbers tell that a recycle took place.
TEST_F(PyramidGameTest, ARecycleOfThePlayCardAloneStillUsesAPass) {
  auto* game = openGame<Pyramid>();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"play", "7D"}}, "discard");
  EXPECT_TRUE(game->stockPile->showRecycle());
  click(game, "stock");
  EXPECT_EQ(describe(game, "play"), "7D");
  EXPECT_EQ(game->passCount, 2);
  EXPECT_EQ(game->moveCount, 1);
  // With nothing left at all the mark is off in any pass.
  arrange(game, {{"pyramid", "AC 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC AD 2D 3D 4D 5D 6D 7D 8D 9D TD JD QD KD AH 2H"}},
          "discard");
  // All 28 slots are filled and the other 24 cards are discarded, so stock, waste and play pile
  // have nothing to turn over, even though this is pass 1.
  EXPECT_FALSE(game->stockPile->showRecycle());
  click(game, "stock");
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(game->passCount, 1);
}


TEST_F(PyramidGameTest, AKingFliesToTheDiscardPile) {
  auto* game = openGame<Pyramid>();
  ASSERT_NE(game, nullptr);
  arrange(game, {{"pyramid", pyramidSlots({{24, "KC"}})}});
  game->flights.clear();
  const QRectF from = game->pyramidPile->frame();
  const CardPtr king = cardNamed(game, "KC");
  // A card's left and top are relative to its pile, so the frame's corner is added to get the
  // place on the table. It is worked out before the click, because the click takes the King out of
  // the pyramid.
  const QPointF drawnAt(from.x() + king->left(), from.y() + king->top());
  click(game, "pyramid", "KC");
  ASSERT_EQ(game->flights.size(), 1u);
  const Flight& f = game->flights[0];
  EXPECT_EQ(f.start.topLeft(), drawnAt) << "from where the pyramid last drew it";
  EXPECT_EQ(f.end, game->discardPile->frame().topLeft()) << "to the discard pile's origin";
  EXPECT_DOUBLE_EQ(f.duration, CardPileView::duration());
  EXPECT_FALSE(InputState::isMouseDisabled()) << "the mouse is back on after the flight";
}

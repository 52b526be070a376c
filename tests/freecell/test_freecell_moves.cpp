// The moves of FreeCell, Baker's Game, Sea Towers and Eight Off, made with
// real mouse events on the real pile views and each undone back to where it
// started: drops that land and drops that are refused, runs and their limits
// from empty free cells and empty columns, double clicks home and to the
// free cells, smart dragging, autoplay and the "a" key.
#include <QAbstractButton>
#include <QAction>
#include <QLabel>

#include "settings/Preferences.h"
#include "settings/SoundManager.h"
#include "tests/freecell/FreeCellFixture.h"
#include "views/CardPileView.h"

using namespace freecelltest;
using gametest::Layout;

namespace {

// A double click has no destination in the table of cases: the game picks the pile itself, so
// runCases reads `to` for drags alone.
enum class Action { Drag, DoubleClick };

// The texts are borrowed pointers, so whatever they point at has to outlive the runCases call.
// Literals do; RunLimits::runTable keeps its built strings alive for that reason. Cards are
// written bottom to top, so "9C 5H" has the 5 of Hearts on top and free to move.
struct MoveCase {
  const char* what;
  Layout table;
  Action action;
  const char* from;
  const char* card;
  const char* to;   // the pile let go over (drags)
  // Each entry is the full new content of a pile, not the difference. A pile that was emptied must
  // be listed with an empty text, otherwise its old cards would still be expected there.
  Layout after;     // the piles that change; none when nothing moves
};

class Moves : public FreeCellTest {
 protected:
  // Plays each case on the game's table, checks what moved, then undoes it
  // and checks the table is back as it was.
  void runCases(GameWindowController* game, const std::vector<MoveCase>& cases) {
    // The cases share one window, and each starts from a move count of 0 with nothing to undo.
    // arrange has to leave it that way, since the checks below use absolute counts.
    for (const MoveCase& c : cases) {
      SCOPED_TRACE(c.what);
      gametest::arrange(game, c.table, spare_);
      // Taken from the game and not from c.table, so that it covers the piles the case leaves out.
      // A move that disturbs a pile the case never mentions then fails the comparison too.
      const Layout before = gametest::describeTable(game);
      if (c.action == Action::Drag)
        dragCard(game, c.from, c.card, c.to);
      else
        doubleClickCard(game, c.from, c.card);
      // The drag state belongs to InputState and not to the window, so a drag left hanging would
      // carry over into the next case.
      EXPECT_FALSE(InputState::isDragging());
      Layout expected = before;
      // Overwrites just the changed piles in a copy of the starting table. For "a free cell's card
      // goes onto a column", c2 goes from "5H" to empty and t1 from "6S" to "6S 5H"; every other
      // pile must compare equal to what it was.
      for (const auto& [pile, cards] : c.after) expected[pile] = cards;
      EXPECT_EQ(gametest::describeTable(game), expected);
      // An empty `after` marks a refusal. The table must equal the start, the move must not be
      // counted and the history must stay empty, so there is nothing for the undo half to do.
      if (c.after.empty()) {
        EXPECT_EQ(game->moveCount, 0);
        EXPECT_FALSE(game->undoList->canUndo());
        continue;
      }
      // A run counts as one move whatever its length: "9C 8H 7S" going over to "TD" raises the
      // count by 1, and one undo brings all three cards back.
      EXPECT_EQ(game->moveCount, 1);
      // Triggering a disabled action does nothing, which would show up below as a wrong table. The
      // check stops first and names the real cause; it also ends runCases, so the later cases are
      // not played.
      ASSERT_TRUE(game->undoButton->isEnabled());
      game->undoButton->trigger();
      EXPECT_EQ(gametest::describeTable(game), before) << "undone";
      // Undoing takes the move off the count instead of adding one, and leaves the history with
      // nothing further to undo.
      EXPECT_EQ(game->moveCount, 0);
      EXPECT_FALSE(game->undoList->canUndo());
    }
  }

  // The cards no case has placed; a game's cards stay with it across cases.
  std::vector<CardPtr> spare_;
};

// ---- Runs and their limits ----

struct RunCase {
  // runCase fills the other free cells, so this must lie between 0 and the game's numFC.
  int emptyCells;
  int emptyColumns;  // at the drag start, the destination included when it is empty
  // At most 11 unless the run is King-led: the run then starts at value `length`, and the card it
  // is dropped on needs the value above that, with the King at 12 the highest there is.
  int length;
  bool ontoEmpty;
  // Goes together with ontoEmpty, because no card ranks above a King for the run to be dropped on.
  bool kingLed;  // the run starts with a King (else as low as it can)
  bool allowed;
};

// A table with a run of `length` on the first column, alone there, going to
// the second column (empty, or holding the card the run's first card fits
// on); the other columns and the free cells filled with clubs and diamonds
// so that exactly the asked-for ones are empty.
MoveCase runCase(const GameWindowController* game, const Rules& rules, const RunCase& r, std::string& label) {
  // The position in this text is the card's value, from 0 for the Ace to 12 for the King. Valid
  // values stop at 12; position 13 is the text's closing null character.
  const char ranks[] = "A23456789TJQK";
  auto code = [&ranks](int value, char suit) { return std::string{ranks[value], suit}; };
  // Counting down from `length` makes the run end on a Two. A length of 5 gives values 5 to 1, so
  // "6S 5H 4S 3H 2S" in alternating colours. A King-led run of 3 gives values 12 to 10, so King,
  // Queen, Jack.
  const int bottom = r.kingLed ? 12 : r.length;
  std::string run;
  for (int i = 0; i < r.length; ++i) {
    // Runs use Spades and Hearts only, which leaves all of Clubs and Diamonds for the fillers
    // without placing a card twice. An alternating run starts with a Spade, so the card beneath it
    // must be red.
    const char suit = rules.inSuit ? 'H' : (i % 2 == 0 ? 'S' : 'H');
    run += (i ? " " : "") + code(bottom - i, suit);
  }
  // One rank above the run's first card: of the same suit where the rules build in suit, else a
  // Diamond under the leading Spade. The run "6S 5H 4S 3H 2S" gets "7D", and the in-suit run from
  // "6H" gets "7H".
  const std::string dest = r.ontoEmpty ? "" : code(bottom + 1, rules.inSuit ? 'H' : 'D');
  std::vector<std::string> fillers;
  for (char suit : {'C', 'D'}) {
    for (int v = 0; v < 13; ++v) {
      // With alternating colours the destination is itself a Diamond, so it is left out here to
      // keep it from being placed a second time.
      if (code(v, suit) != dest) fillers.push_back(code(v, suit));
    }
  }
  // Fillers are handed out in order without a bounds check. At least 25 are ready, and the need is
  // one for each column past the second plus one for each filled free cell.
  std::size_t next = 0;
  Layout table{{"t1", run}, {"t2", dest}};
  // An empty destination is already one of the asked-for empty columns. With 2 asked for and the
  // run going onto an empty one, t2 is the first, t3 stays empty as the second, and filling starts
  // at t4.
  int emptyLeft = r.emptyColumns - (r.ontoEmpty ? 1 : 0);
  for (int i = 3; i <= game->numT; ++i) {
    if (emptyLeft > 0) {
      --emptyLeft;
      continue;
    }
    table["t" + std::to_string(i)] = fillers[next++];
  }
  // The cells are filled from the first, so the empty ones are the last. With four cells and one
  // to stay empty, c1 to c3 get a card and c4 does not.
  for (int i = 1; i <= game->numFC - r.emptyCells; ++i) table["c" + std::to_string(i)] = fillers[next++];
  label = std::to_string(r.emptyCells) + " empty cells, " + std::to_string(r.emptyColumns) + " empty columns, a run of " +
          std::to_string(r.length) + (r.kingLed ? " led by a King" : "") + (r.ontoEmpty ? " onto an empty column" : "") +
          (r.allowed ? ": moves" : ": refused");
  // The description and the dragged card stay unset here. MoveCase holds bare pointers, and text
  // made in this function would be gone on return, so the caller sets both from strings it owns.
  MoveCase c{nullptr, table, Action::Drag, "t1", "", "t2", {}};
  c.card = nullptr;
  // For a refused run `after` stays empty, which is how runCases knows that nothing may move. An
  // allowed run empties t1 and lands above the destination card, or stands alone when there is
  // none.
  if (r.allowed) c.after = {{"t1", ""}, {"t2", dest.empty() ? run : dest + " " + run}};
  return c;
}

class RunLimits : public Moves {
 protected:
  // Turns each row into a table and a drag and plays it through Moves::runCases, so every limit
  // also gets the undo check when the run is allowed.
  void runTable(GameWindowController* game, const std::vector<RunCase>& runs) {
    const Rules rules = rulesOf(game);
    for (const RunCase& r : runs) {
      // Declared inside the loop and ahead of the call, because the case points into both this
      // string and `first`. They must stay unchanged until runCases returns.
      std::string label;
      MoveCase c = runCase(game, rules, r, label);
      // Each card code is two characters, so this is the run's bottom card: "6S" out of "6S 5H 4S
      // 3H 2S". Dragging it is what takes the cards above along.
      const std::string first = c.table["t1"].substr(0, 2);
      c.what = label.c_str();
      c.card = first.c_str();
      runCases(game, {c});
    }
  }
};

}  // namespace

// (E + 1) x (C + 1) cards onto a column with cards, (E + 1) x C onto an
// empty column, E empty free cells and C empty columns.
TEST_F(RunLimits, FreeCell) {
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  // Most limits come as a pair, the longest run that moves and one card more. With 1 free cell and
  // 2 empty columns, (1 + 1) x (2 + 1) = 6 cards move and 7 do not; onto one of those empty
  // columns it is (1 + 1) x 2 = 4, and 5 are refused. In the last row a leading King earns no
  // exception: 3 x 1 = 3 is far below 12.
  runTable(game, {
                     {0, 0, 1, false, false, true},
                     {0, 0, 2, false, false, false},
                     {4, 0, 5, false, false, true},
                     {4, 0, 6, false, false, false},
                     {3, 0, 4, false, false, true},
                     {1, 2, 6, false, false, true},
                     {1, 2, 7, false, false, false},
                     {1, 2, 4, true, false, true},
                     {1, 2, 5, true, false, false},
                     {0, 1, 2, false, false, true},
                     {0, 1, 2, true, false, false},
                     {0, 1, 1, true, false, true},
                     {0, 2, 2, true, false, true},
                     {0, 2, 3, true, false, false},
                     {2, 1, 3, true, false, true},
                     {2, 1, 4, true, false, false},
                     {2, 1, 12, true, true, false},
                 });
}

TEST_F(RunLimits, BakersGame) {
  auto* game = open<BakersGame>();
  ASSERT_NE(game, nullptr);
  // The limits match FreeCell's although the runs are in one suit: 2 free cells and 1 empty column
  // allow 3 x 2 = 6 cards onto a card, and 3 x 1 = 3 into the empty column itself.
  runTable(game, {
                     {0, 0, 2, false, false, false},
                     {2, 1, 6, false, false, true},
                     {2, 1, 7, false, false, false},
                     {2, 1, 3, true, false, true},
                     {2, 1, 4, true, false, false},
                 });
}

// E + 1 cards, whatever columns are empty; an empty column takes a King-led
// run only.
TEST_F(RunLimits, SeaTowers) {
  auto* game = open<SeaTowers>();
  ASSERT_NE(game, nullptr);
  // Two empty cells allow 3 cards. Three empty columns beside them do not make it 4, where
  // FreeCell's product would give 12. Of the two runs of 3 into an empty column, the King-led one
  // moves and "4H 3H 2H" is refused for its first card alone, since its length is within the
  // limit.
  runTable(game, {
                     {0, 0, 1, false, false, true},
                     {0, 0, 2, false, false, false},
                     {2, 0, 3, false, false, true},
                     {2, 0, 4, false, false, false},
                     {2, 3, 4, false, false, false},
                     {2, 3, 3, true, true, true},
                     {2, 3, 4, true, true, false},
                     {2, 3, 3, true, false, false},
                     {0, 1, 1, true, true, true},
                 });
}

TEST_F(RunLimits, EightOff) {
  auto* game = open<EightOff>();
  ASSERT_NE(game, nullptr);
  // Eight empty cells carry 9 cards, "TH" down to "2H" onto "JH", and the run of 10 from "JH" is
  // refused. The last row drops a lone "2H" on an empty column: one card is within any limit, so
  // its rank is what refuses it.
  runTable(game, {
                     {4, 0, 5, false, false, true},
                     {4, 0, 6, false, false, false},
                     {4, 2, 6, false, false, false},
                     {8, 0, 9, false, false, true},
                     {8, 0, 10, false, false, false},
                     {3, 1, 4, true, true, true},
                     {3, 1, 5, true, true, false},
                     {3, 1, 1, true, false, false},
                 });
}

// ---- Drops and double clicks, game by game ----

TEST_F(Moves, FreeCell) {
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  // Piles a case leaves out are empty, which gives the drops on t3, c3 or f2 their target. In the
  // two broken-run cases the 8 of Hearts would fit on the 9 of Spades, so the break above it is
  // the sole reason to refuse. A drag may choose any empty foundation, while a double click takes
  // the first one.
  runCases(game, {
      {"onto the other colour one rank higher", {{"t1", "9C 5H"}, {"t2", "6C"}}, Action::Drag, "t1", "5H", "t2",
       {{"t1", "9C"}, {"t2", "6C 5H"}}},
      {"not onto the same colour", {{"t1", "9C 5H"}, {"t2", "6D"}}, Action::Drag, "t1", "5H", "t2", {}},
      {"not onto a card two ranks higher", {{"t1", "9C 5H"}, {"t2", "7C"}}, Action::Drag, "t1", "5H", "t2", {}},
      {"a run in alternating colours moves as one", {{"t1", "KD 9C 8H 7S"}, {"t2", "TD"}}, Action::Drag, "t1", "9C", "t2",
       {{"t1", "KD"}, {"t2", "TD 9C 8H 7S"}}},
      {"two cards of one colour side by side break the run", {{"t1", "9C 8H 7D"}, {"t2", "9S"}}, Action::Drag, "t1", "8H",
       "t2", {}},
      {"a gap in value breaks the run", {{"t1", "9C 8H 6S"}, {"t2", "9S"}}, Action::Drag, "t1", "8H", "t2", {}},
      {"an empty column takes any card", {{"t1", "9C 5H"}, {"t2", "KS"}}, Action::Drag, "t1", "5H", "t3",
       {{"t1", "9C"}, {"t3", "5H"}}},
      {"a free cell's card goes onto a column", {{"c2", "5H"}, {"t1", "6S"}}, Action::Drag, "c2", "5H", "t1",
       {{"c2", ""}, {"t1", "6S 5H"}}},
      {"a column's top card goes into an empty free cell", {{"t1", "9C 5H"}}, Action::Drag, "t1", "5H", "c3",
       {{"t1", "9C"}, {"c3", "5H"}}},
      {"a free cell's card into another empty free cell", {{"c1", "5H"}}, Action::Drag, "c1", "5H", "c4",
       {{"c1", ""}, {"c4", "5H"}}},
      {"two cards are refused by an empty free cell", {{"t1", "6S 5H"}}, Action::Drag, "t1", "6S", "c1", {}},
      {"a free cell with a card takes none", {{"t1", "9C 5H"}, {"c1", "2C"}}, Action::Drag, "t1", "5H", "c1", {}},
      {"an Ace goes to an empty foundation", {{"t1", "9C AH"}}, Action::Drag, "t1", "AH", "f2", {{"t1", "9C"}, {"f2", "AH"}}},
      {"the next card of the suit goes up", {{"t1", "2H"}, {"f1", "AH"}}, Action::Drag, "t1", "2H", "f1",
       {{"t1", ""}, {"f1", "AH 2H"}}},
      {"not a card of another suit", {{"t1", "2D"}, {"f1", "AH"}}, Action::Drag, "t1", "2D", "f1", {}},
      {"not a card two ranks higher", {{"t1", "3H"}, {"f1", "AH"}}, Action::Drag, "t1", "3H", "f1", {}},
      {"not a card other than an Ace on an empty foundation", {{"t1", "2H"}}, Action::Drag, "t1", "2H", "f1", {}},
      {"a free cell's card goes up", {{"c4", "AS"}}, Action::Drag, "c4", "AS", "f1", {{"c4", ""}, {"f1", "AS"}}},
      {"nothing is dragged off a foundation", {{"f1", "AH 2H"}, {"t1", "3S"}}, Action::Drag, "f1", "2H", "t1", {}},
      {"a double click sends a Two home onto its Ace", {{"t1", "9C 2H"}, {"f2", "AH"}}, Action::DoubleClick, "t1", "2H", "",
       {{"t1", "9C"}, {"f2", "AH 2H"}}},
      {"a double click sends an Ace to the first empty foundation", {{"t1", "AD"}, {"f1", "AC"}}, Action::DoubleClick, "t1",
       "AD", "", {{"t1", ""}, {"f2", "AD"}}},
      {"a Two whose Ace is still out goes to the first empty free cell", {{"t1", "AH 2H"}, {"c1", "KS"}},
       Action::DoubleClick, "t1", "2H", "", {{"t1", "AH"}, {"c2", "2H"}}},
      {"with every free cell full nothing moves", {{"t1", "9C 2H"}, {"c1", "KS"}, {"c2", "KH"}, {"c3", "KD"}, {"c4", "KC"}},
       Action::DoubleClick, "t1", "2H", "", {}},
      {"a free cell's card that cannot go home moves to another free cell", {{"c1", "KS"}, {"c3", "5H"}},
       Action::DoubleClick, "c3", "5H", "", {{"c3", ""}, {"c2", "5H"}}},
      {"a foundation's top card leaves for a free cell", {{"f1", "AH 2H"}}, Action::DoubleClick, "f1", "2H", "",
       {{"f1", "AH"}, {"c1", "2H"}}},
      {"a card under the top does nothing", {{"t1", "AH 5S"}}, Action::DoubleClick, "t1", "AH", "", {}},
  });
}

TEST_F(Moves, BakersGame) {
  auto* game = open<BakersGame>();
  ASSERT_NE(game, nullptr);
  // In the case of two red cards the 8 of Diamonds fits the 9 of Diamonds, so the refusal must
  // come from the 7 of Hearts on top of it. The case after it has the same drop with an unbroken
  // run and moves.
  runCases(game, {
      {"the 7 of Hearts onto the 8 of Hearts", {{"t1", "9C 7H"}, {"t2", "8H"}}, Action::Drag, "t1", "7H", "t2",
       {{"t1", "9C"}, {"t2", "8H 7H"}}},
      {"also from a free cell", {{"c1", "7H"}, {"t2", "8H"}}, Action::Drag, "c1", "7H", "t2", {{"c1", ""}, {"t2", "8H 7H"}}},
      {"not onto the 8 of Diamonds", {{"t1", "9C 7H"}, {"t2", "8D"}}, Action::Drag, "t1", "7H", "t2", {}},
      {"not onto the 8 of Spades", {{"t1", "9C 7H"}, {"t2", "8S"}}, Action::Drag, "t1", "7H", "t2", {}},
      {"two red cards of different suits are no run", {{"t1", "8D 7H"}, {"t2", "9D"}}, Action::Drag, "t1", "8D", "t2", {}},
      {"a run of one suit moves", {{"t1", "KC 8D 7D 6D"}, {"t2", "9D"}}, Action::Drag, "t1", "8D", "t2",
       {{"t1", "KC"}, {"t2", "9D 8D 7D 6D"}}},
      {"an empty column takes any card", {{"t1", "9C 5H"}, {"t2", "KS"}}, Action::Drag, "t1", "5H", "t3",
       {{"t1", "9C"}, {"t3", "5H"}}},
      {"a double click sends a card home", {{"t1", "9C 2S"}, {"f1", "AS"}}, Action::DoubleClick, "t1", "2S", "",
       {{"t1", "9C"}, {"f1", "AS 2S"}}},
  });
}

TEST_F(Moves, SeaTowers) {
  auto* game = open<SeaTowers>();
  ASSERT_NE(game, nullptr);
  // The drops on t9 and t4 use columns the case leaves empty, and there the rank decides: a King
  // enters, from a column or a free cell, while a Queen or a 5 stays where it was. The double
  // click skips c1 and c2, which are taken, and finds c3.
  runCases(game, {
      {"the 6 of Hearts onto the 7 of Hearts", {{"t1", "9C 6H"}, {"t10", "7H"}}, Action::Drag, "t1", "6H", "t10",
       {{"t1", "9C"}, {"t10", "7H 6H"}}},
      {"not onto the 7 of Diamonds", {{"t1", "9C 6H"}, {"t2", "7D"}}, Action::Drag, "t1", "6H", "t2", {}},
      {"a King goes into an empty column", {{"t1", "9C KH"}}, Action::Drag, "t1", "KH", "t9", {{"t1", "9C"}, {"t9", "KH"}}},
      {"a Queen does not", {{"t1", "9C QH"}}, Action::Drag, "t1", "QH", "t9", {}},
      {"nor a single card from a free cell", {{"c1", "5D"}}, Action::Drag, "c1", "5D", "t4", {}},
      {"a King from a free cell does", {{"c1", "KD"}}, Action::Drag, "c1", "KD", "t4", {{"c1", ""}, {"t4", "KD"}}},
      {"an Ace goes to the first foundation, where the deck waited", {{"t1", "AC"}}, Action::Drag, "t1", "AC", "f1",
       {{"t1", ""}, {"f1", "AC"}}},
      {"a double click sends a card to the first empty free cell", {{"t1", "9C 5H"}, {"c1", "KS"}, {"c2", "KD"}},
       Action::DoubleClick, "t1", "5H", "", {{"t1", "9C"}, {"c3", "5H"}}},
  });
}

TEST_F(Moves, EightOff) {
  auto* game = open<EightOff>();
  ASSERT_NE(game, nullptr);
  // With c1 to c7 filled, the double click has to look through all eight cells to find c8. The 5
  // of Hearts cannot go home because no foundation holds a Heart in that case.
  runCases(game, {
      {"the 6 of Hearts onto the 7 of Hearts", {{"t1", "9C 6H"}, {"t8", "7H"}}, Action::Drag, "t1", "6H", "t8",
       {{"t1", "9C"}, {"t8", "7H 6H"}}},
      {"not onto the 7 of Spades", {{"t1", "9C 6H"}, {"t2", "7S"}}, Action::Drag, "t1", "6H", "t2", {}},
      {"a King-led run goes into an empty column", {{"t1", "9C KH QH"}}, Action::Drag, "t1", "KH", "t5",
       {{"t1", "9C"}, {"t5", "KH QH"}}},
      {"a single Queen does not", {{"t1", "9C QH"}}, Action::Drag, "t1", "QH", "t5", {}},
      {"nor a card from a free cell", {{"c6", "5D"}}, Action::Drag, "c6", "5D", "t5", {}},
      {"a card goes into the eighth free cell", {{"t1", "9C 5H"}}, Action::Drag, "t1", "5H", "c8", {{"t1", "9C"}, {"c8", "5H"}}},
      {"a double click that cannot send a card home finds the first empty of the eight free cells",
       {{"t1", "9C 5H"}, {"c1", "KS"}, {"c2", "KD"}, {"c3", "KH"}, {"c4", "KC"}, {"c5", "QS"}, {"c6", "QD"}, {"c7", "QH"}},
       Action::DoubleClick, "t1", "5H", "", {{"t1", "9C"}, {"c8", "5H"}}},
      {"the eighth free cell's card goes home", {{"c8", "AD"}}, Action::DoubleClick, "c8", "AD", "",
       {{"c8", ""}, {"f1", "AD"}}},
  });
}

TEST_F(Moves, ADoubleClickHomePlaysTheAutoplaySoundAndOneToAFreeCellIsSilent) {
  prefs->setDoSound(true);
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  SoundManager* sounds = SoundManager::sharedManager();
  std::vector<CardPtr> spare;
  // The 3 of Spades cannot follow the Ace on f1 without the Two, so its double click has to end in
  // a free cell. Moving it also bares the Ace of Hearts for the second double click.
  gametest::arrange(game, {{"t1", "9C 2H"}, {"t2", "AH 3S"}, {"f1", "AS"}}, spare);
  // The sound manager is shared, so whatever was logged before this point would otherwise be added
  // to the counts below.
  sounds->clearPlayLogForTesting();
  doubleClickCard(game, "t2", "3S");
  EXPECT_EQ(gametest::describe(game->freecell[0]), "3S");
  EXPECT_EQ(sounds->playLogForTesting().count("Autoplay"), 0);
  doubleClickCard(game, "t2", "AH");
  // The second foundation, because the first already holds the Ace of Spades.
  EXPECT_EQ(gametest::describe(game->foundation[1]), "AH");
  EXPECT_EQ(sounds->playLogForTesting().count("Autoplay"), 1);
  EXPECT_EQ(game->moveCount, 2);
  // The two Aces now home make this score. The move count is also 2, but for other cards: the 3 of
  // Spades and the Ace of Hearts.
  EXPECT_EQ(game->scoreField->text(), "Score: 2");
}

// ---- Smart dragging ----

TEST_F(Moves, SmartDraggingAimsTheDragAtTheFirstLegalTarget) {
  prefs->setSmartDragging(true);
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> spare;
  // Lets the card go away from the piles, so where it ends up is the choice of smart dragging and
  // not of the pointer.
  auto dragOff = [&](const std::string& pile, const std::string& card) {
    dragToNowhere(gametest::view(game, pile), cardOn(game, pile, card));
  };
  // A single Ace goes home before a column would take it.
  gametest::arrange(game, {{"t1", "AH"}, {"t2", "2S"}, {"f1", "AC"}}, spare);
  // The 2 of Spades on t2 would also take this Ace, which makes the foundation's precedence
  // visible.
  dragOff("t1", "AH");
  EXPECT_EQ(gametest::describe(game->foundation[1]), "AH");
  // A column with cards first, then an empty column, then a foundation.
  gametest::arrange(game, {{"t1", "9C 2H"}, {"t2", "KS"}, {"t3", "3S"}, {"f1", "AH"}}, spare);
  // Three kinds of target are open to the Two: the 3 of Spades on t3, the empty columns from t4 on
  // and its own Ace on f1. The foundation comes first for an Ace, not for this card.
  dragOff("t1", "2H");
  EXPECT_EQ(gametest::describe(game->tableau[2]), "3S 2H");
  gametest::arrange(game, {{"t1", "9C 2H"}, {"t2", "KS"}, {"f1", "AH"}}, spare);
  // No column card takes the Two now, so it goes to t3, the first empty column, although it could
  // still go home.
  dragOff("t1", "2H");
  EXPECT_EQ(gametest::describe(game->tableau[2]), "2H");
  gametest::arrange(game, {{"t1", "9C 2H"}, {"t2", "KS"}, {"t3", "KD"}, {"t4", "KH"}, {"t5", "KC"}, {"t6", "QS"},
                           {"t7", "QD"}, {"t8", "QH"}, {"f3", "AH"}},
                    spare);
  // Every column holds a card that refuses the Two, which leaves the foundation as the last
  // choice.
  dragOff("t1", "2H");
  EXPECT_EQ(gametest::describe(game->foundation[2]), "AH 2H");
  // Without one-click moves a card that fits nowhere comes back.
  gametest::arrange(game, {{"t1", "9C 5H"}, {"t2", "KS"}, {"t3", "KD"}, {"t4", "KH"}, {"t5", "KC"}, {"t6", "QS"},
                           {"t7", "QD"}, {"t8", "QH"}},
                    spare);
  // The four free cells are empty here, and still none of them is taken as a target.
  dragOff("t1", "5H");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "9C 5H");
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(Moves, WithOneClickMovesACardThatFitsNowhereGoesToAFreeCellUnlessItCameFromOne) {
  prefs->setSmartDragging(true);
  prefs->setOneClickMoves(true);
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> spare;
  // No column is empty and none takes a red 5 or 7; c2 and c4 are the empty cells. The same layout
  // serves both halves, so the pile the card comes from is the only difference between them.
  const Layout full{{"t1", "9C 5H"}, {"t2", "KS"}, {"t3", "KD"}, {"t4", "KH"}, {"t5", "KC"},
                    {"t6", "QS"},    {"t7", "QD"}, {"t8", "QH"}, {"c1", "2C"}, {"c3", "7D"}};
  gametest::arrange(game, full, spare);
  dragToNowhere(game->tableau[0], cardOn(game, "t1", "5H"));
  EXPECT_EQ(gametest::describe(game->freecell[1]), "5H");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "9C");
  EXPECT_EQ(game->moveCount, 1);
  // From a free cell the same drag finds no target.
  gametest::arrange(game, full, spare);
  // An empty cell is still there at c2, but a card already in a free cell is not moved on to
  // another one.
  dragToNowhere(game->freecell[2], cardOn(game, "c3", "7D"));
  EXPECT_EQ(gametest::describe(game->freecell[2]), "7D");
  EXPECT_EQ(gametest::describe(game->freecell[1]), "");
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(Moves, ADropOverAnIllegalPileStillGoesToTheMarkedTarget) {
  prefs->setSmartDragging(true);
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> spare;
  // The 5 of Hearts fits the 6 of Spades on t2 and not the 8 of Diamonds on t3, where it is let
  // go. The empty columns are legal as well but rank behind a column with cards.
  gametest::arrange(game, {{"t1", "9C 5H"}, {"t2", "6S"}, {"t3", "8D"}}, spare);
  dragCard(game, "t1", "5H", "t3");
  EXPECT_EQ(gametest::describe(game->tableau[1]), "6S 5H");
  EXPECT_EQ(gametest::describe(game->tableau[2]), "8D");
}

// ---- Autoplay ----

TEST_F(Moves, AutoplayRunsEveryPlayableCardHomeFreeCellsFirstAndItsMovesUndoOneByOne) {
  // Written before the window opens, since the checks below expect the game to come up with the
  // option already on.
  writeOption("FreeCell", "Autoplay", "1");
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->autoPlay);
  ASSERT_TRUE(game->autoplayButton->isChecked());
  std::vector<CardPtr> spare;
  // The Twos of Clubs and Diamonds could go home at once, yet arranging the table plays nothing.
  // They wait for the first real move, so all automatic moves follow the drop and can be counted
  // with it.
  gametest::arrange(game, {{"t1", "AH 5S"}, {"t2", "6H"}, {"t4", "2D"}, {"c1", "2C"}, {"f2", "AC"}, {"f3", "AD"}},
                    spare);
  const Layout before = gametest::describeTable(game);
  // The drop lays the Ace of Hearts bare: the Two of Clubs in the free cell
  // goes first, then the Ace, then the Two of Diamonds from its column.
  dragCard(game, "t1", "5S", "t2");
  EXPECT_EQ(gametest::describe(game->foundation[0]), "AH");
  EXPECT_EQ(gametest::describe(game->foundation[1]), "AC 2C");
  EXPECT_EQ(gametest::describe(game->foundation[2]), "AD 2D");
  // The drop and three automatic moves. Each automatic move is recorded on its own, which is why
  // four undos are needed to get back.
  EXPECT_EQ(game->moveCount, 4);

  game->undoButton->trigger();
  EXPECT_EQ(gametest::describe(game->tableau[3]), "2D") << "the last automatic move first";
  EXPECT_EQ(gametest::describe(game->foundation[2]), "AD") << "and the undo plays nothing again";
  // The Ace returns to t1 alone; the 5 of Spades is still on t2 until the drop itself is undone.
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describe(game->tableau[0]), "AH");
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describe(game->freecell[0]), "2C");
  game->undoButton->trigger();
  EXPECT_EQ(gametest::describeTable(game), before);
  EXPECT_EQ(game->moveCount, 0);
}

TEST_F(Moves, TheAKeyAndTheCheckBoxTurnAutoplayOnAndPlayAtOnce) {
  auto* game = open<EightOff>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> spare;
  // The Two of Spades becomes playable only after the Ace has left the free cell, so two moves
  // show that autoplay keeps going until nothing more fits.
  gametest::arrange(game, {{"c8", "AS"}, {"t1", "2S"}, {"t2", "KD"}}, spare);
  press(game, "a");
  EXPECT_TRUE(game->autoPlay);
  EXPECT_TRUE(game->autoplayButton->isChecked());
  // The option is stored at the moment of the change, while the window is still open.
  EXPECT_EQ(readOption("Eight Off", "Autoplay"), "1");
  EXPECT_EQ(gametest::describe(game->foundation[0]), "AS 2S");
  EXPECT_EQ(game->moveCount, 2);

  game->autoplayButton->click();
  EXPECT_FALSE(game->autoPlay);
  EXPECT_EQ(readOption("Eight Off", "Autoplay"), "0");

  // With the Command key option on, a bare "a" is not the Autoplay key.
  prefs->setCommandKey(true);
  // Autoplay is off at this point, so a key press that got through would turn it on.
  press(game, "a");
  EXPECT_FALSE(game->autoPlay);
  prefs->setCommandKey(false);
}

TEST_F(Moves, NothingMovesOnceTheDealIsWon) {
  auto* game = open<FreeCell>();
  ASSERT_NE(game, nullptr);
  std::vector<CardPtr> spare;
  gametest::arrange(game, {{"t1", "9C 5H"}, {"t2", "6S"}, {"t3", "AD"}}, spare);
  // Set by hand on a table that is far from won. The 5 of Hearts fits the 6 of Spades and the Ace
  // of Diamonds could go home, so this flag alone holds both moves back.
  game->isWon = true;
  dragCard(game, "t1", "5H", "t2");
  doubleClickCard(game, "t3", "AD");
  EXPECT_EQ(gametest::describe(game->tableau[0]), "9C 5H");
  EXPECT_EQ(gametest::describe(game->tableau[2]), "AD");
  EXPECT_EQ(game->moveCount, 0);
}

// The saved game of each game of the Scorpion family: a game closed in the
// middle comes back as it was (table, counters, history, title, the stock's
// fan), every move undoes back to the deal, Restart after the reopen deals
// the same cards; Scorpion II keeps its game apart from Scorpion's; damaged
// files are refused and a fresh deal follows.
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <functional>
#include <sstream>

#include "framework/SavedGameFile.h"
#include "tests/spider/ScorpionFixture.h"
#include "views/CardPileView.h"

using namespace scorpiontest;

namespace {

// The suite runs each TEST_P once per Kind in allKinds(). Both tests follow the same path:
// dealWithMoves() plans a few moves on the rules alone, the test plays them in the window, closes
// it and opens the same kind again. info() gives the name the saved file goes by, so the opening
// and the file checks speak of one game.
class ScorpionSaves : public ScorpionTest, public ::testing::WithParamInterface<Kind> {
 protected:
  const GameInfo& info() const { return infoOf(GetParam()); }
  // Deals until a deal offers `count` moves (the stock's click as the third
  // where the game has one) and answers them.
  std::vector<SMove> dealWithMoves(GameWindowController* game, int count) {
    const ScorpionRules rules = rulesOf(GetParam());
    // Each seed is dealt in the window, but the moves are only answered by the model that
    // rules.apply() steps on. The window is therefore still at its deal on return, and callers can
    // record that deal before they play the moves.
    for (unsigned seed = 1; seed < 60; ++seed) {
      newGameWithSeed(game, seed);
      SState state = stateOf(game);
      std::vector<SMove> moves;
      while (static_cast<int>(moves.size()) < count) {
        std::vector<SMove> legal = rules.moves(state);
        // A deal that runs dry early leaves fewer than `count` moves, and the next seed is tried.
        if (legal.empty()) break;
        SMove move = legal.front();
        // Two moves are already chosen here, so this is the third. Where no legal move is a stock
        // click, the front one stands. With a count of 3, the stock click is then the last move of
        // the history.
        if (moves.size() == 2)
          for (const SMove& m : legal)
            if (m.stock) move = m;
        moves.push_back(move);
        state = rules.apply(state, move);
      }
      if (static_cast<int>(moves.size()) == count) return moves;
    }
    // ADD_FAILURE records the failure without returning. The ASSERT macros can't be used here,
    // since they need a function that returns void.
    ADD_FAILURE() << "no deal with " << count << " moves";
    return {};
  }
};

// GoogleTest allows only letters, digits and underscores in a test's name, and a game's name such
// as "Scorpion II" holds a space, so the class name is used.
std::string kindName(const ::testing::TestParamInfo<Kind>& param) { return infoOf(param.param).className; }

// Turns the file into a flat list, "3 17 6" into {3, 17, 6}, so that a block is found by counting
// and one number can be changed alone. Reading stops at the first token that is not an int.
std::vector<int> tokensOf(const QByteArray& text) {
  std::vector<int> numbers;
  std::istringstream in(text.toStdString());
  int n = 0;
  while (in >> n) numbers.push_back(n);
  return numbers;
}

// Puts each number on its own line; the line breaks of the file as first saved are not kept.
std::string textOf(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += std::to_string(n) + "\n";
  return text;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Family, ScorpionSaves, ::testing::ValuesIn(allKinds()), kindName);

TEST_P(ScorpionSaves, SavedMidGameRestoresUndoesAndRestarts) {
  GameWindowController* game = openKind(GetParam());
  ASSERT_NE(game, nullptr);
  const std::vector<SMove> moves = dealWithMoves(game, 6);
  ASSERT_EQ(moves.size(), 6u);
  // The deal is recorded twice before the first move: the layout is compared after Restart, the
  // snapshot after the undos.
  const gametest::Layout dealt = gametest::describeTable(game);
  const std::vector<std::string> dealtCards = gametest::snapshot(game);
  const int number = game->gameNumber;
  for (const SMove& move : moves) play(game, move);
  ASSERT_EQ(game->moveCount, 6);
  const std::vector<std::string> middle = gametest::snapshot(game);
  const int records = game->undoList->undoIndex();
  const QString score = game->scoreField->text();
  // All that is compared later has been copied out by now; the old window's pointer is not used
  // after this.
  closeGame(game);
  ASSERT_TRUE(SavedGameFile::exists(info().name));

  GameWindowController* again = openKind(GetParam());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(gametest::snapshot(again), middle);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, 6);
  EXPECT_EQ(again->undoList->undoIndex(), records);
  EXPECT_EQ(again->scoreField->text(), score);
  EXPECT_EQ(again->window()->windowTitle(), info().name);
  EXPECT_TRUE(again->undoButton->isEnabled());
  EXPECT_TRUE(again->redealButton->isEnabled());
  if (GetParam() == Kind::DoubleScorpion) {
    EXPECT_FLOAT_EQ(again->stockPile->getXOffset(), 0.25f);
  } else {
    EXPECT_EQ(again->stockPile->getXOffset(), 4);
  }
  if (GetParam() == Kind::Scorpion || GetParam() == Kind::Scorpion2) {
    // The stock click may have been among the moves, so the expected count is read from the pile
    // instead of being fixed.
    EXPECT_EQ(again->stockPile->toolTip(), QString::number(again->stockPile->cardPile()->cardCount()));
  }

  // Every move undoes, back to the deal.
  int undos = 0;
  // The cap of 20 ends the loop should canUndo() stay true, so that the count below fails instead
  // of the test hanging. Six undos for six moves also means that a stock deal goes back in one
  // step.
  while (again->undoList->canUndo() && undos < 20) {
    again->undoButton->trigger();
    ++undos;
  }
  EXPECT_EQ(undos, 6);
  EXPECT_EQ(again->moveCount, 0);
  EXPECT_EQ(gametest::snapshot(again), dealtCards);

  // Restart after the reopen deals the same cards.
  play(again, moves.front());
  // The first move is legal again because the undos restored the deal. It makes the table differ
  // from that deal, without which a Restart that did nothing would pass.
  again->redealButton->trigger();
  EXPECT_EQ(gametest::describeTable(again), dealt);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, 0);
}

TEST_F(ScorpionTest, ScorpionIIKeepsItsGameApartFromScorpions) {
  GameWindowController* second = openKind(Kind::Scorpion2);
  ASSERT_NE(second, nullptr);
  click(second->stockPile, second->stockPile->cardPile()->topCard());
  ASSERT_EQ(second->moveCount, 1);
  const std::vector<std::string> left = gametest::snapshot(second);
  closeGame(second);
  EXPECT_TRUE(SavedGameFile::exists("Scorpion II"));
  EXPECT_FALSE(SavedGameFile::exists("Scorpion"));

  GameWindowController* first = openKind(Kind::Scorpion);
  ASSERT_NE(first, nullptr);
  // A game read from Scorpion II's file would show one move here.
  EXPECT_EQ(first->moveCount, 0);
  EXPECT_EQ(first->stockPile->cardPile()->cardCount(), 3);
  EXPECT_EQ(first->window()->windowTitle(), "Scorpion");
  closeGame(first);

  // Scorpion has been opened and closed in between, and neither may have touched the game left in
  // Scorpion II.
  GameWindowController* back = openKind(Kind::Scorpion2);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(gametest::snapshot(back), left);
  EXPECT_EQ(back->window()->windowTitle(), "Scorpion II");
}

TEST_P(ScorpionSaves, DamagedSavedGamesAreRefused) {
  // The winning score serves as the number of cards. Cards count from 0, so this number is the
  // first one beyond the decks.
  const int cards = info().winningScore;
  GameWindowController* game = openKind(GetParam());
  ASSERT_NE(game, nullptr);
  const std::vector<SMove> moves = dealWithMoves(game, 3);
  for (const SMove& move : moves) play(game, move);
  const int records = game->undoList->undoIndex();
  closeGame(game);
  QByteArray saved;
  ASSERT_TRUE(SavedGameFile::load(info().name, &saved));
  const std::vector<int> good = tokensOf(saved);
  // Header: version, number, moves; the stock: tag 0, count, 3 per card;
  // then the tableau's pile count and its piles (tag, count, 3 per card).
  const std::size_t stockCount = 4;
  // With three cards in the stock this is 5 + 9 = 14; with an empty stock it is 5.
  const std::size_t tableauAt = 5 + 3 * static_cast<std::size_t>(good.at(stockCount));
  // These checks pin the computed positions. Should the format shift, they stop the test before a
  // damage lands on some other number and is refused for the wrong reason.
  ASSERT_EQ(good.at(tableauAt), info().piles);
  const std::size_t firstPile = tableauAt + 1;
  // The "card twice" case writes to the second card of this pile, so one card would not do.
  ASSERT_GT(good.at(firstPile + 1), 1);
  const std::size_t firstCard = firstPile + 2;
  // After the piles (no block of the game's own): the history's position
  // and entry count, then per entry source, target, card count and cards.
  std::size_t undoAt = firstPile;
  // Steps over one pile at a time: a pile of 5 cards takes 2 + 15 = 17 numbers.
  for (int p = 0; p < info().piles; ++p) undoAt += 2 + 3 * static_cast<std::size_t>(good.at(undoAt + 1));
  ASSERT_EQ(good.at(undoAt), records);
  ASSERT_GE(good.at(undoAt + 1), 3);
  // The first entry must hold a card, since undoAt + 5 is changed as that card's number.
  ASSERT_GE(good.at(undoAt + 4), 1);

  struct Damage {
    const char* what;
    std::function<void(std::vector<int>&)> change;
  };
  // Each change breaks one thing and leaves the rest as saved, so a refusal points to that one
  // check. The lambdas that capture do so by reference, which holds because the list is used only
  // within this test.
  const std::vector<Damage> damages = {
      {"game number 0", [](std::vector<int>& t) { t[1] = 0; }},
      {"a game number above a million", [](std::vector<int>& t) { t[1] = 1000001; }},
      {"a move count beyond any deal", [](std::vector<int>& t) { t[2] = 1000000000; }},
      {"the stock under another tag", [](std::vector<int>& t) { t[3] = 4; }},
      {"a pile count short of the table", [&](std::vector<int>& t) { t[tableauAt] = info().piles - 1; }},
      {"a pile count beyond the table", [&](std::vector<int>& t) { t[tableauAt] = info().piles + 1; }},
      {"a card beyond the decks", [&](std::vector<int>& t) { t[firstCard] = cards; }},
      {"a negative card", [&](std::vector<int>& t) { t[firstCard] = -1; }},
      {"a card twice", [&](std::vector<int>& t) { t[firstCard + 3] = t[firstCard]; }},
      {"a face flag of 2", [&](std::vector<int>& t) { t[firstCard + 1] = 2; }},
      {"an undo position beyond the history", [&](std::vector<int>& t) { t[undoAt] = t[undoAt + 1] + 1; }},
      {"a negative undo position", [&](std::vector<int>& t) { t[undoAt] = -1; }},
      {"a history naming a pile the game does not have", [&](std::vector<int>& t) { t[undoAt + 2] = 99; }},
      {"a history naming a card beyond the decks", [&](std::vector<int>& t) { t[undoAt + 5] = cards; }},
      {"a number after the last block", [](std::vector<int>& t) { t.push_back(5); }},
      {"a file cut short", [](std::vector<int>& t) { t.resize(t.size() - 2); }},
  };

  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::vector<int> t = good;
    d.change(t);
    // A change that wrote the value already there would leave a good file, and the case would test
    // nothing.
    ASSERT_NE(t, good);
    ASSERT_TRUE(SavedGameFile::save(info().name, textOf(t)));
    GameWindowController* reopened = openKind(GetParam());
    ASSERT_NE(reopened, nullptr);
    // Looked at while the window is still open, so it is the opening that has to remove the
    // refused file, not the closing.
    EXPECT_FALSE(SavedGameFile::exists(info().name));
    EXPECT_EQ(reopened->moveCount, 0);
    EXPECT_FALSE(reopened->undoList->canUndo());
    // The fresh deal has a number of its own, so the expected cards are worked out from that
    // number.
    EXPECT_EQ(stateOf(reopened), expectedDeal(GetParam(), reopened->gameNumber));
    closeGame(reopened);
  }

  // The file as written still restores.
  ASSERT_TRUE(SavedGameFile::save(info().name, textOf(good)));
  // Saved through textOf() like the damaged ones, this file shows that the refusals above came
  // from the damage and not from the rewriting.
  GameWindowController* control = openKind(GetParam());
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->moveCount, 3);
}

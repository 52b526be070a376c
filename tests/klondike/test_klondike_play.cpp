// Klondike played through: a whole deal won with real mouse events (closed
// and resumed half way), the undo of every kind of move back to the deal,
// and the resumption of an unfinished game.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <random>
#include <set>

#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "tests/klondike/KlondikeSolver.h"
#include "tests/klondike/KlondikeFixture.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace klondiketest;
namespace solver = klondikesolver;

namespace {

// One number for each card of the single deck: thirteen numbers to a suit, so no two cards share
// one. The solver's moves name cards by this number, and locate() finds them again by it, in
// whatever window is open.
int idOf(const CardPtr& card) { return card->suit() * 13 + card->value(); }

// Reads the columns, the stock and the waste, but not the foundations, so the result describes the
// whole game only while no card has gone home. The test calls it straight after a deal, when that
// holds.
solver::Table tableOf(Klondike* game) {
  solver::Table table;
  for (std::size_t c = 0; c < 7; ++c) {
    // The solver gets a count of face-down cards, not a flag for each card, which is enough as
    // long as they all lie under the face-up ones.
    int down = 0;
    for (const CardPtr& card : game->tableau[c]->cardPile()->cards()) {
      table.columns[c].push_back(idOf(card));
      if (!card->faceUp()) ++down;
    }
    table.faceDown[c] = down;
  }
  // Stock and waste go into one pool without a mark of where a card lay. That suits a draw of one
  // card with the waste turned back over, where playMove() can bring up each of these cards by
  // clicking on.
  for (CardPileView* view : {game->stockPile, game->discardPile}) {
    for (const CardPtr& card : view->cardPile()->cards()) table.pool.push_back(idOf(card));
  }
  return table;
}

// The view holding the card, and the card.
std::pair<CardPileView*, CardPtr> locate(Klondike* game, int id) {
  // Searches the piles one after the other. The card's number picks out one card of the deck, so
  // the first match is the right one, and a pair of nulls means that no pile holds it.
  for (const std::string& name : pileNames(game)) {
    CardPileView* v = view(game, name);
    for (const CardPtr& card : v->cardPile()->cards()) {
      if (idOf(card) == id) return {v, card};
    }
  }
  return {nullptr, nullptr};
}

// Plays one move of the solver's line with the mouse: the stock is turned
// until the card shows on the waste; a card goes home by a drag or by a
// double click.
::testing::AssertionResult playMove(Klondike* game, const solver::Move& move, bool doubleClickHome) {
  // The card is looked up afresh for each move, because earlier moves may have carried it to
  // another pile as part of a run.
  auto [from, card] = locate(game, move.card);
  if (!card) return ::testing::AssertionFailure() << "card " << move.card << " is nowhere";
  // Goes on while the card is in the stock or covered on the waste. A card in a column or on a
  // foundation skips the loop and is played from where it lies.
  for (int clicks = 0; from == game->stockPile || (from == game->discardPile && game->discardPile->cardPile()->topCard() != card);
       ++clicks) {
    // With 24 cards in stock and waste, a full round at one card a click takes about 25 clicks,
    // including the one that turns the waste over. Sixty clicks cover two rounds, so reaching the
    // limit means the card will not come.
    if (clicks > 60) return ::testing::AssertionFailure() << code(card) << " never comes up on the waste";
    clickStock(game);
    // The click may have moved the card from the stock to the waste, so its view has to be found
    // again before the condition is tested.
    from = locate(game, move.card).first;
  }
  // A negative column number stands for a move home. The pile is chosen before the move, because
  // the check at the end needs it also for a double click, which names no target itself.
  CardPileView* to = move.toColumn < 0 ? foundationFor(game, card) : game->tableau[static_cast<std::size_t>(move.toColumn)];
  if (!to) return ::testing::AssertionFailure() << "no foundation takes " << code(card);
  if (move.toColumn < 0 && doubleClickHome)
    doubleClickCard(from, card);
  else
    dragCard(from, card, to);
  // Looks for the card anywhere in the pile, not just on top: the first card of a moved run ends
  // up beneath the rest of it.
  if (to->cardPile()->indexOfCard(card) < 0)
    return ::testing::AssertionFailure() << code(card) << " did not reach its pile";
  return ::testing::AssertionSuccess();
}

// The solver supplies a complete line of moves for a deal, and the test plays the first half in
// one window and the rest in another. The line refers to cards by number and to columns by index,
// so it stays valid when the first window and its views are gone.
TEST_F(KlondikeTest, WholeDealIsWonWithTheMouseAcrossAResumption) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  // Entry 0 is the draw of one card, as the check of numDraw after the resumption confirms. The
  // pooled stock and waste of tableOf() depend on it.
  chooseDraw(game, 0);
  std::optional<std::vector<solver::Move>> line;
  int number = 0;
  // Takes the first of deals 1 to 40 for which the solver finds a line. The loop ends with that
  // deal on the table and its number kept for the check after the resumption.
  for (int n = 1; n <= 40 && !line; ++n) {
    dealNumber(game, n);
    line = solver::solve(tableOf(game), 20000);
    number = n;
  }
  ASSERT_TRUE(line.has_value()) << "the solver wins none of the first deals";
  // At least 41 moves leave 20 for the first window and 21 for the second, so neither half is
  // trivial.
  ASSERT_GT(line->size(), 40u);
  const std::size_t half = line->size() / 2;

  // Moves with an odd index go home by double click and those with an even index by drag, which
  // exercises both ways in one game. The first failure ends the test, since later moves build on
  // the earlier ones.
  for (std::size_t i = 0; i < half; ++i) ASSERT_TRUE(playMove(game, (*line)[i], i % 2 == 1)) << "move " << i;
  const std::vector<std::string> midway = snapshot(game);
  const int moves = game->moveCount;
  EXPECT_FALSE(game->isWon);

  // Closed half way: the saved game holds it, and the next window goes on.
  closeGame(game);
  EXPECT_TRUE(SavedGameFile::exists("Klondike"));
  // An attempt is counted when the game is won, as the figures further down show, so a game that
  // is merely put aside must leave the count at zero.
  EXPECT_EQ(stats("Klondike").gamesAttempted, 0) << "closing records nothing";
  game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(snapshot(game), midway);
  EXPECT_EQ(game->gameNumber, number);
  EXPECT_EQ(game->moveCount, moves);
  EXPECT_EQ(game->numDraw, 1);

  for (std::size_t i = half; i < line->size(); ++i) ASSERT_TRUE(playMove(game, (*line)[i], i % 2 == 1)) << "move " << i;

  EXPECT_TRUE(game->isWon);
  for (CardPileView* home : game->foundation) EXPECT_EQ(home->cardPile()->cardCount(), 13);
  // The score stands at one point for each card at home, four suits of thirteen.
  EXPECT_EQ(game->scoreField->text(), "Score: 52");
  EXPECT_FALSE(SavedGameFile::exists("Klondike")) << "the win deletes the saved game";
  // The win empties the history, so neither Undo nor Restart has anything to work on.
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->undoButton->isEnabled());
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
  // One win is entered in two sections, the game's total and the one for its draw count. The other
  // draw count must stay untouched.
  const StatsRecord klondike = stats("Klondike");
  EXPECT_EQ(klondike.gamesAttempted, 1);
  EXPECT_EQ(klondike.gamesWon, 1);
  const StatsRecord drawOne = stats("KlondikeDrawOne");
  EXPECT_EQ(drawOne.gamesAttempted, 1);
  EXPECT_EQ(drawOne.gamesWon, 1);
  EXPECT_EQ(stats("KlondikeDrawThree").gamesAttempted, 0);

  // A won deal takes no more moves, and closing it saves nothing.
  const int finalMoves = game->moveCount;
  clickStock(game);
  // The top card is a King and the columns are empty after the win, so by the rules of placement
  // this drag would fit. It must be refused because the game is over.
  dragCard(game->foundation[0], game->foundation[0]->cardPile()->topCard(), game->tableau[0]);
  EXPECT_EQ(game->moveCount, finalMoves);
  EXPECT_EQ(game->foundation[0]->cardPile()->cardCount(), 13);
  closeGame(game);
  EXPECT_FALSE(SavedGameFile::exists("Klondike"));
  EXPECT_EQ(stats("Klondike").gamesWon, 1) << "a deal is recorded as won once";
}

// ---------------------------------------------------------------------------
// Random play with the mouse, for the undo and resumption tests.

struct Action {
  // Stock is the default, so an Action left as constructed means a click on the stock.
  // playRandomly() relies on that when it picks no other move.
  enum Kind { Stock, Drag, DoubleClick } kind = Stock;
  CardPileView* from = nullptr;
  CardPtr card;
  // Stays null for a stock click and for a double click, where the game picks the target itself.
  CardPileView* to = nullptr;
};

// A null top card means an empty column, which takes a King and nothing else. Otherwise the
// colours must differ and the ranks be adjacent: a red Six goes on a black Seven.
bool fitsColumn(const CardPtr& card, const CardPtr& top) {
  return top ? (card->color() != top->color() && card->value() + 1 == top->value()) : card->value() == CardValueKing;
}

// The reverse order of a column and within one suit: an empty foundation takes an Ace, and the Two
// of Hearts goes on the Ace of Hearts.
bool fitsHome(const CardPtr& card, const CardPtr& top) {
  return top ? (card->suit() == top->suit() && card->value() == top->value() + 1) : card->value() == CardValueAce;
}

// Every legal move of the table by the rules of the game.
std::vector<Action> legalMoves(Klondike* game) {
  // Clicks on the stock are not listed here; playRandomly() adds them as its fallback. An empty
  // list therefore does not mean that the game is stuck.
  std::vector<Action> moves;
  // Adds the moves that start with this card. When single is false, further cards lie on it, and
  // it can go to another column but not home.
  auto offer = [&](CardPileView* from, const CardPtr& card, bool single) {
    for (CardPileView* column : game->tableau) {
      if (column != from && fitsColumn(card, column->cardPile()->topCard()))
        moves.push_back({Action::Drag, from, card, column});
    }
    if (!single) return;
    for (CardPileView* home : game->foundation) {
      // An Ace fits each empty foundation, so it adds a drag and a double click for each of them,
      // and the random choice is weighted accordingly.
      if (home != from && fitsHome(card, home->cardPile()->topCard())) {
        moves.push_back({Action::Drag, from, card, home});
        moves.push_back({Action::DoubleClick, from, card, nullptr});
      }
    }
  };
  if (CardPtr top = game->discardPile->cardPile()->topCard()) offer(game->discardPile, top, true);
  for (CardPileView* home : game->foundation) {
    // Cards already at home are offered too, since the game lets them come back to a column, and
    // the undo test needs that kind of move.
    if (CardPtr top = home->cardPile()->topCard()) offer(home, top, true);
  }
  for (CardPileView* column : game->tableau) {
    const CardPile* pile = column->cardPile();
    // Walks from the top card downwards as long as the cards form a run. With a black Nine, red
    // Eight and black Seven on top, it offers the Seven alone, the Eight with the Seven, and the
    // Nine with both. A face-down card or a break in the run ends the walk, as nothing below it
    // can move.
    for (int i = pile->cardCount() - 1; i >= 0; --i) {
      const CardPtr card = pile->cardAtIndex(i);
      if (!card->faceUp()) break;
      if (i < pile->cardCount() - 1) {
        const CardPtr above = pile->cardAtIndex(i + 1);
        if (above->value() + 1 != card->value() || above->color() == card->color()) break;
      }
      // A King that already heads its column has nowhere new to go.
      if (i == 0 && card->value() == CardValueKing) continue;
      // The top card alone counts as single, so the cards beneath it are not offered to the
      // foundations.
      offer(column, card, i == pile->cardCount() - 1);
    }
  }
  return moves;
}

// What one action did, read from the history it left and the move count.
std::set<std::string> kindsOf(Klondike* game, const Action& action, int firstEntry, int movesBefore, bool toWasEmpty) {
  // The names combine source and target, such as "waste-column", and the undo test asks for them
  // by these strings. A change to the spelling has to be made in both places.
  std::set<std::string> kinds;
  auto name = [game](UndoPileView* v) -> std::string {
    if (v == game->stockPile) return "stock";
    if (v == game->discardPile) return "waste";
    for (CardPileView* c : game->tableau) {
      if (v == c) return "column";
    }
    return "foundation";
  };
  // Starts at the history's length before the action, so entries of earlier actions are left out.
  // One action can leave several entries, for instance a move and the turning up of the card it
  // uncovered.
  for (int i = firstEntry; i < game->undoList->undoIndex(); ++i) {
    const UndoEntry entry = game->undoList->entryAt(i);
    const std::string kind =
        entry.isSamePileUndoEntry() ? "turn-up" : name(entry.sourceView) + "-" + name(entry.targetView);
    kinds.insert(kind);
    // A moved run counts both as "column-column" and as "run", because several cards in one entry
    // are a case of their own for the undo.
    if (entry.undoPile->cardCount() > 1 && kind == "column-column") kinds.insert("run");
  }
  // The history does not tell how a card was sent, so this kind is taken from the action itself.
  if (action.kind == Action::DoubleClick) kinds.insert("double-click");
  if (action.kind == Action::Drag && toWasEmpty) kinds.insert("king-to-space");
  // Every action makes at most one move of its own.
  if (game->moveCount - movesBefore > 1) kinds.insert("autoplay");
  return kinds;
}

struct Played {
  std::set<std::string> kinds;
  // The table after each action, by the history's length then.
  std::map<int, std::vector<std::string>> tables;
};

// Plays `steps` random actions with the mouse; Autoplay is switched on for
// the middle third. Stops before the last cards would go home.
Played playRandomly(Klondike* game, int steps, unsigned seed) {
  Played played;
  std::mt19937 random(seed);
  // The table before the first action is stored too, which lets the undo be checked all the way
  // back to length 0 after a fresh deal.
  played.tables[game->undoList->undoIndex()] = snapshot(game);
  for (int step = 0; step < steps; ++step) {
    // The button switches Autoplay over, so the first click turns it on and the second off. With
    // 240 steps these are steps 80 and 160.
    if (step == steps / 3 || step == 2 * steps / 3) game->autoplayButton->click();
    int home = 0;
    for (CardPileView* f : game->foundation) home += f->cardPile()->cardCount();
    // Stops at 44 of the 52 cards at home. A won game would have lost its history, and with it all
    // that the callers want to undo or save.
    if (home >= 44) break;
    const int before = game->undoList->undoIndex();
    const int movesBefore = game->moveCount;
    std::vector<Action> moves = legalMoves(game);
    Action action;
    // About two steps in three take a listed move; the others, and those with an empty list, click
    // the stock. The generator's sequence is fixed by the standard, so one seed repeats the same
    // choices everywhere.
    if (!moves.empty() && random() % 3 != 0) action = moves[random() % moves.size()];
    // Has to be read before the mouse acts, because afterwards the target holds the card.
    const bool toWasEmpty = action.to && action.to->cardPile()->cardCount() == 0;
    switch (action.kind) {
      case Action::Stock:
        clickStock(game);
        break;
      case Action::Drag:
        dragCard(action.from, action.card, action.to);
        EXPECT_GE(action.to->cardPile()->indexOfCard(action.card), 0) << "a legal drag is taken";
        break;
      case Action::DoubleClick:
        doubleClickCard(action.from, action.card);
        break;
    }
    for (const std::string& kind : kindsOf(game, action, before, movesBefore, toWasEmpty)) played.kinds.insert(kind);
    // Stored once for each action, not for each entry. If an action adds three entries to a
    // history of ten, there is a table for 10 and one for 13, but none for 11 and 12.
    played.tables[game->undoList->undoIndex()] = snapshot(game);
  }
  // The early stop can fall within the middle third, with Autoplay still on, so it is switched off
  // here for the caller.
  if (game->autoPlay) game->autoplayButton->click();
  return played;
}

class KlondikeUndo : public KlondikeTest, public ::testing::WithParamInterface<int> {};

// Plays at random, makes sure each kind of move came up, then undoes everything and compares the
// table wherever playRandomly() stored one.
TEST_P(KlondikeUndo, EveryKindOfMoveIsUndoneBackToTheDeal) {
  const int draw = GetParam();
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  chooseDraw(game, draw == 1 ? 0 : 1);
  dealNumber(game, 7);
  const std::vector<std::string> dealt = snapshot(game);

  // The seed is 20241 for a draw of one and 20243 for a draw of three. The required kinds depend
  // on what these games happen to contain, so a change of seed, step count or order of moves can
  // make one of them go missing.
  Played played = playRandomly(game, 240, 20240 + static_cast<unsigned>(draw));
  // Must hold before the undo, since a win clears the history.
  ASSERT_FALSE(game->isWon);
  for (const char* kind : {"stock-waste", "waste-stock", "waste-column", "waste-foundation", "column-column", "run",
                           "column-foundation", "foundation-column", "turn-up", "double-click", "king-to-space", "autoplay"})
    EXPECT_TRUE(played.kinds.count(kind)) << "no move of kind " << kind;

  int steps = 0;
  // The limit of 2000 ends the loop if an undo fails to shorten the history, and the comparisons
  // after it then fail.
  while (game->undoList->canUndo() && steps < 2000) {
    game->undoButton->trigger();
    ++steps;
    // A length in the middle of an action has no stored table and is passed over.
    auto it = played.tables.find(game->undoList->undoIndex());
    if (it != played.tables.end()) {
      EXPECT_EQ(snapshot(game), it->second) << "at history length " << it->first;
    }
  }
  EXPECT_EQ(snapshot(game), dealt);
  EXPECT_FALSE(game->undoButton->isEnabled());
  EXPECT_EQ(game->scoreField->text(), "Score: 0");
  // Seven columns take 1 + 2 + ... + 7 = 28 cards of 52, which leaves 24.
  EXPECT_EQ(game->stockField->text(), "Stock: 24");
}

INSTANTIATE_TEST_SUITE_P(DrawCounts, KlondikeUndo, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Draw" + std::to_string(info.param); });

// The history by pile names (the views carry other tags in another window).
std::vector<std::string> historyOf(Klondike* game) {
  // The position comes first, as two histories with the same entries still differ if one has been
  // partly undone. The loop below runs to entryCount(), so entries past that position are compared
  // as well.
  std::vector<std::string> lines{"index " + std::to_string(game->undoList->undoIndex())};
  auto name = [game](UndoPileView* v) {
    for (const std::string& n : pileNames(game)) {
      if (view(game, n) == v) return n;
    }
    return std::string("?");
  };
  for (int i = 0; i < game->undoList->entryCount(); ++i) {
    const UndoEntry entry = game->undoList->entryAt(i);
    std::string line = name(entry.sourceView) + ">" + name(entry.targetView);
    for (const CardPtr& card : entry.undoPile->cards()) line += " " + std::to_string(card->tag());
    lines.push_back(line);
  }
  return lines;
}

TEST_F(KlondikeTest, ResumedGameHasTheSameTableScoreAndHistory) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  dealNumber(game, 3);
  const std::vector<std::string> dealt = snapshot(game);
  playRandomly(game, 40, 99);
  // Makes sure there is a real history to save, as an empty one would match after the resumption
  // without proving anything.
  ASSERT_GT(game->undoList->undoIndex(), 5);
  const std::vector<std::string> table = snapshot(game);
  const std::vector<std::string> history = historyOf(game);
  const int moves = game->moveCount;
  const QString score = game->scoreField->text();
  const QString stock = game->stockField->text();
  // The locked draw count checked further down follows from a click on the stock, so the random
  // play must have made one.
  ASSERT_TRUE(game->stockHasBeenClicked);

  closeGame(game);
  ASSERT_TRUE(SavedGameFile::exists("Klondike"));
  game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(snapshot(game), table);
  // Compares the entries one by one, with piles by name and cards by tag; the undo loop below then
  // shows that they also work.
  EXPECT_EQ(historyOf(game), history);
  EXPECT_EQ(game->moveCount, moves);
  EXPECT_EQ(game->gameNumber, 3);
  EXPECT_EQ(game->scoreField->text(), score);
  EXPECT_EQ(game->stockField->text(), stock);
  EXPECT_TRUE(game->stockHasBeenClicked);
  EXPECT_FALSE(game->drawButton->isEnabled()) << "the stock had been clicked";
  EXPECT_TRUE(game->undoButton->isEnabled());
  EXPECT_TRUE(game->redealButton->isEnabled());
  EXPECT_FLOAT_EQ(game->stockPile->getXOffset(), 0.5f);
  EXPECT_EQ(game->discardPile->maxVisibleCards(), 3);

  // The resumed history takes the game back to its deal, and a restart
  // deals the same cards.
  while (game->undoList->canUndo()) game->undoButton->trigger();
  EXPECT_EQ(snapshot(game), dealt);
  // After the undo the table already equals the deal. The click changes it, so that the restart
  // has something to put back.
  clickStock(game);
  game->redealButton->trigger();
  EXPECT_EQ(snapshot(game), dealt);
}

// Until the stock is clicked the draw count may still be changed, and this must survive closing
// and resuming, just as the locked state does in the test above.
TEST_F(KlondikeTest, ResumedGameWhoseStockWasNotClickedKeepsTheDrawCountOpen) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  const std::vector<std::string> dealt = snapshot(game);
  closeGame(game);
  game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(snapshot(game), dealt);
  EXPECT_FALSE(game->stockHasBeenClicked);
  EXPECT_TRUE(game->drawButton->isEnabled());
}

TEST_F(KlondikeTest, UnreadableSavedGameIsDeletedAndANewDealMade) {
  Klondike* game = openGame();
  ASSERT_NE(game, nullptr);
  // Moves cards to the waste, so that the saved game differs from a fresh deal. If it were resumed
  // after all, the counts below would show it.
  clickStock(game);
  closeGame(game);
  QFile file(SavedGameFile::pathFor("Klondike"));
  // Truncating removes the whole saved game, and closing the file writes out the new content
  // before the next window reads it.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("not a saved game\n");
  file.close();

  game = openGame();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(SavedGameFile::exists("Klondike"));
  EXPECT_EQ(game->stockPile->cardPile()->cardCount(), 24);
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 0);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->stockHasBeenClicked);
  EXPECT_TRUE(game->drawButton->isEnabled());
}

}  // namespace

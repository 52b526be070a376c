// Nestor: the deal that keeps equal ranks out of each column, pinned card
// for card from the shuffled deck (the fallback deals found by a search over
// game numbers), pairs dragged with the mouse, a deal won with the solver's
// moves, the saved game and damaged saves.
#include <QAction>
#include <QLabel>
#include <algorithm>
#include <map>
#include <set>

#include "framework/SavedGameFile.h"
#include "games/queenofitaly/Nestor.h"
#include "settings/Preferences.h"
#include "tests/queenofitaly/QueenofItalyFixture.h"
#include "tests/support/Solver.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"

using namespace queenofitalytest;

namespace {

// The deal worked out from the shuffled deck: six rows over the eight
// columns, a card whose rank its column holds put under the deck (the next
// card compared from that point down), the fallback after 5,000 vain passes;
// then the three play piles and the last card where it lies.
struct ModelDeal {
  // Pile strings and vectors in these tests run from the bottom card to the top one, so back() is
  // the card that can be played.
  std::vector<std::vector<std::string>> columns = std::vector<std::vector<std::string>>(8);
  std::vector<std::string> play = std::vector<std::string>(4);
  int fallbacks = 0;
};

// The suit is the second character, so comparing this one alone treats 7C and 7H as equal.
char rank(const std::string& code) { return code[0]; }

// Works the deal out independently of the game, so expectDeal can compare the two card for card.
// It takes 48 cards for the columns and 4 for the play piles, which uses up the 52 cards exactly.
ModelDeal modelDeal(int number) {
  std::vector<std::string> deck = shuffledDeck(number, 1);  // back = top
  ModelDeal deal;
  // Removes and returns the deck's top card. It needs a deck that isn't empty. The deal keeps to
  // that because a rejected card goes back into the deck before another is taken.
  auto take = [&deck] {
    std::string card = deck.back();
    deck.pop_back();
    return card;
  };
  for (int row = 0; row < 6; ++row) {
    for (std::size_t c = 0; c < 8; ++c) {
      auto& column = deal.columns[c];
      std::string hand = take();
      // The first card of a column has nothing to clash with and is laid without a pass.
      if (column.empty()) {
        column.push_back(hand);
        continue;
      }
      // One pass compares the card in hand with the column from its top card down. When the card
      // is swapped in the middle of a pass, the new one has not met the cards above that point, so
      // another full pass is needed. With a column 5 9 7 and a 7 in hand, the top card matches. If
      // the replacement is another 7, it passes the 9 and the 5 unnoticed, and only the next pass
      // catches it.
      for (int passes = 1;; ++passes) {
        bool met = false;
        for (int i = static_cast<int>(column.size()) - 1; i >= 0; --i) {
          if (rank(column[static_cast<std::size_t>(i)]) == rank(hand)) {
            // The back of the vector is the top, so inserting at begin() puts the card under the
            // whole deck. It must happen before take(), or the replacement could not come from a
            // deck that still counts this card.
            deck.insert(deck.begin(), hand);
            hand = take();
            met = true;
          }
        }
        // Tested before met, so pass 5,001 ends in the fallback whatever it found. The card in
        // hand is then the one left after that pass, not the one the column started with.
        if (passes > 5000) {
          // Looks through columns 1 to 7 only, for the first one that holds cards but none of the
          // hand's rank. The hand replaces that column's top card, and the card lifted out becomes
          // the new hand. If no column qualifies, the hand stays as it is.
          for (std::size_t k = 0; k < 7; ++k) {
            auto& other = deal.columns[k];
            if (other.empty() || std::any_of(other.begin(), other.end(), [&](const std::string& s) { return rank(s) == rank(hand); }))
              continue;
            std::string moved = other.back();
            other.back() = hand;
            hand = moved;
            break;
          }
          // Counts cards placed by the fallback, so one deal can add more than one. The card is
          // pushed without being compared with this column again, so a deal with fallbacks is not
          // held to six different ranks per column.
          ++deal.fallbacks;
          column.push_back(hand);
          break;
        }
        // A pass without a match left the hand unchanged, so it really was compared with every
        // card of the column.
        if (!met) {
          column.push_back(hand);
          break;
        }
      }
    }
  }
  // Four cards are left here. Play piles 2, 3 and 4 take theirs first, and the bottom card of the
  // deck stays for play pile 1. Filling the piles from 0 to 3 would put every one of these cards
  // in the wrong place.
  for (std::size_t p = 1; p < 4; ++p) deal.play[p] = take();
  deal.play[0] = take();
  return deal;
}

// Puts one space between the cards and none at the ends, to match the text that describe() gives
// for a pile. No cards give an empty string, the same as an empty pile.
std::string joined(const std::vector<std::string>& cards) {
  std::string text;
  for (const std::string& card : cards) text += (text.empty() ? "" : " ") + card;
  return text;
}

class NestorTest : public FamilyTest {
 protected:
  Nestor* openGame() { return open<Nestor>(); }

  // Checks the columns, the play piles and the empty discard pile against the model, then the deck
  // as a whole. It reads the table without changing it, so it can follow any deal.
  void expectDeal(Nestor* game, const ModelDeal& model) {
    for (std::size_t c = 0; c < 8; ++c)
      EXPECT_EQ(gametest::describe(game->tableau[c]), joined(model.columns[c])) << "column " << c + 1;
    for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(gametest::describe(game->playpile[p]), model.play[p]) << "play pile " << p + 1;
    EXPECT_EQ(gametest::describe(game->discardPile), "");
    // Every card once, every card face up.
    std::set<int> tags;
    for (const std::string& name : names(game)) {
      for (const CardPtr& card : pile(game, name)->cardPile()->cards()) {
        // The set drops repeats, so 52 entries at the end mean that 52 different cards lie in the
        // named piles.
        tags.insert(card->tag());
        EXPECT_TRUE(card->faceUp());
      }
    }
    EXPECT_EQ(tags.size(), 52u);
  }
};

}  // namespace

TEST_F(NestorTest, DealKeepsEqualRanksOutOfEachColumn) {
  Nestor* game = openGame();
  ASSERT_NE(game, nullptr);
  // The list copies the opening game number before the loop deals anything else. The first round
  // therefore checks the deal just as the game opened with it, and the later ones go through
  // dealNumber.
  for (int number : {game->gameNumber, 11, 617}) {
    SCOPED_TRACE(number);
    if (number != game->gameNumber) dealNumber(game, number);
    const ModelDeal model = modelDeal(number);
    // Only a deal without fallbacks promises different ranks in each column, so this must hold
    // before the check of six ranks below.
    ASSERT_EQ(model.fallbacks, 0);
    expectDeal(game, model);
    for (CardPileView* column : game->tableau) {
      std::set<int> ranks;
      for (const CardPtr& card : column->cardPile()->cards()) ranks.insert(card->value());
      EXPECT_EQ(ranks.size(), 6u);
    }
    EXPECT_EQ(game->moveCount, 0);
    EXPECT_EQ(game->playpile[0]->maxVisibleCards(), INT_MAX);
  }
}

TEST_F(NestorTest, FallbackDealsKeepEveryCardFaceUpAndDealAgainTheSame) {
  // The deals whose columns need the fallback, found by working out the
  // deals of the game numbers in turn.
  std::vector<int> numbers;
  // Stops at the second hit or after game 20000, whichever comes first. The search runs on the
  // model alone; the game is opened only for the numbers it finds.
  for (int number = 1; number <= 20000 && numbers.size() < 2; ++number) {
    if (modelDeal(number).fallbacks > 0) numbers.push_back(number);
  }
  ASSERT_EQ(numbers.size(), 2u);
  // About 650 deals in a million need it; game 3043 is the first.
  EXPECT_EQ(numbers.front(), 3043);
  for (int number : numbers) {
    SCOPED_TRACE(number);
    Nestor* game = openGame();
    ASSERT_NE(game, nullptr);
    dealNumber(game, number);
    const ModelDeal model = modelDeal(number);
    expectDeal(game, model);
    // Shows that the game went through its own fallback and did not reach the same columns by
    // another way.
    EXPECT_GT(game->fallbackCount, 0);
    const gametest::Layout dealt = table(game);
    game->redealButton->trigger();
    EXPECT_EQ(table(game), dealt);

    // Saved and reopened, then restarted: the same columns again.
    closeGame(game);
    Nestor* again = openGame();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameNumber, number);
    EXPECT_EQ(table(again), dealt);
    again->redealButton->trigger();
    EXPECT_EQ(table(again), dealt);
    closeGame(again);
    // Closing the game saved it once more. Without the removal the next number would start from
    // this saved game.
    SavedGameFile::remove("Nestor");
  }
}

// ---------------------------------------------------------------------------
// Pairs by the mouse

namespace {

using Act = Gesture;

// One gesture on a small layout. In the layouts t1 to t8 are the columns, p1 to p4 the play piles
// and waste the discard pile. An empty expected list means that the gesture must change nothing,
// and the test also derives the move count from it.
struct PairCase {
  const char* name;
  gametest::Layout layout;
  Act act;
  const char* from;
  const char* card;
  const char* to;
  gametest::Layout expected;  // piles that change
  // Switches on the smart dragging preference for this case; the others run with it off.
  bool smart = false;
};

// The static table is built on the first call, so it is ready both when the suite asks for its
// size and when a test picks its case. In the expected waste the dragged card lies below the card
// it was dropped on: 7H dragged onto 7C gives "7H 7C". In the smart case both t1 and t2 show a
// Jack, and t2 is expected to be taken since that bares the 6D, while t1 would only become empty.
const std::vector<PairCase>& pairCases() {
  static const std::vector<PairCase> cases = {
      {"a pair of equal rank goes to the discard pile",
       {{"t1", "5D 7C"}, {"t2", "9S 7H"}, {"t3", "KD"}}, Act::Drag, "t2", "7H", "t1",
       {{"t1", "5D"}, {"t2", "9S"}, {"waste", "7H 7C"}}},
      {"another rank is refused",
       {{"t1", "5D 8C"}, {"t2", "9S 7H"}}, Act::Drag, "t2", "7H", "t1", {}},
      {"an empty pile is refused",
       {{"t1", "5D 8C"}, {"t2", "9S 7H"}}, Act::Drag, "t2", "7H", "t5", {}},
      {"the discard pile takes nothing",
       {{"t1", "5D 8C"}, {"t2", "9S 7H"}, {"waste", "7S 7D"}}, Act::Drag, "t2", "7H", "waste", {}},
      {"the own pile takes nothing",
       {{"t1", "5D 8C"}, {"t2", "7S 7H"}}, Act::Drag, "t2", "7H", "t2", {}},
      {"the discard pile gives nothing",
       {{"t1", "5D 8C"}, {"waste", "7S 8D"}}, Act::Drag, "waste", "8D", "t1", {}},
      {"only a pile's top card is lifted",
       {{"t1", "5D 8C"}, {"t2", "5S 7H"}}, Act::Drag, "t2", "5S", "t1", {}},
      {"a pair from two play piles empties both",
       {{"p1", "8C"}, {"p2", "8D"}, {"t1", "KD"}}, Act::Drag, "p2", "8D", "p1",
       {{"p1", ""}, {"p2", ""}, {"waste", "8D 8C"}}},
      {"a column card pairs with a play pile",
       {{"p3", "QH"}, {"t4", "2C QS"}}, Act::Drag, "t4", "QS", "p3",
       {{"p3", ""}, {"t4", "2C"}, {"waste", "QS QH"}}},
      {"the smart drag prefers the column that lays a card bare",
       {{"t1", "JC"}, {"t2", "2D 3D 4D 5D 6D JD"}, {"t3", "9C JH"}}, Act::Drag, "t3", "JH", "t8",
       {{"t2", "2D 3D 4D 5D 6D"}, {"t3", "9C"}, {"waste", "JH JD"}}, true},
      {"a double click is only a press",
       {{"t1", "5D 7C"}, {"t2", "9S 7H"}}, Act::DoubleClick, "t2", "7H", "", {}},
      {"a Command-click is only a press",
       {{"t1", "5D 7C"}, {"t2", "9S 7H"}}, Act::CommandClick, "t2", "7H", "", {}},
      {"an Option-click is only a press",
       {{"t1", "5D 7C"}, {"t2", "9S 7H"}}, Act::OptionClick, "t2", "7H", "", {}},
  };
  return cases;
}

// The parameter is an index into pairCases(), not the case itself.
class NestorPairs : public NestorTest, public ::testing::WithParamInterface<std::size_t> {};

}  // namespace

TEST_P(NestorPairs, PairThroughTheMouse) {
  const PairCase& k = pairCases()[GetParam()];
  SCOPED_TRACE(k.name);
  prefs->setSmartDragging(k.smart);
  Nestor* game = openGame();
  ASSERT_NE(game, nullptr);
  arrange(game, k.layout);
  // Taken after arrange(), so both the expected table and the undo check start from the case's own
  // layout and not from the deal.
  const gametest::Layout before = table(game);
  CardPileView* from = pile(game, k.from);
  CardPtr moving = card(from, k.card);
  ASSERT_NE(moving, nullptr);
  // Only a drag has a target. The click gestures get a null pointer, and their empty pile name is
  // not looked up.
  perform(k.act, from, moving, k.act == Act::Drag ? pile(game, k.to) : nullptr);
  layOut(game);
  // The snapshot with the listed piles replaced must equal the whole table, so a change in a pile
  // the case does not mention fails too.
  EXPECT_EQ(table(game), changed(before, k.expected));
  const bool paired = !k.expected.empty();
  // A pair is one move although two cards leave the table, while totalCount below counts the
  // cards.
  EXPECT_EQ(game->moveCount, paired ? 1 : 0);
  EXPECT_EQ(game->totalCount, game->discardPile->cardPile()->cardCount());
  EXPECT_EQ(cardsOnTable(game), 52);
  EXPECT_FALSE(InputState::isDragging());

  // One Undo takes back the whole pair.
  EXPECT_EQ(undoAll(game), paired ? 1 : 0);
  EXPECT_EQ(table(game), before);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_EQ(game->undoList->undoIndex(), 0);
}

// Range leaves out its end value, so the indexes run from 0 to size - 1 and a case added to the
// table is run without a change here.
INSTANTIATE_TEST_SUITE_P(Nestor, NestorPairs, ::testing::Range<std::size_t>(0, pairCases().size()));

TEST_F(NestorTest, SpaceAndTheAutoplayKeyDoNothing) {
  Nestor* game = openGame();
  ASSERT_NE(game, nullptr);
  // A pair ready on two tops, for a stray stock turn or autoplay to take.
  arrange(game, {{"t1", "3C 9H"}, {"t2", "5D 9S"}, {"p1", "KH"}});
  const gametest::Layout before = table(game);
  press(game, " ");
  press(game, "a");
  EXPECT_EQ(table(game), before);
  EXPECT_EQ(game->moveCount, 0);
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->autoPlay);
  // No stored value at all, so the key did not even write the option as switched off.
  EXPECT_EQ(readOption("Nestor", "Autoplay"), "<none>");
}

// ---------------------------------------------------------------------------
// A won deal

namespace {

// The solver's view: the twelve piles (eight columns, four play piles) as
// ranks bottom first; a move pairs the top cards of two piles.
struct NestorRules {
  using State = std::vector<std::string>;
  using Move = std::pair<int, int>;  // dragged from, dropped on
  // Each pair is listed once, dragged from the pile with the higher index, since the other
  // direction leads to the same position. Equal tops on piles 2 and 9 give {9, 2} but not {2, 9}.
  // With three equal tops all three pairs are listed, because it matters which card is left.
  std::vector<Move> moves(const State& s) const {
    std::vector<Move> out;
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) {
        if (i == j || s[static_cast<std::size_t>(i)].empty() || s[static_cast<std::size_t>(j)].empty()) continue;
        if (s[static_cast<std::size_t>(i)].back() == s[static_cast<std::size_t>(j)].back() && i > j) out.push_back({i, j});
      }
    }
    return out;
  }
  // Works on a copy, so the position passed in stays usable for other moves. Both piles must hold
  // cards, which is true of the moves that moves() lists.
  State apply(const State& s, const Move& m) const {
    State n = s;
    n[static_cast<std::size_t>(m.first)].pop_back();
    n[static_cast<std::size_t>(m.second)].pop_back();
    return n;
  }
  bool won(const State& s) const {
    return std::all_of(s.begin(), s.end(), [](const std::string& p) { return p.empty(); });
  }
  // The bar closes each pile, so cards in different piles give different keys: "AB" and "" become
  // "AB||", while "A" and "B" become "A|B|". Rank letters run from A to M and cannot be mistaken
  // for it.
  std::string key(const State& s) const {
    std::string k;
    for (const std::string& p : s) k += p + "|";
    return k;
  }
};

// Gives index 0 to 7 to the columns and 8 to 11 to the play piles. stateOf() reads the piles in
// this order and the tests look up a solver move's indexes here, so both must keep using the same
// list.
std::vector<CardPileView*> pairPiles(Nestor* game) {
  std::vector<CardPileView*> piles = game->tableau;
  piles.insert(piles.end(), game->playpile.begin(), game->playpile.end());
  return piles;
}

// Writes each card as one letter for its rank, value 0 as A and a Seven, value 6, as G. The suit
// is dropped because pairs depend on rank alone.
NestorRules::State stateOf(Nestor* game) {
  NestorRules::State s;
  for (CardPileView* view : pairPiles(game)) {
    std::string ranks;
    for (const CardPtr& card : view->cardPile()->cards()) ranks += static_cast<char>('A' + card->value());
    s.push_back(ranks);
  }
  return s;
}

}  // namespace

TEST_F(NestorTest, AWholeDealWonWithTheMouse) {
  prefs->setDoAnimation(false);
  Nestor* game = openGame();
  ASSERT_NE(game, nullptr);
  NestorRules rules;
  std::vector<NestorRules::Move> moves;
  // The comma expression deals game n on the real table and then reads it, so the solver starts
  // from what the game dealt and not from the model above.
  const int number = gametest::findWinnableDeal(
      rules, [&](int n) { return stateOf((dealNumber(game, n), game)); }, 1, 200, 20000, &moves);
  ASSERT_GT(number, 0) << "no winnable deal found";
  SCOPED_TRACE(number);
  // The moves fit only the untouched deal of this number, so it is dealt again before the first
  // drag.
  dealNumber(game, number);
  const std::vector<CardPileView*> piles = pairPiles(game);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_FALSE(game->isWon);
    CardPileView* from = piles[static_cast<std::size_t>(moves[i].first)];
    drag(from, from->cardPile()->topCard(), piles[static_cast<std::size_t>(moves[i].second)]);
    layOut(game);
    // Stops at the first refused pair, as the moves after it assume that this one was made.
    ASSERT_EQ(game->moveCount, static_cast<int>(i + 1)) << "move " << i;
  }
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, 52);
  EXPECT_EQ(game->discardPile->cardPile()->cardCount(), 52);
  EXPECT_EQ(stats("Nestor").gamesWon, 1);
  EXPECT_FALSE(SavedGameFile::exists("Nestor"));
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
}

// ---------------------------------------------------------------------------
// The saved game

TEST_F(NestorTest, SavedMidGameComesBackAndUndoesBackToTheDeal) {
  Nestor* game = openGame();
  ASSERT_NE(game, nullptr);
  NestorRules rules;
  // A deal with two pairs to take (a random one may show none).
  const int number =
      gametest::findDealWithMoves(rules, [&](int n) { return stateOf((dealNumber(game, n), game)); }, 2);
  ASSERT_GT(number, 0);
  dealNumber(game, number);
  const gametest::Layout dealt = table(game);
  const std::vector<CardPileView*> piles = pairPiles(game);
  for (int made = 0; made < 2; ++made) {
    // Read from the table anew each round, because the first pair changes which cards are on top.
    const auto moves = rules.moves(stateOf(game));
    ASSERT_FALSE(moves.empty());
    CardPileView* from = piles[static_cast<std::size_t>(moves.front().first)];
    drag(from, from->cardPile()->topCard(), piles[static_cast<std::size_t>(moves.front().second)]);
    layOut(game);
  }
  const int moved = game->moveCount;
  ASSERT_EQ(moved, 2);
  const gametest::Layout middle = table(game);
  closeGame(game);

  Nestor* again = openGame();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(table(again), middle);
  EXPECT_EQ(again->gameNumber, number);
  EXPECT_EQ(again->moveCount, moved);
  // Each pair puts two entries on the undo list but is taken back by one Undo. Two pairs give
  // index 4, while undoAll() below counts 2.
  EXPECT_EQ(again->undoList->undoIndex(), 2 * moved);
  EXPECT_EQ(undoAll(again), moved);
  EXPECT_EQ(table(again), dealt);
  again->redealButton->trigger();
  EXPECT_EQ(table(again), dealt);
}

TEST_F(NestorTest, DamagedSavedGamesAreRefused) {
  Nestor* game = openGame();
  ASSERT_NE(game, nullptr);
  closeGame(game);
  const std::vector<std::string> good = savedNumbers("Nestor");
  const std::size_t custom = customBlockStart(good, false, true, 1);
  // Pins the position worked out above: the block starts with the number of play piles. If the
  // format moved, the edits below would hit other values.
  ASSERT_EQ(good.at(custom), "4");
  // custom: count, then per play pile tag, card count, card lines.
  const std::size_t first = custom + 1;
  // A play pile takes its tag and its count, then three more lines when it holds one card, as each
  // does in a fresh deal.
  const std::size_t second = first + 2 + 3;
  std::vector<std::vector<std::string>> damaged;
  for (const char* bad : {"3", "5", "-4"}) {
    // Each damaged version starts from a fresh copy of the good numbers, so it differs in one
    // value only and a failure points to that one.
    auto numbers = good;
    numbers[custom] = bad;
    damaged.push_back(numbers);
  }
  {
    // A play pile claiming more cards than the deck holds.
    auto numbers = good;
    numbers[first + 1] = "60";
    damaged.push_back(numbers);
  }
  {
    // The second play pile repeating the first one's tag.
    auto numbers = good;
    numbers[second] = numbers[first];
    damaged.push_back(numbers);
  }
  {
    // A play pile's card face down.
    auto numbers = good;
    numbers[first + 3] = "0";
    damaged.push_back(numbers);
  }
  for (const auto& numbers : damaged) {
    writeSavedNumbers("Nestor", numbers);
    Nestor* reopened = openGame();
    ASSERT_NE(reopened, nullptr);
    // A refused save is removed and a complete new deal appears in its place.
    EXPECT_FALSE(SavedGameFile::exists("Nestor"));
    EXPECT_EQ(reopened->moveCount, 0);
    EXPECT_EQ(cardsOnTable(reopened), 52);
    reopened->window()->close();
    runPending();
    flushDeletes();
  }
  // The counter-check: the unchanged numbers, written by the same helper, must be accepted.
  // Otherwise the refusals above could come from the writing and not from the damage.
  writeSavedNumbers("Nestor", good);
  Nestor* reopened = openGame();
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(SavedGameFile::exists("Nestor"));
}

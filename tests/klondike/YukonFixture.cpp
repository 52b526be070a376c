/*
 * Opens Yukon-family deals, lays out tables and plays solver moves on the real views. tableOf
 * copies the game's piles into the solver's plain table, the solver picks moves on that copy, and
 * playMove carries them out with the mouse. Pile numbers and card indexes mean the same on both
 * sides, so a move fits only the table it was computed from. Deals repeat because the random
 * generator is seeded just before each new game.
 */
#include "tests/klondike/YukonFixture.h"

#include <QAction>
#include <cstdlib>
#include <cstring>

#include "cards/Card.h"
#include "cards/CardPile.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"

namespace {

// The game windows are larger than the offscreen platform's usual screen.
const gametest::DesktopScreen desktopScreen;

}  // namespace

namespace yukontest {

void YukonTest::SetUp() {
  GameTest::SetUp();
  useCardSize(CardSizeSmall);
}

void YukonTest::useCardSize(int size) { gametest::useCardSize(prefs, size); }

void YukonTest::expectSoundLayout(const GameWindowController* game) {
  // A copy, so the game's own tableau list stays as it is. Checking both groups in one list also
  // catches a foundation that overlaps a tableau pile.
  std::vector<CardPileView*> views = game->tableau;
  views.insert(views.end(), game->foundation.begin(), game->foundation.end());
  gametest::expectPileViewsFit(game, views);
}

// ---------------------------------------------------------------------------
// Tables

void YukonTest::arrange(GameWindowController* game, const std::vector<PileSpec>& tableau,
                        const std::vector<PileSpec>& foundations) {
  // Pile names count from 1, so tableau[0] becomes "t1" and foundations[0] becomes "f1".
  Layout layout;
  for (std::size_t i = 0; i < tableau.size(); ++i) layout["t" + std::to_string(i + 1)] = tableau[i];
  for (std::size_t i = 0; i < foundations.size(); ++i) layout["f" + std::to_string(i + 1)] = foundations[i];
  gametest::arrangeWithCopies(game, layout, spare);
}

STable YukonTest::tableOf(const GameWindowController* game) {
  STable table;
  auto copy = [](const CardPileView* view) {
    std::vector<SCard> cards;
    // Cards are copied bottom first, so back() is a pile's top card for the solver. Suit and value
    // pass through unchanged.
    for (const CardPtr& card : view->cardPile()->cards()) cards.push_back(SCard{card->suit(), card->value(), card->faceUp()});
    return cards;
  };
  for (const CardPileView* view : game->tableau) table.tableau.push_back(copy(view));
  for (const CardPileView* view : game->foundation) table.foundation.push_back(copy(view));
  return table;
}

// ---------------------------------------------------------------------------
// Mouse

void YukonTest::dragCard(CardPileView* from, const CardPtr& card, CardPileView* dest) {
  mouse_.dragCard(from, card, dest);
}

void YukonTest::dragToNowhere(CardPileView* from, const CardPtr& card) {
  // Below every pile, on the table's bottom strip.
  mouse_.dragCardTo(from, card, QPointF(card ? gametest::cardPoint(from, card).x() : 0, 2));
}

void YukonTest::clickCard(CardPileView* view, const CardPtr& card) { mouse_.clickCard(view, card); }

void YukonTest::doubleClickCard(CardPileView* view, const CardPtr& card) {
  mouse_.doubleClickCard(view, card, 40, QEvent::MouseButtonDblClick);
}

void YukonTest::playMove(GameWindowController* game, const SMove& move) {
  CardPileView* from = game->tableau[static_cast<std::size_t>(move.from)];
  // A foundation move uses neither `index` nor `to`: the double click leaves the choice of
  // foundation to the game. A tableau move presses the card at `index`, counted from the bottom.
  if (move.toFoundation)
    doubleClickCard(from, from->cardPile()->topCard());
  else
    dragCard(from, from->cardPile()->cardAtIndex(move.index), game->tableau[static_cast<std::size_t>(move.to)]);
}

// ---------------------------------------------------------------------------
// Deals

void YukonTest::newGameWithSeed(GameWindowController* game, unsigned seed) {
  CardPile::initialize();  // seeds the generator from the clock on first use
  // Must follow initialize(): in the other order, the first use would replace this seed with the
  // clock's and the first deal would not repeat.
  srandom(seed);
  game->newGameButton->trigger();
}

std::vector<SMove> YukonTest::findWinnableDeal(GameWindowController* game, BuildRule rule, int decks,
                                               unsigned firstSeed, unsigned* seedOut) {
  // At most 80 deals are tried, so a firstSeed of 5 covers seeds 5 to 84. When none is solved, the
  // last deal stays on the table and seedOut is not written.
  for (unsigned seed = firstSeed; seed < firstSeed + 80; ++seed) {
    newGameWithSeed(game, seed);
    bool solved = false;
    std::vector<SMove> moves = solveYukon(tableOf(game), rule, decks, 40000, &solved);
    if (solved) {
      if (seedOut) *seedOut = seed;
      return moves;
    }
  }
  return {};
}

void YukonTest::dealWithMoves(GameWindowController* game, BuildRule rule, int decks, int count) {
  const YukonRules rules{rule, decks};
  for (unsigned seed = 1; seed <= 80; ++seed) {
    newGameWithSeed(game, seed);
    STable table = tableOf(game);
    int played = 0;
    // A dry run on the copy, so the game keeps its untouched deal. It takes the first move each
    // time, just as playSomeMoves does; the two must go on choosing alike, or the promised moves
    // may run out.
    for (; played < count; ++played) {
      const std::vector<SMove> moves = rules.moves(table);
      if (moves.empty()) break;
      YukonRules::play(table, moves.front());
    }
    if (played == count) return;
  }
  ADD_FAILURE() << "no deal with " << count << " moves";
}

int YukonTest::playSomeMoves(GameWindowController* game, BuildRule rule, int decks, int count) {
  const YukonRules rules{rule, decks};
  int flips = 0;
  for (int i = 0; i < count; ++i) {
    // Read afresh from the game each round, so the next move follows from what the mouse events
    // really did.
    const STable table = tableOf(game);
    const std::vector<SMove> moves = rules.moves(table);
    if (moves.empty()) {
      ADD_FAILURE() << "no move left after " << i << " moves";
      return flips;
    }
    const SMove& move = moves.front();
    const auto& from = table.tableau[static_cast<std::size_t>(move.from)];
    const int index = move.toFoundation ? static_cast<int>(from.size()) - 1 : move.index;
    // Counts a turn when the card just below the moved ones is face down. In "qd 7C TH", moving
    // from index 1 bares the Queen and counts one; moving from index 0 empties the pile and counts
    // none. This is worked out before the move, not observed after it.
    flips += (index > 0 && !from[static_cast<std::size_t>(index - 1)].up) ? 1 : 0;
    playMove(game, move);
  }
  return flips;
}

}  // namespace yukontest

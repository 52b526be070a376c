/*
 * Drives a game window for the Yukon tests: sets up a table, reads it back, and plays on it
 * through simulated mouse events. A table comes either from a list of card names or from a seeded
 * deal. For the solver it is copied into plain cards, so a search never touches the window, and
 * the moves found go back to the window as drags and double clicks. A move names piles and cards
 * by index, so it fits only the table it was worked out from.
 */
#include "tests/yukon/YukonFixture.h"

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

// A letter's position here is the suit number given to Card::initSuit: C is 0, D 1, H 2 and S 3.
const char kSuits[] = "CDHS";

// Reads a name such as "~TH": the leading ~ means face down, the last character is the suit and
// the rest is the rank, with T read as 10. A rank or suit that isn't recognised records a test
// failure but still yields a card, with 0 in place of the unknown part, so the caller never gets a
// null pointer from here.
CardPtr makeCard(const char* name, int tag) {
  bool up = true;
  if (*name == '~') {
    up = false;
    ++name;
  }
  std::string text(name);
  EXPECT_GE(text.size(), 2u) << name;
  const char suitChar = text.back();
  std::string valueText = text.substr(0, text.size() - 1);
  if (valueText == "T") valueText = "10";
  int value = -1;
  for (int v = 0; v < 13; ++v) {
    if (valueText == gametest::rankName(v)) value = v;
  }
  const char* suit = std::strchr(kSuits, suitChar);
  EXPECT_TRUE(value >= 0 && suit) << "bad card name " << name;
  return Card::initSuit(suit ? static_cast<int>(suit - kSuits) : 0, value < 0 ? 0 : value, up, tag);
}

std::string nameOf(const CardPtr& card) { return (card->faceUp() ? "" : "~") + gametest::cardName(*card); }

}  // namespace

namespace yukontest {

void YukonTest::SetUp() {
  GameTest::SetUp();
  useCardSize(CardSizeSmall);
}

// The preference and the card images change together, so that the images are drawn at the size the
// preference holds.
void YukonTest::useCardSize(int size) {
  prefs->setCardSize(size);
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), size);
}

// Checks that a card fits in each pile view, that the view lies on the table and that no two views
// overlap. Frames that merely share an edge pass, because QRectF::intersects needs a common area.
void YukonTest::expectSoundLayout(const GameWindowController* game) {
  std::vector<CardPileView*> views = game->tableau;
  views.insert(views.end(), game->foundation.begin(), game->foundation.end());
  const QRectF table(QPointF(0, 0), QSizeF(game->backgroundView->size()));
  for (std::size_t i = 0; i < views.size(); ++i) {
    const QRectF frame = views[i]->frame();
    const QString name = views[i]->objectName();
    EXPECT_GE(frame.width(), views[i]->cardSize().width()) << name.toStdString();
    EXPECT_GE(frame.height(), views[i]->cardSize().height()) << name.toStdString();
    EXPECT_TRUE(table.contains(frame)) << name.toStdString();
    // Starting at i + 1 tests each pair once and keeps a view from being compared with itself.
    for (std::size_t j = i + 1; j < views.size(); ++j)
      EXPECT_FALSE(frame.intersects(views[j]->frame())) << name.toStdString() << " overlaps " << views[j]->objectName().toStdString();
  }
}

void YukonTest::closeGame(GameWindowController* game) {
  game->window()->close();
  flushDeletes();
}

// ---------------------------------------------------------------------------
// Tables

void YukonTest::arrange(GameWindowController* game, const std::vector<PileSpec>& tableau,
                        const std::vector<PileSpec>& foundations) {
  // The counter runs on through both calls of lay, so two cards with the same name, as in a
  // two-deck game, still get different tags.
  int tag = 200;
  // A view without a spec ends up with no cards, so a test lists just the piles it needs; specs
  // beyond the last view are ignored.
  auto lay = [&tag](const std::vector<CardPileView*>& views, const std::vector<PileSpec>& specs) {
    for (std::size_t i = 0; i < views.size(); ++i) {
      views[i]->cardPile()->empty();
      if (i < specs.size()) {
        for (const char* name : specs[i]) views[i]->cardPile()->addCard(makeCard(name, tag++));
      }
      views[i]->display();
    }
  };
  lay(game->tableau, tableau);
  lay(game->foundation, foundations);
  // The history is reset after the cards are laid, so that undo can't reach back to the deal they
  // replaced.
  game->undoList->clearUndo();
  game->moveCount = 0;
  game->isWon = false;
  game->score(false);
}

std::string YukonTest::describe(const CardPileView* view) {
  std::string text;
  for (const CardPtr& card : view->cardPile()->cards()) {
    if (!text.empty()) text += ' ';
    text += nameOf(card);
  }
  return text;
}

// An empty pile still gives a line, "T " or "F ", so a line's position always identifies its pile
// and two lists can be compared directly.
QStringList YukonTest::describeTable(const GameWindowController* game) {
  QStringList lines;
  for (const CardPileView* view : game->tableau) lines << QString::fromStdString("T " + describe(view));
  for (const CardPileView* view : game->foundation) lines << QString::fromStdString("F " + describe(view));
  return lines;
}

// Cards keep their pile order, so an index in the copy is also the index in the window's pile;
// playMove depends on this. Tags are left out, which makes the twin cards of two decks equal to
// the solver.
STable YukonTest::tableOf(const GameWindowController* game) {
  STable table;
  auto copy = [](const CardPileView* view) {
    std::vector<SCard> cards;
    for (const CardPtr& card : view->cardPile()->cards()) cards.push_back(SCard{card->suit(), card->value(), card->faceUp()});
    return cards;
  };
  for (const CardPileView* view : game->tableau) table.tableau.push_back(copy(view));
  for (const CardPileView* view : game->foundation) table.foundation.push_back(copy(view));
  return table;
}

// Searches from the end of the pile, so of two equal cards the later one is found. A plain name
// matches the card either way up, while a name with ~ matches it face down only.
CardPtr YukonTest::cardNamed(const CardPileView* view, const char* name) {
  const std::vector<CardPtr>& cards = view->cardPile()->cards();
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
    if (nameOf(*it) == name || nameOf(*it) == std::string("~") + name) return *it;
  }
  ADD_FAILURE() << "no " << name << " in " << describe(view);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Mouse

QPointF YukonTest::pointOnCard(CardPileView* view, const CardPtr& card) {
  // The view is laid out first, so that the rectangle read next belongs to the cards now in the
  // pile.
  gametest::layOut(view);
  QRectF rect = view->getRectForCard(card);
  // Near the card's upper edge, which no card above it covers.
  QPointF p(rect.x() + rect.width() / 2, rect.y() + rect.height() - 3);
  return views::convertPoint(p, view, view->table());
}

void YukonTest::dragCard(CardPileView* from, const CardPtr& card, CardPileView* dest) {
  // A null card, as cardNamed returns after a failed search, ends this function here; the calling
  // test runs on.
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  const QPointF end = gametest::pointOver(dest);
  mouse_.drag(from, start, (start + end) / 2, end);
}

void YukonTest::dragToNowhere(CardPileView* from, const CardPtr& card) {
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  // Below every pile, on the table's bottom strip.
  const QPointF end(start.x(), 2);
  mouse_.press(from, start);
  mouse_.move(from, end);
  mouse_.release(from, end);
}

void YukonTest::clickCard(CardPileView* view, const CardPtr& card) {
  ASSERT_TRUE(card);
  mouse_.click(view, pointOnCard(view, card));
}

void YukonTest::doubleClickCard(CardPileView* view, const CardPtr& card) {
  ASSERT_TRUE(card);
  mouse_.doubleClick(view, pointOnCard(view, card), 40, QEvent::MouseButtonDblClick);
}

// A foundation move ignores move.index and move.to: the top card is double-clicked and the game
// itself picks the foundation.
void YukonTest::playMove(GameWindowController* game, const SMove& move) {
  CardPileView* from = game->tableau[static_cast<std::size_t>(move.from)];
  if (move.toFoundation)
    doubleClickCard(from, from->cardPile()->topCard());
  else
    dragCard(from, from->cardPile()->cardAtIndex(move.index), game->tableau[static_cast<std::size_t>(move.to)]);
}

// ---------------------------------------------------------------------------
// Deals

void YukonTest::newGameWithSeed(GameWindowController* game, unsigned seed) {
  CardPile::initialize();  // seeds the generator from the clock on first use
  // Must stand between the two calls: earlier, the clock seed could replace this one; later, the
  // cards would already be dealt.
  srandom(seed);
  game->newGameButton->trigger();
}

// On success the window still shows the deal that the returned moves win, so they can be played at
// once. If none of the 80 seeds is solved within 40000 positions, the result is empty and seedOut
// is left unwritten.
std::vector<SMove> YukonTest::findWinnableDeal(GameWindowController* game, BuildRule rule, int decks,
                                               unsigned* seedOut) {
  for (unsigned seed = 1; seed <= 80; ++seed) {
    newGameWithSeed(game, seed);
    YukonSolver solver(rule, decks);
    if (auto moves = solver.solve(tableOf(game), 40000)) {
      if (seedOut) *seedOut = seed;
      return *moves;
    }
  }
  return {};
}

// Leaves the window at a fresh deal that allows count moves. The trial moves are played on the
// copy, always taking the first legal one, which is also how playSomeMoves chooses.
void YukonTest::dealWithMoves(GameWindowController* game, BuildRule rule, int decks, int count) {
  YukonSolver solver(rule, decks);
  for (unsigned seed = 1; seed <= 80; ++seed) {
    newGameWithSeed(game, seed);
    STable table = tableOf(game);
    int played = 0;
    for (; played < count; ++played) {
      const std::vector<SMove> moves = solver.legalMoves(table);
      if (moves.empty()) break;
      YukonSolver::apply(table, moves.front());
    }
    if (played == count) return;
  }
  ADD_FAILURE() << "no deal with " << count << " moves";
}

int YukonTest::playSomeMoves(GameWindowController* game, BuildRule rule, int decks, int count) {
  YukonSolver solver(rule, decks);
  int flips = 0;
  for (int i = 0; i < count; ++i) {
    // The window is read again before each move, so the choice follows what the game really did
    // with the last one.
    const STable table = tableOf(game);
    const std::vector<SMove> moves = solver.legalMoves(table);
    if (moves.empty()) {
      ADD_FAILURE() << "no move left after " << i << " moves";
      return flips;
    }
    const SMove& move = moves.front();
    const auto& from = table.tableau[static_cast<std::size_t>(move.from)];
    // This is the lowest card that leaves the pile. With five cards and a foundation move it is 4,
    // so card 3 is laid bare and counts as a flip if it was face down; at 0 nothing is left to
    // turn.
    const int index = move.toFoundation ? static_cast<int>(from.size()) - 1 : move.index;
    flips += (index > 0 && !from[static_cast<std::size_t>(index - 1)].up) ? 1 : 0;
    playMove(game, move);
  }
  return flips;
}

}  // namespace yukontest

/*
 * Drives the card game windows with text tables and simulated mouse input. A layout maps pile
 * names to card codes: arrange puts one on the table, and table reads the current one back for
 * comparison. runCases joins these into arranging, moving, checking, undoing and checking again.
 * The bouquet, reachable only through a FlowerGarden, is handled here beside the piles gametest
 * knows. The free functions after runCases predict deals as lists of card tags and check a won
 * game.
 */
#include "tests/shared/ThievesFixture.h"

#include <QAction>
#include <QLabel>
#include <algorithm>
#include <sstream>

#include "cards/CardUndo.h"
#include "cards/DeckGenerators.h"
#include "framework/SavedGameFile.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"

namespace {

// The game windows are larger than the offscreen platform's usual screen.
const gametest::DesktopScreen desktopScreen;

// Gives null for other games, so callers test the result before reading reservePileView.
FlowerGarden* garden(GameWindowController* game) { return dynamic_cast<FlowerGarden*>(game); }

}  // namespace

namespace thievestest {

void ThievesTest::SetUp() {
  GameTest::SetUp();
  // A clean slate also when the tests share one process.
  gametest::forgetSavedState(host->iniPath,
                             {"Forty Thieves", "Beleaguered Castle", "Baker's Dozen", "Flower Garden", "Indian Patience"});
  useCardSize(CardSizeSmall);
}

void ThievesTest::useCardSize(int size) {
  prefs->setCardSize(size);
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), size);
}

void ThievesTest::expectSoundLayout(GameWindowController* game) {
  std::vector<CardPileView*> views;
  for (const std::string& name : names(game))
    if (CardPileView* v = viewOf(game, name)) views.push_back(v);
  // A stock that shows no cards is handed to the fit check separately; a game without a stock
  // passes null.
  const bool stockShowsNone = game->stockPile && game->stockPile->maxVisibleCards() <= 0;
  gametest::expectPileViewsFit(game, views, {}, stockShowsNone ? game->stockPile : nullptr);
}

// ---------------------------------------------------------------------------
// Tables

CardPileView* ThievesTest::viewOf(GameWindowController* game, const std::string& name) {
  if (name == "bouquet") return garden(game) ? garden(game)->reservePileView : nullptr;
  return gametest::view(game, name);
}

// Lists just the piles that have a view, which lets callers use the result of viewOf without a
// null check. The bouquet comes last.
std::vector<std::string> ThievesTest::names(GameWindowController* game) {
  std::vector<std::string> all;
  for (const std::string& name : gametest::pileNames(game))
    if (viewOf(game, name)) all.push_back(name);
  if (garden(game) && garden(game)->reservePileView) all.push_back("bouquet");
  return all;
}

gametest::Layout ThievesTest::table(GameWindowController* game) {
  gametest::Layout out;
  for (const std::string& name : names(game)) out[name] = gametest::describe(viewOf(game, name));
  return out;
}

void ThievesTest::arrange(GameWindowController* game, const gametest::Layout& layout) {
  gametest::Layout standard = layout;
  std::string bouquet;
  // The bouquet is taken out of the copy because gametest::arrange gets the standard piles alone;
  // its text is dealt further down.
  if (auto it = standard.find("bouquet"); it != standard.end()) {
    bouquet = it->second;
    standard.erase(it);
  }
  CardPileView* bouquetView = viewOf(game, "bouquet");
  if (bouquetView) {
    // These cards join the spare ones before the pile is emptied, so the new layout can draw on
    // them again.
    for (const CardPtr& card : bouquetView->cardPile()->cards()) spare.push_back(card);
    bouquetView->cardPile()->empty();
  }
  gametest::arrange(game, standard, spare, true);
  if (bouquetView) {
    // A layout with no bouquet entry leaves this text empty, so the loop ends at once and the
    // bouquet stays empty.
    std::istringstream tokens(bouquet);
    std::string token;
    while (tokens >> token) {
      const gametest::ParsedCode p = gametest::parseCode(token);
      auto it = std::find_if(spare.begin(), spare.end(),
                             [&p](const CardPtr& c) { return c->suit() == p.suit && c->value() == p.value; });
      if (it == spare.end()) {
        ADD_FAILURE() << "no card " << token << " left for the bouquet";
        continue;
      }
      // The pointer is copied first, since erasing invalidates the iterator.
      CardPtr card = *it;
      spare.erase(it);
      card->setFaceUp(p.faceUp);
      // The count is read before the card is added, so the first card gets position 0, the second
      // 1.
      card->setPos(bouquetView->cardPile()->cardCount());
      bouquetView->cardPile()->addCard(card);
    }
    bouquetView->display();
    gametest::layOut(bouquetView);
  }
  if (auto* indian = dynamic_cast<IndianPatience*>(game)) indian->checkForProtectedFlip();
  game->score(false);
}

// Searches from the last card backwards, so of two equal cards the later one is found. The face-up
// state need not match, because suit and value alone are enough. A miss records a failure and
// returns null, which drag and doubleClick then stop on.
CardPtr ThievesTest::cardNamed(CardPileView* view, const std::string& code) {
  const std::vector<CardPtr>& cards = view->cardPile()->cards();
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
    if (gametest::cardName(**it) == code || gametest::code(*it) == code) return *it;
    const gametest::ParsedCode p = gametest::parseCode(code);
    if (p.suit == (*it)->suit() && p.value == (*it)->value()) return *it;
  }
  ADD_FAILURE() << "no " << code << " in " << gametest::describe(view);
  return nullptr;
}

std::vector<std::string> ThievesTest::cardsOnTable(GameWindowController* game) {
  std::vector<std::string> all;
  for (const std::string& name : names(game)) {
    for (const CardPtr& card : viewOf(game, name)->cardPile()->cards())
      all.push_back(std::to_string(card->tag()) + (card->faceUp() ? ":up" : ":down"));
  }
  // Sorting drops the pile order, so two tables compare equal when they hold the same tags with
  // the same faces, wherever the cards lie. The order is textual, with "10:up" before "7:up",
  // which does no harm to a comparison.
  std::sort(all.begin(), all.end());
  return all;
}

void ThievesTest::dealNumber(GameWindowController* game, int number) {
  gametest::dealNumber(game, number);
  for (const std::string& name : names(game)) gametest::layOut(viewOf(game, name));
}

// ---------------------------------------------------------------------------
// The mouse

QPointF ThievesTest::pointOnCard(CardPileView* view, const CardPtr& card) {
  return views::convertPoint(gametest::cardCorner(view, card), view, view->table());
}

void ThievesTest::drag(CardPileView* from, const CardPtr& card, CardPileView* to) {
  // A failed assertion leaves just this helper; the calling test carries on.
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  const QPointF end = to->frame().center();
  mouse.drag(from, start, start + QPointF(3, -3), end);
}

void ThievesTest::dragToNowhere(CardPileView* from, const CardPtr& card) {
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  // The table's lowest strip, below every pile.
  const QPointF end(start.x(), 2);
  mouse.drag(from, start, start + QPointF(3, -3), end);
}

void ThievesTest::clickStock(GameWindowController* game) {
  CardPileView* stock = game->stockPile;
  ASSERT_TRUE(stock);
  gametest::layOut(stock);
  CardPtr top = stock->cardPile()->topCard();
  // An empty stock has no card to aim at, so the click lands in the middle of its frame.
  const QPointF point = top ? pointOnCard(stock, top) : stock->frame().center();
  mouse.click(stock, point);
}

void ThievesTest::doubleClick(CardPileView* view, const CardPtr& card) {
  ASSERT_TRUE(card);
  mouse.doubleClick(view, pointOnCard(view, card), 40, QEvent::MouseButtonDblClick);
}

int ThievesTest::undoAll(GameWindowController* game) {
  int undos = 0;
  // The cap keeps a list that never empties from hanging the run. A disabled action ignores
  // trigger, so a button out of step with the list ends at 400 as well.
  while (game->undoList->canUndo() && undos < 400) {
    game->undoButton->trigger();
    ++undos;
  }
  return undos;
}

void ThievesTest::runCases(GameWindowController* game, const std::vector<MoveCase>& cases) {
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.what);
    arrange(game, c.table);
    const gametest::Layout before = table(game);
    CardPileView* from = viewOf(game, c.from);
    ASSERT_NE(from, nullptr) << c.from;
    // Without a card code the top card is used. A stock click ignores the card, yet its case must
    // still name an existing pile in from.
    CardPtr card = c.card ? cardNamed(from, c.card) : from->cardPile()->topCard();
    switch (c.kind) {
      case MoveCase::Drag: {
        CardPileView* to = viewOf(game, c.to);
        ASSERT_NE(to, nullptr) << c.to;
        drag(from, card, to);
        break;
      }
      case MoveCase::Nowhere:
        dragToNowhere(from, card);
        break;
      case MoveCase::DoubleClick:
        doubleClick(from, card);
        break;
      case MoveCase::StockClick:
        clickStock(game);
        break;
    }
    EXPECT_FALSE(InputState::isDragging());
    // An empty expectation means the move must be refused: same table, no move counted, nothing to
    // undo.
    if (c.expect.empty()) {
      EXPECT_EQ(table(game), before) << "refused";
      EXPECT_EQ(game->moveCount, 0);
      EXPECT_FALSE(game->undoList->canUndo());
      continue;
    }
    // Piles left out of the expectation are not compared here; the whole table is compared after
    // the undo.
    for (const auto& [name, pile] : c.expect) EXPECT_EQ(gametest::describe(viewOf(game, name)), pile) << name;
    EXPECT_EQ(game->moveCount, c.moves);
    undoAll(game);
    EXPECT_EQ(table(game), before) << "undone";
    EXPECT_EQ(game->moveCount, 0);
  }
}

std::string line(const CardPtr& card, bool up) { return std::to_string(card->tag()) + (up ? ":up" : ":down"); }

std::vector<CardPtr> shuffledDecks(int decks, int number) {
  CardPile pile;
  for (int i = 0; i < decks; ++i) pile.addDeck();
  // Seeding directly before the shuffle makes the order depend on the number and the deck count
  // alone.
  set_CS_seed64(number);
  pile.shuffle();
  return pile.cards();
}

std::vector<std::string> lines(const CardPileView* view) {
  std::vector<std::string> out;
  for (const CardPtr& card : view->cardPile()->cards()) out.push_back(line(card, card->faceUp()));
  return out;
}

// Indexes start at 0 and names at 1, so 't' and 0 give "t1".
std::string pileName(char group, int index) { return std::string(1, group) + std::to_string(index + 1); }

// Deals one card to each pile per row from the back of the deck. With 2 rows and 3 piles, t1 gets
// the first and fourth cards taken. The caller's deck shrinks, leaving the remainder for
// stockRest, and must hold at least rows times piles cards. Only row 0 can be face down.
void dealRows(std::vector<CardPtr>& deck, Expected& out, int rows, int piles, bool firstRowUp) {
  for (int row = 0; row < rows; ++row) {
    for (int p = 0; p < piles; ++p) {
      CardPtr card = deck.back();
      deck.pop_back();
      out[pileName('t', p)].push_back(line(card, row > 0 || firstRowUp));
    }
  }
}

void stockRest(const std::vector<CardPtr>& deck, Expected& out) {
  for (const CardPtr& card : deck) out["stock"].push_back(line(card, false));
}

void expectTable(GameWindowController* game, const Expected& expected) {
  for (const std::string& name : gametest::pileNames(game)) {
    CardPileView* view = gametest::view(game, name);
    if (!view) continue;
    auto it = expected.find(name);
    // A pile with no entry is expected to be empty. An entry whose name matches no pile view goes
    // unchecked.
    const std::vector<std::string> want = it == expected.end() ? std::vector<std::string>{} : it->second;
    EXPECT_EQ(lines(view), want) << name;
  }
}

void Deals::SetUp() {
  ThievesTest::SetUp();
  CardPile::initialize();
  // A fixed seed makes draws from random() repeat from test to test.
  srandom(20);
}

// Fills f1 to f8 with ace to queen and takes the other piles from the argument. The suits repeat
// after four, so f1 and f5 both read "AC 2C" up to "QC". That places 96 cards of two decks,
// leaving the eight kings; any f entry passed in is overwritten.
gametest::Layout NearWins::nearlyDone(const gametest::Layout& kings) {
  gametest::Layout table = kings;
  const char* suits[] = {"C", "D", "H", "S", "C", "D", "H", "S"};
  for (int f = 0; f < 8; ++f) {
    std::string pile;
    for (const char* rank : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "T", "J", "Q"}) {
      if (!pile.empty()) pile += ' ';
      pile += std::string(rank) + suits[f];
    }
    table["f" + std::to_string(f + 1)] = pile;
  }
  return table;
}

// Beyond the score, a win must leave no saved game under this name, nothing to undo, redeal
// disabled and the animation running, so call it before that animation ends.
void expectWon(GameWindowController* game, const char* name, int moves) {
  EXPECT_TRUE(game->isWon);
  EXPECT_EQ(game->totalCount, game->winningScore);
  EXPECT_EQ(game->scoreField->text(), QString("Score: %1").arg(game->winningScore));
  EXPECT_FALSE(SavedGameFile::exists(name));
  EXPECT_FALSE(game->undoList->canUndo());
  EXPECT_FALSE(game->redealButton->isEnabled());
  EXPECT_TRUE(game->backgroundView->isWinAnimationRunning());
  EXPECT_EQ(game->moveCount, moves);
}

}  // namespace thievestest

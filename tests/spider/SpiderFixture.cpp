/*
 * Drives real Spider windows for the tests: it sets options, deals from a seed, plays with mouse
 * events and reads the table back. stateOf turns the table into the solver's form and playMove
 * carries a solver move out on the views, so a solution found on the model can be replayed on the
 * game. Mouse helpers share one path: pointOnCard finds a visible spot in table coordinates and
 * `mouse` sends the events there.
 */
#include "tests/spider/SpiderFixture.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "cards/CardPile.h"
#include "settings/Preferences.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"

namespace spidertest {

namespace {
// The game windows are larger than the offscreen platform's usual screen.
const gametest::DesktopScreen desktopScreen;
}  // namespace

void SpiderTest::SetUp() {
  GameTest::SetUp();
  prefs->setCardSize(CardSizeSmall);
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), CardSizeSmall);
}

void SpiderTest::setOptions(int difficulty, int dealCount, bool sameSuit) {
  writeOption("Spider", "Difficulty", std::to_string(difficulty).c_str());
  writeOption("Spider", "DealCount", std::to_string(dealCount).c_str());
  writeOption("Spider", "SameSuitMoves", sameSuit ? "1" : "0");
}

// Both codes are upper-cased, so letter case does not matter and "7h" finds the 7H. The search
// runs from the top, which picks the upper of two equal cards.
CardPtr SpiderTest::cardOn(CardPileView* view, const std::string& code) {
  auto upper = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  const std::vector<CardPtr>& cards = view->cardPile()->cards();
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
    if (upper(gametest::code(*it)) == upper(code)) return *it;
  }
  ADD_FAILURE() << "no " << code << " in " << gametest::describe(view);
  return nullptr;
}

// The move count is added so that comparing two states also shows a move that was counted without
// changing the table.
std::vector<std::string> SpiderTest::state(Spider* game) {
  std::vector<std::string> lines = gametest::snapshot(game);
  lines.push_back("moves: " + std::to_string(game->moveCount));
  return lines;
}

// ---------------------------------------------------------------------------
// Mouse

QPointF SpiderTest::pointOnCard(CardPileView* view, const CardPtr& card) {
  // Laid out first, so the rectangle below reflects the cards now in the pile. Y grows upward
  // here: with y 100 and height 60 the point is at 157, 3 below the upper edge.
  gametest::layOut(view);
  const QRectF rect = view->getRectForCard(card);
  // Near the card's upper edge, which no card above it covers.
  const QPointF p(rect.x() + rect.width() / 2, rect.y() + rect.height() - 3);
  return views::convertPoint(p, view, view->table());
}

void SpiderTest::dragRun(CardPileView* from, const CardPtr& card, CardPileView* dest) {
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  const QPointF end = gametest::pointOver(dest);
  mouse.drag(from, start, (start + end) / 2, end);
}

void SpiderTest::dragToNowhere(CardPileView* from, const CardPtr& card) {
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  // The table's bottom strip lies under every pile.
  const QPointF end(start.x(), 2);
  mouse.press(from, start);
  mouse.move(from, end);
  mouse.release(from, end);
}

void SpiderTest::clickCard(CardPileView* view, const CardPtr& card) {
  ASSERT_TRUE(card);
  mouse.click(view, pointOnCard(view, card));
}

void SpiderTest::doubleClickCard(CardPileView* view, const CardPtr& card) {
  ASSERT_TRUE(card);
  mouse.doubleClick(view, pointOnCard(view, card), 40, QEvent::MouseButtonDblClick);
}

void SpiderTest::clickStock(Spider* game) {
  CardPileView* stock = game->stockPile;
  CardPtr top = stock->cardPile()->topCard();
  // An empty stock has no card to aim at, so the click goes to the pile itself.
  mouse.click(stock, top ? pointOnCard(stock, top) : gametest::pointOver(stock));
}

void SpiderTest::playMove(Spider* game, const SMove& move) {
  CardPileView* from = game->tableau[static_cast<std::size_t>(move.from)];
  switch (move.kind) {
    case SMove::Stock:
      clickStock(game);
      break;
    case SMove::ToFoundation: {
      // The solver's move names no foundation, so the first empty one is taken; if none is left,
      // the assertion below ends the move.
      CardPileView* home = nullptr;
      for (CardPileView* f : game->foundation) {
        if (f->cardPile()->cardCount() == 0) {
          home = f;
          break;
        }
      }
      ASSERT_TRUE(home);
      dragRun(from, from->cardPile()->cardAtIndex(move.index), home);
      break;
    }
    case SMove::Run:
      dragRun(from, from->cardPile()->cardAtIndex(move.index), game->tableau[static_cast<std::size_t>(move.to)]);
      break;
  }
}

// ---------------------------------------------------------------------------
// Modal panels

void SpiderTest::whenModal(std::function<void(QWidget*)> answer) {
  // The timer is needed because a modal panel runs its own event loop and blocks the test; the
  // timeout fires inside that loop and can answer the panel.
  auto* timer = new QTimer();
  // Shared, because the callback outlives this function and has to keep its count between
  // timeouts.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, answer, tries] {
    QWidget* modal = QApplication::activeModalWidget();
    // Polling ends at the 500th try without a panel; `answer` is then not called, and no failure
    // is recorded here.
    if (!modal && ++*tries < 500) return;
    // Stopped before answering, since `answer` may run events itself and another timeout would
    // call it twice. Deletion is deferred because the timer is still emitting its signal.
    timer->stop();
    timer->deleteLater();
    if (modal) answer(modal);
  });
  timer->start(1);
}

// ---------------------------------------------------------------------------
// Deals

void SpiderTest::newGameWithSeed(Spider* game, unsigned seed) {
  CardPile::initialize();  // seeds the generator from the clock on first use
  // Set after initialize(), whose first call would replace the seed, and right before the trigger,
  // which draws the game number.
  srandom(seed);
  game->newGameButton->trigger();
}

SState SpiderTest::stateOf(const Spider* game) {
  SState s;
  auto copy = [](const CardPileView* view) {
    std::vector<SCard> cards;
    for (const CardPtr& card : view->cardPile()->cards()) cards.push_back(SCard{card->suit(), card->value(), card->faceUp()});
    return cards;
  };
  for (const CardPileView* view : game->tableau) s.tableau.push_back(copy(view));
  s.stock = copy(game->stockPile);
  // Counts completed suits rather than cards: a foundation of 13 adds 1, an empty one 0.
  for (const CardPileView* view : game->foundation) s.foundations += view->cardPile()->cardCount() / 13;
  return s;
}

}  // namespace spidertest

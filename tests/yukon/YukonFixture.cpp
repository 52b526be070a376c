#include "tests/yukon/YukonFixture.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <cstdlib>
#include <cstring>

#include "cards/Card.h"
#include "cards/CardPile.h"
#include "platform/Wait.h"
#include "settings/Preferences.h"
#include "settings/SupportFolder.h"
#include "views/BackgroundView.h"
#include "views/CardPileView.h"
#include "views/ViewGeometry.h"

namespace {

// The game windows are larger than the offscreen platform's usual
// 800 x 600 screen: this binary gets a screen of desktop size instead (set
// before the application object reads the platform's name).
struct DesktopScreen {
  DesktopScreen() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::strcmp(platform, "offscreen") == 0)
      setenv("QT_QPA_PLATFORM", "offscreen:configfile=" CARDOLINO_YUKON_SCREEN, 1);
  }
} desktopScreen;

const char* const kValues[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
const char kSuits[] = "CDHS";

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
    if (valueText == kValues[v]) value = v;
  }
  const char* suit = std::strchr(kSuits, suitChar);
  EXPECT_TRUE(value >= 0 && suit) << "bad card name " << name;
  return Card::initSuit(suit ? static_cast<int>(suit - kSuits) : 0, value < 0 ? 0 : value, up, tag);
}

std::string nameOf(const CardPtr& card) {
  return std::string(card->faceUp() ? "" : "~") + kValues[card->value()] + kSuits[card->suit()];
}

// Runs the view's drawing once, so every card has its drawn place.
void layOut(CardPileView* view) {
  QImage image(view->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  view->render(&image);
}

}  // namespace

namespace yukontest {

RecordingHost::RecordingHost() : iniPath(Preferences::sharedPreferences()->iniFilePathBytes()) {}

void YukonTest::SetUp() {
  platform::setTimeScale(0);
  CardPileView::resetMouseStateForTesting();
  prefs = Preferences::sharedPreferences();
  prefs->setDoSound(false);
  prefs->setCommandKey(false);
  prefs->setDoAnimation(true);
  prefs->setVegasScoring(false);
  prefs->setSmartDragging(false);
  prefs->setOneClickMoves(false);
  useCardSize(CardSizeSmall);
  SupportFolder::sharedController()->createSupportFolder();
  host = std::make_unique<RecordingHost>();
}

void YukonTest::TearDown() {
  flushDeletes();
  for (auto& game : opened) delete game.data();
  opened.clear();
  CardPileView::resetMouseStateForTesting();
}

void YukonTest::useCardSize(int size) {
  prefs->setCardSize(size);
  Card::drawCardImages(prefs->getAged(), prefs->get3D(), size);
}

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
    for (std::size_t j = i + 1; j < views.size(); ++j)
      EXPECT_FALSE(frame.intersects(views[j]->frame())) << name.toStdString() << " overlaps " << views[j]->objectName().toStdString();
  }
}

void YukonTest::flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void YukonTest::closeGame(GameWindowController* game) {
  game->window()->close();
  flushDeletes();
}

// ---------------------------------------------------------------------------
// Tables

void YukonTest::arrange(GameWindowController* game, const std::vector<PileSpec>& tableau,
                        const std::vector<PileSpec>& foundations) {
  int tag = 200;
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

QStringList YukonTest::describeTable(const GameWindowController* game) {
  QStringList lines;
  for (const CardPileView* view : game->tableau) lines << QString::fromStdString("T " + describe(view));
  for (const CardPileView* view : game->foundation) lines << QString::fromStdString("F " + describe(view));
  return lines;
}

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

void YukonTest::send(CardPileView* target, int type, QPointF tablePoint, Qt::MouseButton button,
                     Qt::MouseButtons buttons) {
  const QPointF local = views::toQtPoint(target, views::convertPoint(tablePoint, target->table(), target));
  QMouseEvent event(static_cast<QEvent::Type>(type), local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
  event.setTimestamp(now_);
  QApplication::sendEvent(target, &event);
}

QPointF YukonTest::pointOnCard(CardPileView* view, const CardPtr& card) {
  layOut(view);
  QRectF rect = view->getRectForCard(card);
  // Near the card's upper edge, which no card above it covers.
  QPointF p(rect.x() + rect.width() / 2, rect.y() + rect.height() - 3);
  return views::convertPoint(p, view, view->table());
}

QPointF YukonTest::pointOver(CardPileView* view) {
  QRectF frame = view->frame();
  return QPointF(frame.center().x(), frame.y() + frame.height() - 20);
}

void YukonTest::dragCard(CardPileView* from, const CardPtr& card, CardPileView* dest) {
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  const QPointF end = pointOver(dest);
  now_ += 1000;
  send(from, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  now_ += 10;
  send(from, QEvent::MouseMove, (start + end) / 2, Qt::NoButton, Qt::LeftButton);
  now_ += 10;
  send(from, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
  now_ += 10;
  send(from, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

void YukonTest::dragToNowhere(CardPileView* from, const CardPtr& card) {
  ASSERT_TRUE(card);
  const QPointF start = pointOnCard(from, card);
  // Below every pile, on the table's bottom strip.
  const QPointF end(start.x(), 2);
  now_ += 1000;
  send(from, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  now_ += 10;
  send(from, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
  now_ += 10;
  send(from, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
}

void YukonTest::clickCard(CardPileView* view, const CardPtr& card) {
  ASSERT_TRUE(card);
  const QPointF p = pointOnCard(view, card);
  now_ += 1000;
  send(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  now_ += 10;
  send(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void YukonTest::doubleClickCard(CardPileView* view, const CardPtr& card) {
  ASSERT_TRUE(card);
  const QPointF p = pointOnCard(view, card);
  now_ += 1000;
  send(view, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  now_ += 10;
  send(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  now_ += 40;
  send(view, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  now_ += 10;
  send(view, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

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
  srandom(seed);
  game->newGameButton->trigger();
}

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
    const STable table = tableOf(game);
    const std::vector<SMove> moves = solver.legalMoves(table);
    if (moves.empty()) {
      ADD_FAILURE() << "no move left after " << i << " moves";
      return flips;
    }
    const SMove& move = moves.front();
    const auto& from = table.tableau[static_cast<std::size_t>(move.from)];
    const int index = move.toFoundation ? static_cast<int>(from.size()) - 1 : move.index;
    flips += (index > 0 && !from[static_cast<std::size_t>(index - 1)].up) ? 1 : 0;
    playMove(game, move);
  }
  return flips;
}

}  // namespace yukontest

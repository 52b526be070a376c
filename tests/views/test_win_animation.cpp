// The win animation: the throw of each card, its fall and bounces, the order
// of the piles, the trails on the overlay and every way the animation ends.
// Ticks are driven by hand through WinAnimation::animationLoop.
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "tests/views/AnimationFixture.h"

using namespace animtest;

namespace {

using Motion = WinAnimation::Motion;

// The start values of a throw, drawn from rand() in the documented order.
struct Throw {
  int boing;
  float vx, vy, accel, xLoss, yLoss;
};
Throw replayThrow(unsigned seed, bool atBottom) {
  std::srand(seed);
  Throw t{};
  const int d = std::rand() % 21 - 10;
  t.vx = static_cast<float>(std::rand() % 7 + 4);
  t.boing = d < 0 ? 1 : 2;
  if (d < 0) t.vx = -t.vx;
  t.vy = atBottom ? static_cast<float>(-(std::rand() % 16 + 20)) : static_cast<float>(std::rand() % 7 + 3);
  t.accel = static_cast<float>((std::rand() % 11 + 5) / 10.0);
  t.xLoss = static_cast<float>((std::rand() % 20 + 90) / 100.0);
  t.yLoss = static_cast<float>((std::rand() % 20 + 70) / 100.0);
  return t;
}

const QStringList& soundLog() { return SoundManager::sharedManager()->playLogForTesting(); }
void clearSounds() { SoundManager::sharedManager()->clearPlayLogForTesting(); }
QString lastSound() {
  const QStringList& log = SoundManager::sharedManager()->playLogForTesting();
  return log.isEmpty() ? QString() : log.last();
}

class WinAnimationTest : public AnimTable {
 protected:
  void SetUp() override {
    AnimTable::SetUp();
    ASSERT_TRUE(SoundManager::sharedManager()->hasSoundForTesting("Boing1"));
    ASSERT_TRUE(SoundManager::sharedManager()->hasSoundForTesting("Zap"));
    clearSounds();
  }
  void start(bool atBottom = false) {
    table->startAnimation(static_cast<int>(foundations.size()), foundations.data(), &game, atBottom);
  }
  QObject game;
};

TEST_F(WinAnimationTest, FirstCardIsThrownWithTheValuesDrawnInOrder) {
  fourFullFoundations();
  for (bool atBottom : {false, true}) {
    for (unsigned seed : {1u, 77u, 4242u}) {
      const Throw t = replayThrow(seed, atBottom);
      std::srand(seed);
      start(atBottom);
      WinAnimation* a = animation();
      ASSERT_TRUE(a && a->isRunning());
      EXPECT_TRUE(table->isWinAnimationRunning());
      const Motion m = a->motion();
      EXPECT_EQ(a->currentCard(), foundations[0]->cardPile()->topCard());
      EXPECT_EQ(a->pileIndex(), 0);
      EXPECT_EQ(a->boingIndex(), t.boing) << seed;
      EXPECT_EQ(m.velocityX, t.vx) << seed;
      EXPECT_EQ(m.velocityY, t.vy) << seed;
      EXPECT_EQ(m.accelY, t.accel) << seed;
      EXPECT_EQ(m.XLossFactor, t.xLoss) << seed;
      EXPECT_EQ(m.YLossFactor, t.yLoss) << seed;
      // The start point is the top card's drawn place on the table.
      EXPECT_EQ(QPointF(m.drawAtX, m.drawAtY), QPointF(300, 460));
      EXPECT_EQ(QPointF(a->startX(), a->startY()), QPointF(300, 460));
      EXPECT_EQ(m.maxY, 0);
      EXPECT_EQ(a->senderGame(), &game);
      EXPECT_EQ(a->cardsAtBottom(), atBottom);
      table->stopAnimation();
      EXPECT_FALSE(a->isRunning());
    }
  }
}

TEST_F(WinAnimationTest, ThrowValuesStayInTheirRanges) {
  fourFullFoundations();
  std::map<int, int> boings;
  for (unsigned seed = 0; seed < 300; ++seed) {
    const bool atBottom = seed % 2;
    std::srand(seed);
    start(atBottom);
    const WinAnimation* a = animation();
    const Motion m = a->motion();
    const float speed = std::fabs(m.velocityX);
    EXPECT_TRUE(speed >= 4 && speed <= 10 && speed == std::floor(speed)) << speed;
    // Thrown to the left: "Boing1"; to the right: "Boing2".
    EXPECT_EQ(a->boingIndex(), m.velocityX < 0 ? 1 : 2);
    ++boings[a->boingIndex()];
    if (atBottom) {
      EXPECT_TRUE(m.velocityY <= -20 && m.velocityY >= -35) << m.velocityY;
    } else {
      EXPECT_TRUE(m.velocityY >= 3 && m.velocityY <= 9) << m.velocityY;
    }
    EXPECT_TRUE(m.accelY >= 0.5f && m.accelY <= 1.5f) << m.accelY;
    EXPECT_TRUE(m.XLossFactor >= 0.9f && m.XLossFactor <= 1.09f) << m.XLossFactor;
    EXPECT_TRUE(m.YLossFactor >= 0.7f && m.YLossFactor <= 0.89f) << m.YLossFactor;
    table->stopAnimation();
  }
  EXPECT_GT(boings[1], 50);
  EXPECT_GT(boings[2], 50);
}

TEST_F(WinAnimationTest, CardFallsUnderGravityThenBounces) {
  fourFullFoundations();
  int bounces = 0;
  for (bool atBottom : {false, true}) {
    for (unsigned seed : {3u, 9u, 31u, 1000u}) {
      const Throw t = replayThrow(seed, atBottom);
      std::srand(seed);
      start(atBottom);
      WinAnimation* a = animation();
      int n = 0;
      bool bounced = false;
      // Before the first bounce the card follows the throw exactly:
      // x = x0 + n vx, y = y0 - n vy0 - accel n (n - 1) / 2.
      const CardPtr card = a->currentCard();
      while (!bounced) {
        const Motion before = a->motion();
        a->animationLoop();
        if (a->currentCard() != card) break;  // it left the table
        ++n;
        const Motion m = a->motion();
        if (before.drawAtY - before.velocityY < 0) {
          // On the floor, now moving up.
          bounced = true;
          ++bounces;
          EXPECT_EQ(m.drawAtY, 0);
          EXPECT_LT(m.velocityY, 0);
          break;
        }
        EXPECT_NEAR(m.drawAtX, 300 + n * t.vx, 1e-3) << seed << " tick " << n;
        EXPECT_NEAR(m.drawAtY, 460 - n * t.vy - t.accel * n * (n - 1) / 2, 1e-2) << seed << " tick " << n;
        EXPECT_NEAR(m.velocityY, t.vy + n * t.accel, 1e-3) << seed << " tick " << n;
        if (atBottom && n == 1) {
          EXPECT_GE(m.drawAtY, 460 + 20) << "a card at the bottom rises first";
        }
      }
      table->stopAnimation();
    }
  }
  EXPECT_GE(bounces, 4);
}

// Every bounce of a whole animation: a normal bounce loses speed by the
// card's factors, plays the card's own sound and resets maxY; a card that is
// too slow sideways or bounces lower than half its height is kicked away at
// 10 points per tick with four times the upward speed, to "Zap".
TEST_F(WinAnimationTest, EveryBounceOfAWholeAnimationFollowsTheRules) {
  // A wide table, so that the cards bounce often before they leave.
  table->resize(3000, 600);
  fourFullFoundations(1350);
  start();
  std::srand(5);  // every later card from a fixed sequence
  WinAnimation* a = animation();
  int normal = 0, kicks = 0;
  std::vector<CardPtr> thrown;
  for (int tick = 0; tick < 200000 && a->isRunning(); ++tick) {
    if (thrown.empty() || thrown.back() != a->currentCard()) thrown.push_back(a->currentCard());
    const Motion before = a->motion();
    const int boing = a->boingIndex();
    const int sounds = soundLog().size();
    a->animationLoop();
    if (a->currentCard() != thrown.back()) continue;  // the card left; the next one started
    const Motion m = a->motion();
    const bool bounce = before.drawAtY - before.velocityY < 0;
    if (!bounce) {
      EXPECT_EQ(soundLog().size(), sounds);
      continue;
    }
    EXPECT_EQ(m.drawAtY, 0);
    ASSERT_EQ(soundLog().size(), sounds + 1);
    const float vy = -((before.velocityY + before.accelY) * before.YLossFactor);
    const float vx = before.velocityX * before.XLossFactor;
    const float highest = std::max(before.maxY, before.drawAtY);
    const bool kick = std::fabs(vx) < 2.5f || 125 / 2.0f > highest;
    if (kick) {
      ++kicks;
      EXPECT_EQ(m.velocityX, vx > 0 ? 10 : -10);
      EXPECT_FLOAT_EQ(m.velocityY, vy * 4);
      EXPECT_EQ(lastSound(), "Zap");
      EXPECT_EQ(m.maxY, highest);  // not reset by a kick
    } else {
      ++normal;
      EXPECT_FLOAT_EQ(m.velocityX, vx);
      EXPECT_FLOAT_EQ(m.velocityY, vy);
      EXPECT_EQ(lastSound(), boing == 1 ? "Boing1" : "Boing2");
      EXPECT_EQ(m.maxY, 0);
    }
  }
  EXPECT_FALSE(a->isRunning());
  EXPECT_GT(normal, 50);
  EXPECT_GT(kicks, 5);

  // 52 cards, the piles in turn from the top: f1, f2, f3, f4, f1 ...
  ASSERT_EQ(thrown.size(), 52u);
  for (int i = 0; i < 52; ++i) {
    EXPECT_EQ(thrown[i]->suit(), i % 4) << i;
    EXPECT_EQ(thrown[i]->value(), 12 - i / 4) << i;
  }
  // The end: every winning pile empty, no timer, no overlay, the background
  // re-rendered.
  EXPECT_EQ(cardsLeft(), 0);
  EXPECT_FALSE(table->isWinAnimationRunning());
  EXPECT_FALSE(anyTimerActive());
  EXPECT_EQ(overlayOnTable(), nullptr);
}

TEST_F(WinAnimationTest, KicksAndBouncesOfAPreparedCard) {
  fourFullFoundations();
  struct Case {
    const char* what;
    float vx, xLoss, maxY;
    float wantVx;
    const char* sound;
    float wantMaxY;
  } cases[] = {
      {"too slow to the right", 2.6f, 0.9f, 300, 10, "Zap", 300},
      {"too slow to the left", -2.6f, 0.9f, 300, -10, "Zap", 300},
      {"just fast enough", 2.5f / 0.9f + 0.01f, 0.9f, 300, (2.5f / 0.9f + 0.01f) * 0.9f, "Boing", 0},
      {"too low a bounce", 6, 1.0f, 62, 10, "Zap", 62},
      {"half a card high", 6, 1.0f, 62.5f, 6, "Boing", 0},
      {"sped up by the bounce", -5, 1.08f, 200, -5 * 1.08f, "Boing", 0},
  };
  for (const Case& c : cases) {
    std::srand(1);
    start();
    WinAnimation* a = animation();
    Motion m = a->motion();
    m.drawAtX = 400;
    m.drawAtY = 5;
    m.velocityY = 8;
    m.accelY = 1;
    m.velocityX = c.vx;
    m.XLossFactor = c.xLoss;
    m.YLossFactor = 0.8f;
    m.maxY = c.maxY;
    a->setMotionForTesting(m);
    clearSounds();
    a->animationLoop();
    const Motion after = a->motion();
    EXPECT_EQ(after.drawAtY, 0) << c.what;
    EXPECT_FLOAT_EQ(after.velocityX, c.wantVx) << c.what;
    const bool kick = QString(c.sound) == "Zap";
    EXPECT_FLOAT_EQ(after.velocityY, -(9 * 0.8f) * (kick ? 4 : 1)) << c.what;
    EXPECT_EQ(after.maxY, c.wantMaxY) << c.what;
    EXPECT_EQ(lastSound(), kick ? QString("Zap") : QString(a->boingIndex() == 1 ? "Boing1" : "Boing2")) << c.what;
    table->stopAnimation();
  }
}

TEST_F(WinAnimationTest, ACardAboveTheTopEdgeIsNotDrawnAndFallsBack) {
  fourFullFoundations();
  std::srand(1);
  start();
  WinAnimation* a = animation();
  Motion m = a->motion();
  m.drawAtX = 100;
  m.drawAtY = 590;  // 10 points below the top edge of a 600-point table
  m.velocityX = 4;
  m.velocityY = -20;
  m.accelY = 1;
  a->setMotionForTesting(m);
  a->animationLoop();
  // Only the card's lower 10 points were drawn, just under the top edge.
  const QImage trails = a->overlay()->trails();
  EXPECT_GT(paintedPixels(trails, QRect(100, 0, 80, 10)), 700);
  const int painted = paintedPixels(trails);
  EXPECT_EQ(painted, paintedPixels(trails, QRect(100, 0, 80, 10)));
  // Above the top edge nothing more is drawn, and gravity brings it back.
  int ticks = 0;
  while (a->motion().drawAtY >= 600 - 1) {
    a->animationLoop();
    EXPECT_EQ(paintedPixels(a->overlay()->trails()), painted);
    ASSERT_LT(++ticks, 100);
  }
  EXPECT_GT(a->motion().velocityY, 0);
  a->animationLoop();
  EXPECT_GT(paintedPixels(a->overlay()->trails()), painted);
  table->stopAnimation();
}

TEST_F(WinAnimationTest, TrailsStayOnTheOverlayAboveThePiles) {
  fourFullFoundations();
  std::srand(2);
  start();
  WinAnimation* a = animation();
  WinTrailsOverlay* overlay = a->overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlayOnTable(), overlay);
  // Above the piles, covering the table, letting the mouse through; the
  // drop-target search still finds the piles beneath it.
  EXPECT_EQ(table->children().last(), overlay);
  EXPECT_EQ(overlay->geometry(), table->rect());
  EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(table->firstSubviewAt(QPointF(340, 500), nullptr), foundations[0]);

  // The first drawing is the card at its pile (Qt rows 15 to 139 of the
  // trails); it is still there after the card has moved on.
  EXPECT_EQ(paintedPixels(overlay->trails()), 0);
  const QPoint firstPlace(300 + 40, 600 - 460 - 62);
  a->animationLoop();
  const QRgb drawn = overlay->trails().pixel(firstPlace);
  EXPECT_EQ(qAlpha(drawn), 255);
  for (int i = 0; i < 8; ++i) a->animationLoop();
  EXPECT_GT(paintedPixels(overlay->trails()), 80 * 125);
  const float dir = a->motion().velocityX > 0 ? -1 : 1;
  // The far edge of the first copy (not covered by later ones) is unchanged.
  const QPoint edge(dir < 0 ? 302 : 377, 600 - 460 - 62);
  EXPECT_EQ(qAlpha(overlay->trails().pixel(edge)), 255);

  // A taller table keeps the trails at their places from the bottom edge.
  const QRgb before = overlay->trails().pixel(edge);
  table->resize(800, 700);
  a->animationLoop();
  EXPECT_EQ(overlay->geometry(), table->rect());
  EXPECT_EQ(overlay->trails().pixel(edge + QPoint(0, 100)), before);

  table->stopAnimation();
  EXPECT_EQ(overlayOnTable(), nullptr);
}

TEST_F(WinAnimationTest, WindowOffsetLiftsTheFloorAndTheStartPoints) {
  // The table above a 100-point strip at the bottom of its window.
  QWidget window;
  window.resize(800, 700);
  table.reset(new BackgroundView(&window));
  table->setGeometry(0, 0, 800, 600);
  window.show();
  fourFullFoundations();
  std::srand(8);
  start();
  WinAnimation* a = animation();
  EXPECT_EQ(a->toolbarHeight(), 100);
  EXPECT_EQ(QPointF(a->startX(), a->startY()), QPointF(300, 560));
  EXPECT_EQ(a->motion().maxY, 100);
  // The card is drawn in table coordinates all the same.
  a->animationLoop();
  EXPECT_EQ(qAlpha(a->overlay()->trails().pixel(340, 600 - 460 - 62)), 255);
  // The cards bounce on the table's bottom edge: y 100 in window
  // coordinates, never lower.
  float lowest = 1e9f;
  for (int i = 0; i < 200000 && a->isRunning(); ++i) {
    a->animationLoop();
    if (a->currentCard()) lowest = std::min(lowest, a->motion().drawAtY);
  }
  EXPECT_EQ(lowest, 100);
  table->stopAnimation();
  table.release();  // the window owns it
}

TEST_F(WinAnimationTest, HiddenWindowDrawsNothingButTheCardsStillLeave) {
  fourFullFoundations();
  table->hide();
  std::srand(4);
  start();
  WinAnimation* a = animation();
  ASSERT_TRUE(a->isRunning());
  for (int i = 0; i < 500; ++i) a->animationLoop();
  EXPECT_EQ(paintedPixels(a->overlay()->trails()), 0);
  EXPECT_LT(cardsLeft(), 52);
  EXPECT_GT(tickToTheEnd(), 0);
  EXPECT_EQ(cardsLeft(), 0);
  EXPECT_FALSE(anyTimerActive());
}

TEST_F(WinAnimationTest, EmptyPilesNoPilesOrTooManyPilesStartNothing) {
  CardPileView* empty1 = addFoundation(QRectF(0, 0, 80, 125));
  CardPileView* empty2 = addFoundation(QRectF(100, 0, 80, 125));
  CardPileView* full = addFoundation(QRectF(200, 0, 80, 125));
  fillSuit(full, 0, 2);
  std::vector<CardPileView*> empties{empty1, empty2};
  table->startAnimation(2, empties.data(), nullptr, false);
  EXPECT_FALSE(table->isWinAnimationRunning());
  EXPECT_FALSE(anyTimerActive());
  EXPECT_EQ(overlayOnTable(), nullptr);
  table->startAnimation(0, nullptr, nullptr, false);
  table->startAnimation(3, nullptr, nullptr, false);
  EXPECT_FALSE(table->isWinAnimationRunning());
  EXPECT_FALSE(anyTimerActive());

  // More source piles than the animation holds (or a negative count) are
  // refused; nothing is read past the end and nothing changes.
  std::vector<CardPileView*> many(WinAnimation::kMaxSourcePiles + 1, full);
  for (int count : {WinAnimation::kMaxSourcePiles + 1, 1000, -1}) {
    table->startAnimation(count, many.data(), nullptr, false);
    EXPECT_FALSE(table->isWinAnimationRunning()) << count;
    EXPECT_FALSE(anyTimerActive()) << count;
    EXPECT_EQ(full->cardPile()->cardCount(), 2);
  }
  // A refused start leaves a running animation as it was.
  std::vector<CardPileView*> one{full};
  table->startAnimation(1, one.data(), nullptr, false);
  ASSERT_TRUE(table->isWinAnimationRunning());
  const CardPtr flying = animation()->currentCard();
  table->startAnimation(WinAnimation::kMaxSourcePiles + 1, many.data(), nullptr, false);
  EXPECT_TRUE(table->isWinAnimationRunning());
  EXPECT_EQ(animation()->currentCard(), flying);
  EXPECT_EQ(animation()->numPiles(), 1);
  table->stopAnimation();
}

TEST_F(WinAnimationTest, FiftyTwoPilesAreHeldAndThrownInTurn) {
  std::vector<CardPileView*> piles;
  for (int i = 0; i < WinAnimation::kMaxSourcePiles; ++i) {
    CardPileView* p = addFoundation(QRectF(10 * i, 400, 80, 125));
    p->cardPile()->addCard(Card::initSuit(i % 4, i / 4, true, i));
    layOut(p);
    piles.push_back(p);
  }
  // Empty piles among them are skipped.
  piles[1]->cardPile()->empty();
  piles[50]->cardPile()->empty();
  foundations = piles;
  std::srand(6);
  table->startAnimation(static_cast<int>(piles.size()), piles.data(), nullptr, false);
  std::vector<int> order;
  WinAnimation* a = animation();
  while (a->isRunning()) {
    if (order.empty() || order.back() != a->pileIndex()) order.push_back(a->pileIndex());
    a->animationLoop();
  }
  std::vector<int> want;
  for (int i = 0; i < 52; ++i)
    if (i != 1 && i != 50) want.push_back(i);
  EXPECT_EQ(order, want);
  EXPECT_EQ(cardsLeft(), 0);
  EXPECT_FALSE(anyTimerActive());
}

TEST_F(WinAnimationTest, NewDealStopsAtOnceAndTheNextWinStartsAgain) {
  fourFullFoundations();
  std::srand(10);
  start();
  WinAnimation* a = animation();
  EXPECT_EQ(a->timer()->interval(), 10);
  EXPECT_FALSE(a->timer()->isSingleShot());
  EXPECT_TRUE(anyTimerActive());
  while (cardsLeft() > 49) a->animationLoop();
  const int renders = table->renderCount();

  // The new deal: the animation stops, the trails go, the background is
  // rendered anew, and the remaining cards stay where they are.
  table->stopAnimation();
  EXPECT_FALSE(a->isRunning());
  EXPECT_FALSE(table->isWinAnimationRunning());
  EXPECT_FALSE(anyTimerActive());
  EXPECT_EQ(overlayOnTable(), nullptr);
  EXPECT_EQ(table->renderCount(), renders + 1);
  EXPECT_EQ(cardsLeft(), 49);
  platform::setTimeScale(1.0);
  platform::runEventLoopFor(0.05);
  EXPECT_EQ(cardsLeft(), 49);
  // A second stop does nothing.
  const int renders2 = table->renderCount();
  table->stopAnimation();
  EXPECT_EQ(table->renderCount(), renders2);

  // The next win starts afresh, and the real timer drives it.
  start();
  ASSERT_TRUE(table->isWinAnimationRunning());
  EXPECT_NE(overlayOnTable(), nullptr);
  const float x0 = animation()->motion().drawAtX;
  platform::runEventLoopFor(0.1);
  EXPECT_NE(animation()->motion().drawAtX, x0);
  // A start while running replaces the running animation: still one timer.
  start();
  int active = 0;
  for (QTimer* t : table->findChildren<QTimer*>()) active += t->isActive();
  EXPECT_EQ(active, 1);
  EXPECT_EQ(table->findChildren<WinTrailsOverlay*>().size(), 1);
  table->stopAnimation();
  EXPECT_FALSE(anyTimerActive());
}

// The game window of these tests: closing it stops the animation, as a game
// window does.
class ClosingWindow : public QWidget {
 public:
  BackgroundView* table = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (table) table->stopAnimation();
    QWidget::closeEvent(event);
  }
};

TEST_F(WinAnimationTest, ClosingOrDestroyingTheWindowStopsTheAnimation) {
  {
    ClosingWindow window;
    window.resize(800, 600);
    table.reset(new BackgroundView(&window));
    window.table = table.get();
    table->resize(800, 600);
    window.show();
    fourFullFoundations();
    start();
    ASSERT_TRUE(anyTimerActive());
    window.close();
    EXPECT_FALSE(anyTimerActive());
    EXPECT_FALSE(table->isWinAnimationRunning());
    table.release();
  }
  // A window that goes away mid-animation takes the timer with it; its
  // piles may go first.
  foundations.clear();
  auto* window = new QWidget;
  window->resize(800, 600);
  table.reset(new BackgroundView(window));
  table->resize(800, 600);
  window->show();
  fourFullFoundations();
  start();
  QPointer<QTimer> timer = animation()->timer();
  delete foundations[1];
  foundations.erase(foundations.begin() + 1);
  for (int i = 0; i < 2000; ++i) animation()->animationLoop();
  table.release();
  delete window;
  EXPECT_TRUE(timer.isNull());
  foundations.clear();
  platform::setTimeScale(1.0);
  platform::runEventLoopFor(0.03);
}

}  // namespace
